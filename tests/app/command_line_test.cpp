// The command line: no argument runs the program, --help and --version answer and end,
// anything else is one line of error and the usage-error status; and the desktop program
// as a whole does just that, before it looks for a display or a folder.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "morse/paris_speed.h"
#include "support/desktop_program.h"
#include "support/score_records.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

CommandLine Parse(const std::vector<std::string_view>& arguments) { return ParseCommandLine(arguments); }

TEST(CommandLineTest, KnownFormsGiveTheirAction) {
  struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    std::optional<std::string> reportOutput;
  };
  const Case cases[] = {
      {{}, Action::kRun, std::nullopt},
      {{"--help"}, Action::kHelp, std::nullopt},
      {{"--version"}, Action::kVersion, std::nullopt},
      {{"--report"}, Action::kReport, std::nullopt},
      {{"--report", "-"}, Action::kReport, "-"},
      {{"--report", "../my report.html"}, Action::kReport, "../my report.html"},
  };
  for (const Case& c : cases) {
    const CommandLine parsed = Parse(c.arguments);
    EXPECT_EQ(parsed.action, c.action) << parsed.error;
    EXPECT_EQ(parsed.reportOutput, c.reportOutput);
  }
}

TEST(CommandLineTest, AnythingElseIsOneLineNamingTheArgument) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string_view named;  // what the message must quote
  };
  const Case cases[] = {
      {{"--helps"}, "'--helps'"},
      {{"--HELP"}, "'--HELP'"},
      {{"--help=yes"}, "'--help=yes'"},
      {{"-h"}, "'-h'"},
      {{"--"}, "'--'"},
      {{"Keyfox.doc"}, "'Keyfox.doc'"},
      {{"-"}, "'-'"},
      {{""}, "''"},
      {{"--help", "extra"}, "'extra'"},
      {{"--version", "--help"}, "'--help'"},
      {{"lesson", "--version"}, "'lesson'"},
      {{"--report", "a.html", "b.html"}, "'b.html'"},
      {{"--reports"}, "'--reports'"},
      {{"a.html", "--report"}, "'a.html'"},
  };
  for (const Case& c : cases) {
    const CommandLine parsed = Parse(c.arguments);
    SCOPED_TRACE(parsed.error);
    EXPECT_EQ(parsed.action, Action::kError);
    EXPECT_TRUE(parsed.error.starts_with("keyfox: "));
    EXPECT_NE(parsed.error.find(c.named), std::string::npos);
    EXPECT_NE(parsed.error.find("keyfox --help"), std::string::npos);
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLineTest, ArgumentsLeaveOutTheProgramsName) {
  const char* const argv[] = {"/usr/bin/keyfox", "--version", "x"};
  EXPECT_EQ(ArgumentsOf(3, argv), (std::vector<std::string_view>{"--version", "x"}));
  EXPECT_TRUE(ArgumentsOf(1, argv).empty());
}

TEST(CommandLineTest, HelpNamesEveryOptionTheFolderAndTheSilentStartInLinesThatFit) {
  const std::string help = HelpText();
  for (const std::string_view needed : {"Usage: keyfox", "--help", "--version", "--report [FILE]", "keyfox-report.html",
                                        "XDG_DATA_HOME", "/keyfox", "SDL_AUDIODRIVER=dummy keyfox"}) {
    EXPECT_NE(help.find(needed), std::string::npos) << needed;
  }
  EXPECT_TRUE(help.ends_with('\n'));
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(CommandLineTest, HelpAndTheGuidesGiveTheSpeedsInParisTerms) {
  // The help prints the table as the program computes it; the user's guide and the manual
  // page hold the same table, so a change in the sender's timing shows up here.
  const std::string table = ParisSpeedTable();
  EXPECT_NE(HelpText().find(table), std::string::npos);
  const std::filesystem::path repository = std::filesystem::path(KEYFOX_SOURCE_DIR).parent_path();
  for (const char* guide : {"README.md", "packaging/keyfox.6.in"}) {
    const std::string text = testing::ReadFileBytes(repository / guide);
    ASSERT_FALSE(text.empty()) << guide;
    EXPECT_NE(text.find(table), std::string::npos) << guide << " lacks the table:\n" << table;
  }
}

TEST(CommandLineTest, VersionIsTheProgramsNameAndItsVersion) {
  EXPECT_TRUE(std::regex_match(VersionText(), std::regex("keyfox [0-9]+\\.[0-9]+(\\.[0-9]+)*\n")))
      << VersionText();
}

#ifdef KEYFOX_DESKTOP_PROGRAM
// Without a display and with no data files around: the answers come first, and nothing is
// made on the disk for them.
TEST(CommandLineTest, TheDesktopProgramAnswersAndEndsWithItsStatus) {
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
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "the answers wrote into the folder or made ~/.local";
}

// One test of lesson 3 as the scores file holds it.
std::string OneScoreRecord() {
  return testing::RecordBytes(testing::ScoreRecordOf({.lesson = 3, .date = "03-14-26", .time = "18:05", .score = 42}));
}

// --report reads the scores of the folder Keyfox works in, leaves them as they are, and
// writes the page beside them, or to standard output.
TEST(CommandLineTest, TheDesktopProgramWritesTheReportOfItsFolderWithoutAWindow) {
  const testing::TestFolder folder;
  folder.Write("Scores", OneScoreRecord());
  const std::string home = "HOME=" + folder.Path().string();

  const testing::ProgramRun written = testing::RunDesktopProgram(home, "--report");
  EXPECT_EQ(written.status, 0) << written.standardError;
  EXPECT_EQ(written.standardOutput, (folder.Path() / "keyfox-report.html").string() + "\n");
  EXPECT_NE(folder.Read("keyfox-report.html").find("<svg"), std::string::npos);

  const testing::ProgramRun toOutput = testing::RunDesktopProgram(home, "--report -");
  EXPECT_EQ(toOutput.status, 0) << toOutput.standardError;
  EXPECT_TRUE(toOutput.standardOutput.starts_with("<!DOCTYPE html>")) << toOutput.standardOutput.substr(0, 80);
  EXPECT_EQ(toOutput.standardOutput, folder.Read("keyfox-report.html"));

  EXPECT_EQ(folder.Read("Scores"), OneScoreRecord());
}

// Started where the data files are not, keyfox works in the user's folder; a FILE named
// on the command line is still where the user was.
TEST(CommandLineTest, TheReportComesFromTheUsersFolderAndGoesWhereTheUserStarted) {
  const testing::TestFolder home(testing::TestFolder::Data::kNone);
  const std::filesystem::path usersFolder = home.Path() / ".local/share/keyfox";
  std::filesystem::create_directories(usersFolder);
  for (const auto file : testing::kDataFiles) {
    std::filesystem::copy_file(std::filesystem::path(KEYFOX_DATA_DIR) / file, usersFolder / file);
  }
  std::ofstream(usersFolder / "SCORES", std::ios::binary) << OneScoreRecord();
  const testing::TestFolder started(testing::TestFolder::Data::kNone);

  const testing::ProgramRun run = testing::RunDesktopProgram("HOME=" + home.Path().string(), "--report mine.html");
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, (started.Path() / "mine.html").string() + "\n");
  EXPECT_NE(started.Read("mine.html").find("data-lesson=\"3\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(usersFolder / "keyfox-report.html"));
}
#endif

}  // namespace
}  // namespace keyfox
