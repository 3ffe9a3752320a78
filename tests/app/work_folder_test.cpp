// The folder keyfox works in: the current folder when it holds the four data files (in
// any case of their names), the per-user folder otherwise, made and filled from the
// installed data files the first time, without ever replacing a file the user has; and a
// clear line when there is no folder to work in.

#include "app/work_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace keyfox {
namespace {

using testing::ReadFileBytes;

namespace fs = std::filesystem;

// Upper-cases byte by byte through unsigned char, so bytes above 0x7F reach std::toupper as valid
// values; used to make upper-case copies of the data file names.
std::string Upper(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// next line reads or lists the folder; an existing file is truncated.
void WriteAll(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Lists only the folder's own entries, not subfolders, and sorts them so comparisons against
// expected vectors do not depend on directory order.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}

// A scratch tree: start/ (where keyfox is started), home/, and share/keyfox/ with the
// installed data files.
class WorkFolderTest : public ::testing::Test {
 protected:
  // Builds the scratch tree and fills share/keyfox from KEYFOX_DATA_DIR, so every test starts with
  // a complete installed set and an empty start folder and home.
  WorkFolderTest() {
    fs::create_directories(start());
    fs::create_directories(home());
    fs::create_directories(installed());
    for (const std::string_view name : kDataFiles) {
      fs::copy_file(fs::path(KEYFOX_DATA_DIR) / name, installed() / name);
    }
  }

  fs::path start() const { return root.Path() / "start"; }
  fs::path home() const { return root.Path() / "home"; }
  fs::path installed() const { return root.Path() / "share" / "keyfox"; }
  fs::path own() const { return home() / ".local" / "share" / "keyfox"; }
  // Leaves XDG_DATA_HOME empty, so the per-user folder comes from home, which is own(), as the
  // PerUserFolder cases show.
  WorkFolderPlace Place() const { return {start(), "", home().string(), installed()}; }

  // With upperCase, "Keyfox.doc" is written as "KEYFOX.DOC", which checks that the data files are
  // matched whatever the case of their names.
  void PutDataFilesIn(const fs::path& folder, bool upperCase = false) const {
    for (const std::string_view name : kDataFiles) {
      fs::copy_file(installed() / name, folder / (upperCase ? Upper(name) : std::string(name)));
    }
  }

  testing::TestFolder root{testing::TestFolder::Data::kNone};
};

TEST_F(WorkFolderTest, AFolderHoldingTheDataFilesIsUsedAsItIsWhateverTheCaseOfTheirNames) {
  // The start folder is remade on each pass; otherwise the lower-case files of the first pass
  // would still be there and would satisfy the upper-case pass.
  for (const bool upperCase : {false, true}) {
    fs::remove_all(start());
    fs::create_directories(start());
    PutDataFilesIn(start(), upperCase);
    const WorkFolder work = PrepareWorkFolder(Place());
    EXPECT_EQ(work.error, "");
    EXPECT_EQ(work.folder, start());
    EXPECT_TRUE(work.copied.empty());
    EXPECT_FALSE(fs::exists(home() / ".local")) << "the per-user folder was made needlessly";
  }
}

TEST_F(WorkFolderTest, TheFirstStartElsewhereMakesThePerUserFolderWithCopiesOfTheData) {
  // Only one of the four data files is here, so the start folder does not qualify, and its file
  // must come through untouched.
  WriteAll(start() / "Keyfox.doc",
           "an unrelated file of the same name");  // one of four is not enough
  const WorkFolder work = PrepareWorkFolder(Place());
  EXPECT_EQ(work.error, "");
  EXPECT_EQ(work.folder, own());
  EXPECT_EQ(work.copied.size(), kDataFiles.size());
  for (const std::string_view name : kDataFiles) {
    EXPECT_EQ(ReadFileBytes(own() / name), ReadFileBytes(installed() / name)) << name;
  }
  EXPECT_EQ(NamesIn(own()).size(), kDataFiles.size())
      << "something besides the data files was left";
  EXPECT_EQ(ReadFileBytes(start() / "Keyfox.doc"), "an unrelated file of the same name");
  EXPECT_EQ(NamesIn(start()), std::vector<std::string>{"Keyfox.doc"});
}

TEST_F(WorkFolderTest, LaterStartsKeepWhatTheUserHasAndCopyOnlyWhatIsMissing) {
  fs::create_directories(own());
  WriteAll(own() / "Keyfox.doc", "my own notes");
  // Differs from Keyfox.tbl only in case, so it counts as present and is not copied; WPM and
  // Scores are other files the user has, and they must be kept.
  WriteAll(own() / "KEYFOX.TBL", "my own table");  // the same file to the program
  WriteAll(own() / "WPM", "\x19");
  WriteAll(own() / "Scores", std::string(72, 'x'));
  const WorkFolder work = PrepareWorkFolder(Place());
  EXPECT_EQ(work.error, "");
  EXPECT_EQ(work.folder, own());
  // Only the two names missing from own() are copied, in this order.
  EXPECT_EQ(work.copied, (std::vector<std::string>{"Keyfox.hlp", "Keyfox.asp"}));
  EXPECT_EQ(ReadFileBytes(own() / "Keyfox.doc"), "my own notes");
  EXPECT_EQ(ReadFileBytes(own() / "KEYFOX.TBL"), "my own table");
  EXPECT_EQ(ReadFileBytes(own() / "WPM"), "\x19");
  EXPECT_EQ(ReadFileBytes(own() / "Scores"), std::string(72, 'x'));
  EXPECT_EQ(NamesIn(own()), (std::vector<std::string>{"KEYFOX.TBL", "Keyfox.asp", "Keyfox.doc",
                                                      "Keyfox.hlp", "Scores", "WPM"}));
  // And once all are there, nothing at all is copied.
  EXPECT_TRUE(PrepareWorkFolder(Place()).copied.empty());
}

// An absolute XDG_DATA_HOME replaces home/.local/share: the folder becomes data/keyfox, and the
// home-based folder is never made.
TEST_F(WorkFolderTest, XdgDataHomeNamesThePerUserFolderWhenItIsAnAbsolutePath) {
  WorkFolderPlace place = Place();
  place.xdgDataHome = (root.Path() / "data").string();
  const WorkFolder work = PrepareWorkFolder(place);
  EXPECT_EQ(work.error, "");
  EXPECT_EQ(work.folder, root.Path() / "data" / "keyfox");
  EXPECT_TRUE(HoldsDataFiles(work.folder));
  EXPECT_FALSE(fs::exists(own()));
}

TEST(PerUserFolderTest, FollowsXdgDataHomeThenHome) {
  struct Case {
    std::string_view xdgDataHome, home;
    std::optional<fs::path> expected;
  };
  // For example, XDG "data/ann" is relative, so HOME decides and gives
  // /home/ann/.local/share/keyfox; with HOME "ann" also relative, there is no folder at all.
  const Case cases[] = {
      {"", "/home/ann", fs::path("/home/ann/.local/share/keyfox")},
      {"/data/ann", "/home/ann", fs::path("/data/ann/keyfox")},
      {"/data/ann", "", fs::path("/data/ann/keyfox")},
      {"data/ann", "/home/ann",
       fs::path("/home/ann/.local/share/keyfox")},  // a relative one is ignored
      {"", "", std::nullopt},
      {"", "ann", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PerUserFolder(c.xdgDataHome, c.home), c.expected)
        << "XDG_DATA_HOME=" << c.xdgDataHome << " HOME=" << c.home;
  }
}

TEST_F(WorkFolderTest, NoFolderToWorkInIsOneLineAndTouchesNothing) {
  struct Case {
    std::string_view what;
    WorkFolderPlace place;
    std::string_view said;
  };
  // The fixtures for the failures: a regular file where the folder should go, a user's own
  // Keyfox.doc that must survive, and an install that lacks every file except Keyfox.doc.
  WriteAll(root.Path() / "a-file", "");
  fs::create_directories(root.Path() / "partial" / "keyfox");
  WriteAll(root.Path() / "partial" / "keyfox" / "Keyfox.doc", "mine");
  fs::create_directories(root.Path() / "share-lacking");
  fs::copy_file(installed() / "Keyfox.doc", root.Path() / "share-lacking" / "Keyfox.doc");
  const Case cases[] = {
      {"no home", {start(), "", "", installed()}, "HOME"},
      {"the folder's place is a file",
       {start(), (root.Path() / "a-file").string(), "", installed()},
       "cannot make the folder"},
      {"nothing installed",
       {start(), (root.Path() / "empty").string(), "", root.Path() / "nowhere"},
       "Keyfox.doc is in neither"},
      {"one installed file missing",
       {start(), (root.Path() / "partial").string(), "", root.Path() / "share-lacking"},
       "Keyfox.tbl is in neither"},
  };
  // Each error must name its cause and fit on one line.
  for (const Case& c : cases) {
    const WorkFolder work = PrepareWorkFolder(c.place);
    SCOPED_TRACE(std::string(c.what) + ": " + work.error);
    EXPECT_NE(work.error.find(c.said), std::string::npos);
    EXPECT_EQ(work.error.find('\n'), std::string::npos);
  }
  // After all four failures, nothing was written, copied or removed.
  EXPECT_EQ(ReadFileBytes(root.Path() / "partial" / "keyfox" / "Keyfox.doc"), "mine");
  EXPECT_EQ(NamesIn(root.Path() / "partial" / "keyfox"), std::vector<std::string>{"Keyfox.doc"});
  EXPECT_EQ(ReadFileBytes(root.Path() / "a-file"), "");
  EXPECT_TRUE(fs::is_empty(start()));
}

// A start folder that does not exist, or is empty, is skipped and the per-user folder is used.
TEST_F(WorkFolderTest, AStartFolderThatIsGoneLeadsToThePerUserFolder) {
  WorkFolderPlace place = Place();
  place.current = root.Path() / "removed";
  EXPECT_EQ(PrepareWorkFolder(place).folder, own());
  place.current.clear();
  EXPECT_EQ(PrepareWorkFolder(place).folder, own());
}

// The relative data path is taken from the program's folder: root/bin/../share/keyfox exists and
// comes back equal to installed(), with the ".." gone; a program under a missing tree, or no
// program path, gives the fallback.
TEST_F(WorkFolderTest, InstalledDataIsFoundBesideTheProgramWhereverThePrefixWasMoved) {
  const fs::path fallback = root.Path() / "fallback";
  fs::create_directories(root.Path() / "bin");
  const fs::path program = root.Path() / "bin" / "keyfox";
  EXPECT_EQ(InstalledDataFolder(program, "../share/keyfox", fallback), installed());
  EXPECT_EQ(InstalledDataFolder(root.Path() / "elsewhere" / "bin" / "keyfox", "../share/keyfox",
                                fallback),
            fallback);
  EXPECT_EQ(InstalledDataFolder("", "../share/keyfox", fallback), fallback);
}

}  // namespace
}  // namespace keyfox
