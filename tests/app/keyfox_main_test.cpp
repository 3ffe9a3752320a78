// The desktop program as a whole: it answers its command line, and writes the scores
// report, before it looks for a display, and without a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/command_line.h"
#include "support/desktop_program.h"
#include "support/score_records.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

// Without a display and with no data files around: the answers come first, and nothing is
// made on the disk for them.
TEST(DesktopProgramTest, TheDesktopProgramAnswersAndEndsWithItsStatus) {
  const testing::TestFolder folder(testing::TestFolder::Data::kNone);
  const std::string home = "HOME=" + folder.Path().string();
  struct Case {
    std::string arguments;
    int status;
    bool answers;  // on standard output; otherwise one line on standard error
  };
  const Case cases[] = {
      {"--version", 0, true},
      {"--help", 0, true},
      {"--verbose", kUsageErrorStatus, false},
      {"Keyfox.doc", kUsageErrorStatus, false},
      {"--help --version", kUsageErrorStatus, false},
  };
  for (const Case& c : cases) {
    const testing::ProgramRun run = testing::RunDesktopProgram(home, c.arguments);
    SCOPED_TRACE(c.arguments + ": " + run.standardError);
    EXPECT_EQ(run.status, c.status);
    if (c.answers) {
      EXPECT_TRUE(run.standardError.empty());
    } else {
      EXPECT_TRUE(run.standardOutput.empty());
      EXPECT_TRUE(run.standardError.starts_with("keyfox: "));
      EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1);
    }
  }
  EXPECT_EQ(testing::RunDesktopProgram(home, "--version").standardOutput, VersionText());
  EXPECT_EQ(testing::RunDesktopProgram(home, "--help").standardOutput, HelpText());
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()))
      << "the answers wrote into the folder or made ~/.local";
}

// One test of lesson 3 as the scores file holds it.
std::string OneScoreRecord() {
  return testing::RecordBytes(
      testing::ScoreRecordOf({.lesson = 3, .date = "03-14-26", .time = "18:05", .score = 42}));
}

// --report reads the scores of the folder Keyfox works in, leaves them as they are, and
// writes the page beside them, or to standard output.
TEST(DesktopProgramTest, TheDesktopProgramWritesTheReportOfItsFolderWithoutAWindow) {
  const testing::TestFolder folder;
  folder.Write("Scores", OneScoreRecord());
  const std::string home = "HOME=" + folder.Path().string();

  const testing::ProgramRun written = testing::RunDesktopProgram(home, "--report");
  EXPECT_EQ(written.status, 0) << written.standardError;
  EXPECT_EQ(written.standardOutput, (folder.Path() / "keyfox-report.html").string() + "\n");
  EXPECT_NE(folder.Read("keyfox-report.html").find("<svg"), std::string::npos);

  const testing::ProgramRun toOutput = testing::RunDesktopProgram(home, "--report -");
  EXPECT_EQ(toOutput.status, 0) << toOutput.standardError;
  EXPECT_TRUE(toOutput.standardOutput.starts_with("<!DOCTYPE html>"))
      << toOutput.standardOutput.substr(0, 80);
  EXPECT_EQ(toOutput.standardOutput, folder.Read("keyfox-report.html"));

  EXPECT_EQ(folder.Read("Scores"), OneScoreRecord());
}

// Started where the data files are not, keyfox works in the user's folder; a FILE named
// on the command line is still where the user was.
TEST(DesktopProgramTest, TheReportComesFromTheUsersFolderAndGoesWhereTheUserStarted) {
  const testing::TestFolder home(testing::TestFolder::Data::kNone);
  const std::filesystem::path usersFolder = home.Path() / ".local/share/keyfox";
  std::filesystem::create_directories(usersFolder);
  for (const auto file : kDataFiles) {
    std::filesystem::copy_file(std::filesystem::path(KEYFOX_DATA_DIR) / file, usersFolder / file);
  }
  std::ofstream(usersFolder / "SCORES", std::ios::binary) << OneScoreRecord();
  const testing::TestFolder started(testing::TestFolder::Data::kNone);

  const testing::ProgramRun run =
      testing::RunDesktopProgram("HOME=" + home.Path().string(), "--report mine.html");
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, (started.Path() / "mine.html").string() + "\n");
  EXPECT_NE(started.Read("mine.html").find("data-lesson=\"3\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(usersFolder / "keyfox-report.html"));
}

}  // namespace
}  // namespace keyfox
