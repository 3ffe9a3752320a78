// The settings files byte for byte, the loader's ranges and defaults, the settings
// panel, and what happens when a settings file cannot be used.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "shell/top/screen_table.h"
#include "morse/settings.h"
#include "platform/errors.h"
#include "platform/headless/headless_host.h"
#include "app/sim_session.h"
#include "shell/base/keyfox.h"
#include "support/bytes.h"
#include "support/folder_limits.h"
#include "support/expected_screens.h"
#include "support/screen_text.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

using testing::RowAt;
using testing::RowText;
using testing::TestFolder;

using testing::Bytes;

class SettingsFiles : public ::testing::Test {
 protected:
  TestFolder folder{TestFolder::Data::kNone};
  HeadlessHost host;
  Keyfox k{host, KeyfoxTables()};
};

TEST_F(SettingsFiles, MissingFilesAreCreatedHoldingTheDefaults) {
  LoadSettings(k);
  EXPECT_EQ(k.settings.spaceMultiplier, 3);
  EXPECT_EQ(k.settings.speed, 20);
  EXPECT_EQ(k.settings.tone, 1100);
  EXPECT_EQ(folder.Read("DELAY"), Bytes({0x03, 0x00}));
  EXPECT_EQ(folder.Read("WPM"), Bytes({0x14, 0x00}));
  EXPECT_EQ(folder.Read("TONE"), Bytes({0x4C, 0x04}));
  EXPECT_EQ(k.settings.storedTone, 1100);
  EXPECT_EQ(k.settings.storedSpaceMultiplier, 3);
}

struct StoredCase {
  const char* file;
  std::string before;
  int loaded;
  std::string after;
};

std::int16_t LoadedValue(const Keyfox& k, const std::string& file) {
  if (file == "WPM") return k.settings.speed;
  if (file == "TONE") return k.settings.tone;
  return k.settings.spaceMultiplier;
}

class StoredValues : public SettingsFiles, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValues, LoadKeepsInRangeValuesAndRepairsTheRest) {
  const StoredCase& c = GetParam();
  folder.Write(c.file, c.before);
  LoadSettings(k);
  EXPECT_EQ(LoadedValue(k, c.file), c.loaded);
  EXPECT_EQ(folder.Read(c.file), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, StoredValues,
    ::testing::Values(
        // In range: read as they are, the file untouched.
        StoredCase{"WPM", Bytes({0x0A, 0x00}), 10, Bytes({0x0A, 0x00})},
        StoredCase{"WPM", Bytes({0x05, 0x00}), 5, Bytes({0x05, 0x00})},
        StoredCase{"WPM", Bytes({0x31, 0x00}), 49, Bytes({0x31, 0x00})},
        StoredCase{"TONE", Bytes({0x91, 0x01}), 401, Bytes({0x91, 0x01})},
        StoredCase{"TONE", Bytes({0x87, 0x13}), 4999, Bytes({0x87, 0x13})},
        StoredCase{"DELAY", Bytes({0x01, 0x00}), 1, Bytes({0x01, 0x00})},
        StoredCase{"DELAY", Bytes({0x31, 0x00}), 49, Bytes({0x31, 0x00})},
        // The loader's range is narrower than the prompts': these become the defaults.
        StoredCase{"WPM", Bytes({0x32, 0x00}), 20, Bytes({0x14, 0x00})},
        StoredCase{"WPM", Bytes({0x04, 0x00}), 20, Bytes({0x14, 0x00})},
        StoredCase{"TONE", Bytes({0x90, 0x01}), 1100, Bytes({0x4C, 0x04})},
        StoredCase{"TONE", Bytes({0x88, 0x13}), 1100, Bytes({0x4C, 0x04})},
        StoredCase{"DELAY", Bytes({0x32, 0x00}), 3, Bytes({0x03, 0x00})},
        StoredCase{"DELAY", Bytes({0x00, 0x00}), 3, Bytes({0x03, 0x00})},
        // Signed: FF FF is -1, and 0x0105 is 261, not 5.
        StoredCase{"DELAY", Bytes({0xFF, 0xFF}), 3, Bytes({0x03, 0x00})},
        StoredCase{"WPM", Bytes({0x05, 0x01}), 20, Bytes({0x14, 0x00})},
        // Empty and one-byte files read as 0 and are repaired.
        StoredCase{"TONE", "", 1100, Bytes({0x4C, 0x04})},
        StoredCase{"DELAY", Bytes({0x07}), 3, Bytes({0x03, 0x00})},
        // Bytes after the record are never read nor changed.
        StoredCase{"WPM", Bytes({0x32, 0x00, 'X', 'Y', 'Z'}), 20,
                   Bytes({0x14, 0x00, 'X', 'Y', 'Z'})},
        StoredCase{"WPM", Bytes({0x0A, 0x00, 0x32, 0x00}), 10, Bytes({0x0A, 0x00, 0x32, 0x00})},
        StoredCase{"TONE", Bytes({0x00, 0x00, 0xE8, 0x03}), 1100,
                   Bytes({0x4C, 0x04, 0xE8, 0x03})}));

TEST_F(SettingsFiles, AFileNamedInOtherCaseIsTheSettingsFile) {
  folder.Write("wpm", Bytes({0x0C, 0x00}));
  LoadSettings(k);
  EXPECT_EQ(k.settings.speed, 12);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "WPM"));
}

TEST_F(SettingsFiles, StoredToneAndMultiplierFollowTheFiles) {
  folder.Write("TONE", Bytes({0xE8, 0x03}));
  folder.Write("DELAY", Bytes({0x05, 0x00}));
  LoadSettings(k);
  EXPECT_EQ(k.settings.storedTone, 1000);
  EXPECT_EQ(k.settings.storedSpaceMultiplier, 5);

  k.settings.tone = 5000;
  k.settings.spaceMultiplier = 50;
  k.settings.speed = 50;
  WriteSetting(k, StoredSetting::kTone);
  EXPECT_EQ(k.settings.storedTone, 5000);
  EXPECT_EQ(k.settings.storedSpaceMultiplier, 5);  // DELAY not written yet
  WriteSetting(k, StoredSetting::kSpaceMultiplier);
  WriteSetting(k, StoredSetting::kSpeed);
  EXPECT_EQ(k.settings.storedSpaceMultiplier, 50);
  EXPECT_EQ(folder.Read("TONE"), Bytes({0x88, 0x13}));
  EXPECT_EQ(folder.Read("DELAY"), Bytes({0x32, 0x00}));
  EXPECT_EQ(folder.Read("WPM"), Bytes({0x32, 0x00}));

  // The next load finds all three out of its range.
  LoadSettings(k);
  EXPECT_EQ(k.settings.storedTone, 1100);
  EXPECT_EQ(k.settings.storedSpaceMultiplier, 3);
  EXPECT_EQ(k.settings.speed, 20);
}

TEST_F(SettingsFiles, WritingKeepsTheTailAndCreatesMissingFiles) {
  folder.Write("DELAY", Bytes({0x03, 0x00, 0xAA, 0xBB, 0xCC}));
  WriteSettingsRecord("DELAY", 12);
  EXPECT_EQ(folder.Read("DELAY"), Bytes({0x0C, 0x00, 0xAA, 0xBB, 0xCC}));
  WriteSettingsRecord("TONE", 4660);
  EXPECT_EQ(folder.Read("TONE"), Bytes({0x34, 0x12}));
  EXPECT_EQ(ReadSettingsRecord("TONE"), 4660);
  EXPECT_EQ(ReadSettingsRecord("WPM"), 0);  // missing: created empty, reads 0
  EXPECT_EQ(folder.Read("WPM"), "");
}

TEST_F(SettingsFiles, PanelWithTheDefaults) {
  LoadSettings(k);
  k.screen.Cls();
  ShowSettingsPanel(k);
  EXPECT_EQ(RowText(k.screen, 8), RowAt(53, "SPACE MULTIPLIER  3 "));
  EXPECT_EQ(RowText(k.screen, 10), RowAt(66, "WPM  20 "));
  EXPECT_EQ(RowText(k.screen, 12), RowAt(65, "TONE  1100 "));
  // Each text ends with a line end.
  EXPECT_EQ(k.screen.CursorRow(), 13);
  EXPECT_EQ(k.screen.CursorCol(), 1);
}

TEST_F(SettingsFiles, PanelWithWideValues) {
  k.settings.speed = 5;
  k.settings.tone = 5000;
  k.settings.spaceMultiplier = 50;
  k.screen.Cls();
  ShowSettingsPanel(k);
  EXPECT_EQ(RowText(k.screen, 8), RowAt(53, "SPACE MULTIPLIER  50 "));
  EXPECT_EQ(RowText(k.screen, 10), RowAt(66, "WPM  5 "));
  EXPECT_EQ(RowText(k.screen, 12), RowAt(65, "TONE  5000 "));
}

// ---- files that cannot be used ----

TEST_F(SettingsFiles, AFolderInTheWayIsARunTimeErrorAfterTheFilesBeforeIt) {
  std::filesystem::create_directory(folder.Path() / "WPM");
  try {
    LoadSettings(k);
    FAIL() << "loading through a folder named WPM must fail";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code(), error_code::kPathAccessError);
  }
  // DELAY comes first and was loaded; TONE comes after and was never reached.
  EXPECT_EQ(folder.Read("DELAY"), Bytes({0x03, 0x00}));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "TONE"));
}

TEST_F(SettingsFiles, WritingIntoAFolderIsARunTimeError) {
  std::filesystem::create_directory(folder.Path() / "Tone");
  k.settings.tone = 800;
  EXPECT_THROW(WriteSetting(k, StoredSetting::kTone), RunTimeError);
}

TEST_F(SettingsFiles, AReadOnlyFolderIsOnlyReadAndFailsOnlyWhereADefaultMustBeWritten) {
  folder.Write("DELAY", Bytes({0x31, 0x00}));
  folder.Write("WPM", Bytes({0x0A, 0x00}));
  folder.Write("TONE", Bytes({0xF4, 0x01}));
  {
    const testing::ReadOnlyFolder readOnly(folder.Path());
    if (!readOnly.Ready()) GTEST_SKIP() << "cannot make a folder read-only here";
    // Values in range: read, nothing written, nothing fails.
    LoadSettings(k);
    EXPECT_EQ(k.settings.spaceMultiplier, 49);
    EXPECT_EQ(k.settings.speed, 10);
    EXPECT_EQ(k.settings.tone, 500);
  }
  struct Case {
    const char* what;
    const char* file;
    std::string contents;
    bool missing;  // the file is not there at all
  };
  const Case cases[] = {
      {"a value out of range", "WPM", Bytes({0x32, 0x00}), false},
      {"a missing file", "TONE", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("WPM", Bytes({0x0A, 0x00}));
    folder.Write("TONE", Bytes({0xF4, 0x01}));
    if (c.missing) {
      std::filesystem::remove(folder.Path() / c.file);
    } else {
      folder.Write(c.file, c.contents);
    }
    const testing::ReadOnlyFolder readOnly(folder.Path());
    try {
      LoadSettings(k);
      ADD_FAILURE() << "writing the default into a read-only folder must fail";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code(), error_code::kPermissionDenied);
      EXPECT_NE(std::string(error.what()).find(c.file), std::string::npos) << error.what();
    }
  }
}

// The whole program: a settings file it cannot open at start-up leads to the general
// error screen, and once the folder is out of the way the program starts normally.
TEST(SettingsFilesInTheProgram, AFolderNamedToneShowsTheErrorScreenAndTheProgramGoesOn) {
  TestFolder folder;
  std::filesystem::create_directory(folder.Path() / "TONE");
  SimSession session;
  ASSERT_FALSE(session.Ended());
  EXPECT_EQ(session.ScreenRows()[0], testing::Row(testing::kGeneralErrorTitle));

  std::filesystem::remove(folder.Path() / "TONE");
  session.Command("key Enter");
  EXPECT_FALSE(session.Ended());
  EXPECT_EQ(session.Command("mode"), "graphics");  // the title screen
  EXPECT_EQ(folder.Read("TONE"), Bytes({0x4C, 0x04}));
}

// The same failure at the next start-up would come back after every key: the program
// ends instead, saying in plain words, on the screen and on standard error, what is wrong.
TEST(SettingsFilesInTheProgram, TheSameStartUpFailureTwiceInARowEndsTheProgramSayingWhy) {
  TestFolder folder;
  std::filesystem::create_directory(folder.Path() / "TONE");
  SimSession session;
  EXPECT_EQ(session.ScreenRows()[0], testing::Row(testing::kGeneralErrorTitle));
  ::testing::internal::CaptureStderr();
  session.Command("key Enter");
  const std::string errors = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(session.Ended());
  const auto rows = session.ScreenRows();
  EXPECT_EQ(rows[9], testing::Row("Keyfox cannot start in the folder"));
  EXPECT_EQ(rows[10], testing::Row(std::filesystem::current_path().string()));
  EXPECT_EQ(rows[11], testing::Row("cannot read TONE: it is a folder, not a file"));
  EXPECT_EQ(rows[13], testing::Row("Press any key to exit."));
  const std::string said = "keyfox: cannot start in " + folder.Path().string();
  EXPECT_NE(errors.find(said + ": cannot read TONE: it is a folder, not a file"), std::string::npos)
      << errors;
  session.Command("key Enter");
  EXPECT_TRUE(session.Ended());
}

}  // namespace
}  // namespace keyfox
