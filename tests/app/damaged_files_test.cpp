// Damaged files in the program's folder, fed to the whole program: settings files that are
// short, long, out of range or a folder; scores files of odd lengths, with NaN and infinite
// times, bytes above 127 or 10 MB of random bytes; a closing text that is empty, binary,
// one 10 MB line or a folder; a viewed file that is a folder. Each case checks the screen the
// program shows (the normal one, or its error screen) and that nothing stored changed beyond what
// the program writes by design (a setting's default, the new score record).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string_view>
#include <string>
#include <vector>

#include "app/sim_session.h"
#include "scoring/records/scores_file.h"
#include "support/bytes.h"
#include "support/folder_limits.h"
#include "support/program_test.h"
#include "support/score_records.h"

namespace keyfox {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::kGeneralErrorTitle;
using testing::RowAt;
using testing::SettingRecord;

constexpr std::string_view kFolderInTheWay = "<folder>";
// A named pipe nobody writes to, and a link to a device that never ends.
constexpr std::string_view kPipeInTheWay = "<pipe>";
constexpr std::string_view kDeviceInTheWay = "<link to /dev/zero>";

std::string RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

class DamagedFiles : public testing::ProgramTest {
 protected:
  // Stops the program, puts the files in place (a folder for kFolderInTheWay), notes the
  // folder as it is, and starts the program again on them: the damage is there from its
  // start-up on.
  void RestartWith(const std::map<std::string, std::string>& damaged) {
    Restart([&] {
      // A folder as the program leaves it, with the damage put in.
      for (const auto& entry : fs::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        if (std::ranges::find(kDataFiles, name) == kDataFiles.end()) fs::remove_all(entry.path());
      }
      std::map<std::string, std::string> files{
          {"WPM", SettingRecord(20)}, {"TONE", SettingRecord(1100)}, {"DELAY", SettingRecord(3)}};
      for (const auto& [name, contents] : damaged) files[name] = contents;
      for (const auto& [name, contents] : files) {
        fs::remove_all(folder.Path() / name);
        if (contents == kFolderInTheWay) {
          fs::create_directory(folder.Path() / name);
        } else if (contents == kPipeInTheWay) {
          ASSERT_EQ(::mkfifo((folder.Path() / name).c_str(), 0644), 0);
        } else if (contents == kDeviceInTheWay) {
          fs::create_symlink("/dev/zero", folder.Path() / name);
        } else {
          folder.Write(name, contents);
        }
      }
      before = Snapshot();
    });
  }

  // Every file of the folder and its bytes; a folder, a pipe or a device link by its marker.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (entry.is_symlink()) {
        files[name] = std::string(kDeviceInTheWay);
      } else if (entry.is_fifo()) {
        files[name] = std::string(kPipeInTheWay);
      } else {
        files[name] = entry.is_directory() ? std::string(kFolderInTheWay) : folder.Read(name);
      }
    }
    return files;
  }

  // The folder as it was, apart from the files named with what they hold now.
  void ExpectFolderAsBeforeExcept(const std::map<std::string, std::string>& changed) {
    std::map<std::string, std::string> expected = before;
    for (const auto& [name, contents] : changed) expected[name] = contents;
    const auto after = Snapshot();
    EXPECT_EQ(after.size(), expected.size());
    for (const auto& [name, contents] : expected) {
      const auto found = after.find(name);
      ASSERT_NE(found, after.end()) << name << " is gone";
      EXPECT_TRUE(found->second == contents) << name << " changed (" << found->second.size()
                                             << " bytes, " << contents.size() << " expected)";
    }
  }

  bool Shows(std::string_view text) const {
    return std::ranges::any_of(
        Rows(), [text](const std::string& row) { return row.find(text) != std::string::npos; });
  }
  // Answers the pauses until the text is on the screen.
  void KeysUntilShown(std::string_view text) {
    for (int pause = 0; pause < 100 && !Shows(text); ++pause) Run("key Enter");
    EXPECT_TRUE(Shows(text));
  }

  // Main-menu choice 8, past the quit screen to the exit screen with the closing text.
  void Quit() {
    Run("type 8");
    if (Shows("Press any key to quit")) Run("key Enter");
  }

  std::map<std::string, std::string> before;
};

// ---- settings files ----

struct SettingsCase {
  const char* what;
  const char* file;
  std::string contents;
  const char* panelText;  // the lesson screen's panel text for the setting
  int panelRow;
  int panelColumn;
  std::string storedAfter;  // the file afterwards
};

TEST_F(DamagedFiles, SettingsFilesLoadWhatTheyHoldOrTheirDefaultAndKeepTheirOtherBytes) {
  const std::string tenMegabytes = RandomBytes(10'000'000, 7);
  const SettingsCase cases[] = {
      {"an empty file", "WPM", "", "WPM  20 ", 10, 66, SettingRecord(20)},
      {"one byte: the record lies partly beyond the end", "WPM", Bytes({0x0A}), "WPM  20 ", 10, 66,
       SettingRecord(20)},
      {"a record and more", "WPM", Bytes({0x0A, 0x00, 0xFF, 0x7F}), "WPM  10 ", 10, 66,
       Bytes({0x0A, 0x00, 0xFF, 0x7F})},
      {"negative", "TONE", SettingRecord(-1), "TONE  1100 ", 12, 65, SettingRecord(1100)},
      {"bytes above 127", "TONE", Bytes({0xC8, 0x80}), "TONE  1100 ", 12, 65, SettingRecord(1100)},
      {"the largest value", "DELAY", SettingRecord(32767), "SPACE MULTIPLIER  3 ", 8, 53,
       SettingRecord(3)},
      {"zero", "DELAY", SettingRecord(0), "SPACE MULTIPLIER  3 ", 8, 53, SettingRecord(3)},
      {"in range", "DELAY", SettingRecord(49), "SPACE MULTIPLIER  49 ", 8, 53, SettingRecord(49)},
      {"10 MB of random bytes, out of range", "TONE", Bytes({0xFF, 0xFF}) + tenMegabytes,
       "TONE  1100 ", 12, 65, SettingRecord(1100) + tenMegabytes},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.what);
    RestartWith({{c.file, c.contents}});
    ToMainMenu();
    Run("type 1");
    Run("type 1");  // lesson 1 and its panel
    EXPECT_EQ(
        At(c.panelRow)
            .substr(static_cast<std::size_t>(c.panelColumn - 1), std::string(c.panelText).size()),
        c.panelText);
    ExpectFolderAsBeforeExcept({{c.file, c.storedAfter}});
  }
}

TEST_F(DamagedFiles, ASettingsFileThatIsAFolderShowsTheErrorScreenThenEndsTheProgramSayingWhy) {
  for (const char* file : {"WPM", "TONE", "DELAY"}) {
    SCOPED_TRACE(file);
    RestartWith({{file, std::string(kFolderInTheWay)}});
    // Start-up fails loading the settings: the general error screen, and after a key the
    // program starts over and meets the same folder: it ends, saying why.
    EXPECT_EQ(At(1), testing::Row(kGeneralErrorTitle));
    Run("key Enter");
    EXPECT_EQ(At(10), testing::Row("Keyfox cannot start in the folder"));
    EXPECT_EQ(At(12),
              testing::Row("cannot read " + std::string(file) + ": it is a folder, not a file"));
    EXPECT_EQ(sim->Command("key Enter"), "ended");
    ExpectFolderAsBeforeExcept({});
  }
}

// ---- scores files ----

std::string Record(std::int16_t lesson, float seconds, std::int32_t score = 57) {
  return testing::RecordBytes(testing::ScoreRecordOf(
      {.lesson = lesson, .score = score, .percentCorrect = 75, .secondsPerCharacter = seconds}));
}

std::string WithBytesAbove127(std::string record) {
  for (const std::size_t at : {2u, 5u, 10u, 13u, 31u, 38u})
    record[at] = static_cast<char>(0x80 + at);
  return record;
}

int RecordsOfLesson(const std::string& scores, std::int16_t lesson) {
  int count = 0;
  for (std::size_t at = 0; at + kScoreRecordSize <= scores.size(); at += kScoreRecordSize) {
    const auto low = static_cast<unsigned char>(scores[at]);
    const auto high = static_cast<unsigned char>(scores[at + 1]);
    if (static_cast<std::int16_t>(low | high << 8) == lesson) ++count;
  }
  return count;
}

struct ScoresCase {
  const char* what;
  std::string scores;
};

TEST_F(DamagedFiles, DamagedScoresFilesAreAnalysedAndKeepEveryByteBeforeTheNewRecord) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const std::string good = Record(1, 0.5f);
  const ScoresCase cases[] = {
      {"one byte more than a record", good + "x"},
      {"one byte less than a record", good.substr(0, 71)},
      {"a record and a half", good + good.substr(0, 36)},
      {"NaN and infinite times",
       Record(1, kNaN) + Record(1, kInfinity) + Record(1, -kInfinity) + Record(1, -kNaN)},
      {"extreme scores", Record(1, 0.5f, std::numeric_limits<std::int32_t>::max()) +
                             Record(1, 0.5f, std::numeric_limits<std::int32_t>::min()) +
                             Record(-32768, 1e30f)},
      {"bytes above 127 in the text fields",
       WithBytesAbove127(good) + WithBytesAbove127(Record(2, 0.25f))},
      {"all bytes 0xFF", std::string(3 * kScoreRecordSize, '\xFF')},
      {"10 MB of random bytes", RandomBytes(10'000'000, 11) + good},
  };
  for (const ScoresCase& c : cases) {
    SCOPED_TRACE(c.what);
    RestartWith({{"Scores", c.scores}});
    ToMainMenu();
    Run("type 1");
    Run("type 1");
    Run("type 01");
    Run("key Enter");
    const std::string group = State().test.group;
    ASSERT_EQ(group.size(), 1u);
    Run("after 2 type " + group);
    Run("after 1 key F1");
    // The listing pauses every 21 lines; then the test's own figures.
    for (int pause = 0; pause < 1000 && !Shows(testing::kReturnPrompt); ++pause) Run("key Enter");
    ASSERT_TRUE(Shows(testing::kReturnPrompt));

    // The earlier bytes stay; the record goes where the append rule puts it.
    const std::string after = folder.Read("Scores");
    const std::uint64_t offset = AppendOffset(c.scores.size());
    ASSERT_EQ(after.size(), offset + kScoreRecordSize);
    const std::size_t kept = std::min<std::size_t>(c.scores.size(), offset);
    EXPECT_TRUE(after.compare(0, kept, c.scores, 0, kept) == 0);
    EXPECT_EQ(after.substr(kept, offset - kept), std::string(offset - kept, '\0'));
    EXPECT_EQ(after.substr(offset, 2), Bytes({1, 0}));  // lesson 1, low byte first
    ExpectFolderAsBeforeExcept({{"Scores", after}});

    // Every whole record of lesson 1 is counted, the new one too.
    const int runs = RecordsOfLesson(after, 1);
    EXPECT_TRUE(Shows("LESSON 1 RAN " + std::to_string(runs) + (runs == 1 ? " TIME " : " TIMES ")))
        << "runs " << runs;
    Run("key Enter");
    EXPECT_EQ(Nav(), "MAIN");
  }
}

TEST_F(DamagedFiles, AScoresFileThatIsAFolderIsSaidWhenATestIsRecordedThenTheTestsFigures) {
  RestartWith({{"Scores", std::string(kFolderInTheWay)}});
  ToMainMenu();
  Run("type 1");
  Run("type 1");
  Run("type 01");
  Run("key Enter");
  Run("after 2 type " + State().test.group);
  Run("after 1 key F1");
  EXPECT_EQ(At(12), testing::Row("because: Is a directory."));
  // The analysis cannot read the folder either: it lists and counts the test's own record,
  // says that it was not stored, and the program goes on.
  Run("key Enter");
  EXPECT_TRUE(Shows("CODE COPY ANALYSIS"));
  KeysUntilShown("PRESS ANY KEY TO RETURN TO THE MAIN SCREEN");
  EXPECT_FALSE(Shows(kGeneralErrorTitle));
  EXPECT_TRUE(Shows("LESSON 1 RAN 1 TIME "));
  EXPECT_TRUE(Shows("THIS TEST'S RESULT WAS NOT STORED: IT IS COUNTED ON THIS SCREEN ONLY."));
  Run("key Enter");
  EXPECT_EQ(Nav(), "MAIN");
  ExpectFolderAsBeforeExcept({});
}

// ---- folders that cannot be written ----

// A folder that cannot be written, or a full disk: the user still trains, reads the history
// and views the files; a test's result that cannot be stored is said in plain words, naming
// the folder and the reason, and the test's figures follow.
class UnwritableFolder : public DamagedFiles {
 protected:
  static ScoreRecord StoredRecord() {
    return testing::ScoreRecordOf(
        {.lesson = 1, .score = 42, .percentCorrect = 75, .secondsPerCharacter = 0.5f});
  }

  // The program as a user has used it (settings, `tests` recorded tests), started again on
  // the folder as `makeUnwritable` leaves it.
  void StartOnUsedFolder(int tests, const std::function<void()>& makeUnwritable) {
    std::string scores;
    for (int n = 0; n < tests; ++n) scores += testing::RecordBytes(StoredRecord());
    storedTests = tests;
    RestartWith({{"Scores", scores}});
    Restart(makeUnwritable);
  }

  // Lesson 1, one group answered, F1: the result cannot be stored.
  void RecordATestThatCannotBeStored(const std::string& reason) {
    ToMainMenu();
    Run("type 1");
    Run("type 1");
    Run("type 01");
    Run("key Enter");
    Run("after 2 type " + State().test.group);
    ::testing::internal::CaptureStderr();
    Run("after 1 key F1");
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const std::string folderName = std::filesystem::current_path().string();
    EXPECT_EQ(At(10), testing::Row("The result of this test could not be stored in the folder"));
    EXPECT_EQ(At(11), testing::Row(folderName));
    EXPECT_EQ(At(12), testing::Row("because: " + reason + "."));
    EXPECT_FALSE(Shows(kGeneralErrorTitle));
    EXPECT_NE(errors.find("keyfox: cannot store the test's result in " + folderName),
              std::string::npos)
        << errors;
    // The test's own figures: the runs stored before and this one, kept in memory, with a
    // word that it was not stored.
    Run("key Enter");
    KeysUntilShown("PRESS ANY KEY TO RETURN TO THE MAIN SCREEN");
    const int runs = storedTests + 1;
    EXPECT_TRUE(Shows("LESSON 1 RAN " + std::to_string(runs) + (runs == 1 ? " TIME " : " TIMES ")))
        << "the records stored before and this one";
    EXPECT_TRUE(Shows("THIS TEST'S RESULT WAS NOT STORED: IT IS COUNTED ON THIS SCREEN ONLY."));
    Run("key Enter");
    EXPECT_EQ(Nav(), "MAIN");
  }

  // F2 lists the stored record and its averages; then the documentation is shown.
  void ReadTheHistoryAndAFile() {
    Run("key F2");
    EXPECT_TRUE(Shows(testing::kScoreHeaderRow));
    EXPECT_TRUE(Shows(ScoreLine(StoredRecord())));
    Run("key Enter");
    KeysUntilShown("Your average score for all levels is 42 ");
    Run("key Enter");
    EXPECT_EQ(Nav(), "MAIN");
    Run("type 5 ; type 1");
    EXPECT_TRUE(Shows("Morse code trainer - User's guide"));
  }

  int storedTests = 0;
};

TEST_F(UnwritableFolder, AReadOnlyFolderStillTrainsListsAndViewsAndSaysWhyAResultIsNotStored) {
  std::unique_ptr<testing::ReadOnlyFolder> readOnly;
  StartOnUsedFolder(1,
                    [&] { readOnly = std::make_unique<testing::ReadOnlyFolder>(folder.Path()); });
  if (!readOnly->Ready()) GTEST_SKIP() << "cannot make a folder read-only here";
  EXPECT_EQ(sim->Command("mode"), "graphics");  // the title screen, not an error screen
  RecordATestThatCannotBeStored(std::strerror(::geteuid() == 0 ? EROFS : EACCES));
  ReadTheHistoryAndAFile();
  ExpectFolderAsBeforeExcept({});
}

TEST_F(UnwritableFolder, AFullDiskSaysWhyAResultIsNotStoredAndKeepsTheScoresWhole) {
  std::unique_ptr<testing::FullDiskFolder> full;
  // 512 records fill 9 pages of 4 kB exactly: the next one needs room the disk has not got
  // (a record that fits in the last page's slack would still be stored).
  StartOnUsedFolder(512, [&] { full = std::make_unique<testing::FullDiskFolder>(folder.Path()); });
  if (!full->Ready()) GTEST_SKIP() << "cannot mount a small disk here (root only)";
  RecordATestThatCannotBeStored(std::strerror(ENOSPC));
  EXPECT_EQ(folder.Read("Scores"), before.at("Scores"));
  ReadTheHistoryAndAFile();
}

// ---- the closing text ----

struct ClosingTextCase {
  const char* what;
  std::string contents;
};

TEST_F(DamagedFiles, AnyClosingTextIsShownAndTheProgramEndsAfterAKey) {
  std::string binary;
  for (int byte = 0; byte < 256; ++byte) binary.push_back(static_cast<char>(byte));
  const ClosingTextCase cases[] = {
      {"empty", ""},
      {"every byte value", binary + binary + RandomBytes(5000, 3)},
      {"one 10 MB line", std::string(10'000'000, 'K')},
      {"no line end at its end", "THANK YOU"},
  };
  for (const ClosingTextCase& c : cases) {
    SCOPED_TRACE(c.what);
    RestartWith({{"Keyfox.asp", c.contents}});
    ToMainMenu();
    Quit();
    // The exit screen ends with its prompt whatever came before it.
    const auto rows = Rows();
    EXPECT_NE(std::ranges::find(rows, RowAt(11, "Press any key")), rows.end());
    if (c.contents.empty()) {
      EXPECT_EQ(At(2), RowAt(11, "Press any key"));
    }
    EXPECT_EQ(sim->Command("key Enter"), "ended");
    ExpectFolderAsBeforeExcept({});
  }
}

TEST_F(DamagedFiles, AClosingTextThatIsAFolderShowsTheGeneralErrorScreenAndStartsOver) {
  RestartWith({{"Keyfox.asp", std::string(kFolderInTheWay)}});
  ToMainMenu();
  Quit();
  EXPECT_EQ(At(1), testing::Row(kGeneralErrorTitle));
  Run("key Enter");
  EXPECT_EQ(sim->Command("mode"), "graphics");  // the title screen of a fresh start
  ExpectFolderAsBeforeExcept({});
}

// ---- the files the viewer shows ----

// A folder, a pipe or a device named as a viewed file is refused at once (a pipe would
// otherwise hold the program for ever): the general error screen, the main menu is still
// reachable and nothing in the folder changes.
TEST_F(DamagedFiles, AViewedFileThatIsNoPlainFileShowsTheGeneralErrorScreenAtOnce) {
  struct ViewedFile {
    const char* file;
    const char* choice;  // what opens it from the main menu
    std::string_view kind;
  };
  for (const ViewedFile& c : {ViewedFile{"Keyfox.doc", "type 5 ; type 1", kFolderInTheWay},
                              ViewedFile{"Keyfox.hlp", "type 7", kFolderInTheWay},
                              ViewedFile{"Keyfox.doc", "type 5 ; type 1", kPipeInTheWay},
                              ViewedFile{"Keyfox.doc", "type 5 ; type 1", kDeviceInTheWay}}) {
    SCOPED_TRACE(std::string(c.file) + " " + std::string(c.kind));
    RestartWith({{c.file, std::string(c.kind)}});
    ToMainMenu();
    Run(c.choice);
    EXPECT_EQ(At(1), testing::Row(kGeneralErrorTitle));
    Run("key Enter");
    ToMainMenu();
    EXPECT_EQ(Rows(), testing::MainMenuRows());
    ExpectFolderAsBeforeExcept({});
  }
}

// A scores file that is a pipe or a device takes no record: the test's end says so in plain
// words, naming what is in the way, and the pipe or the link is still there, untouched.
TEST_F(DamagedFiles, AScoresFileThatIsAPipeOrADeviceSaysTheResultCouldNotBeStored) {
  struct Case {
    std::string_view kind;
    std::string_view saying;
  };
  for (const Case c : {Case{kPipeInTheWay, "it is a pipe, not a file"},
                       Case{kDeviceInTheWay, "it is a device, not a file"}}) {
    SCOPED_TRACE(c.kind);
    RestartWith({{"Scores", std::string(c.kind)}});
    ToMainMenu();
    Run("type 1");
    Run("type 1");
    Run("type 01");
    Run("key Enter");
    Run("after 2 type " + State().test.group);
    Run("after 1 key F1");
    EXPECT_EQ(At(10), testing::Row("The result of this test could not be stored in the folder"));
    EXPECT_NE(At(12).find(c.saying), std::string::npos) << At(12);
    EXPECT_FALSE(Shows(kGeneralErrorTitle));
    ExpectFolderAsBeforeExcept({});
  }
}

}  // namespace
}  // namespace keyfox
