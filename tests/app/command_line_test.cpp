// The command line: no argument runs the program, --help and --version answer and end,
// anything else is one line of error and the usage-error status.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/work_folder.h"
#include "morse/state/paris_speed.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

// Wraps ParseCommandLine so each case passes only the arguments after the program's name, as
// ArgumentsOf returns them.
CommandLine Parse(const std::vector<std::string_view>& arguments) {
  return ParseCommandLine(arguments);
}

TEST(CommandLineTest, KnownFormsGiveTheirAction) {
  struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    // Empty unless a FILE follows --report; the FILE is kept exactly as written, so "-" and a
    // relative path with a space come back unchanged.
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
    // Streaming the error shows the parser's own message when a known form is wrongly rejected.
    EXPECT_EQ(parsed.action, c.action) << parsed.error;
    EXPECT_EQ(parsed.reportOutput, c.reportOutput);
  }
}

TEST(CommandLineTest, AnythingElseIsOneLineNamingTheArgument) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string_view named;  // what the message must quote
  };
  // The first argument that breaks the form is the one quoted: for "--version --help" the second
  // is named, for "lesson --version" the first, and for "--report a.html b.html" the FILE is
  // accepted and "b.html" is named.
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
    // Attaches the message to every failing expectation of this case.
    SCOPED_TRACE(parsed.error);
    EXPECT_EQ(parsed.action, Action::kError);
    // The message begins with the program's name, points to keyfox --help and holds no line break,
    // so it stays one line.
    EXPECT_TRUE(parsed.error.starts_with("keyfox: "));
    EXPECT_NE(parsed.error.find(c.named), std::string::npos);
    EXPECT_NE(parsed.error.find("keyfox --help"), std::string::npos);
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLineTest, ArgumentsLeaveOutTheProgramsName) {
  const char* const argv[] = {"/usr/bin/keyfox", "--version", "x"};
  // argv[0] is dropped, so with argc 3 two arguments remain; with argc 1 only the name is there
  // and the list is empty.
  EXPECT_EQ(ArgumentsOf(3, argv), (std::vector<std::string_view>{"--version", "x"}));
  EXPECT_TRUE(ArgumentsOf(1, argv).empty());
}

TEST(CommandLineTest, HelpNamesEveryOptionTheFolderAndTheSilentStartInLinesThatFit) {
  const std::string help = HelpText();
  for (const std::string_view needed :
       {"Usage: keyfox", "--help", "--version", "--report [FILE]", "keyfox-report.html",
        "XDG_DATA_HOME", "/keyfox", "SDL_AUDIODRIVER=dummy keyfox"}) {
    EXPECT_NE(help.find(needed), std::string::npos) << needed;
  }
  // Each name in kDataFiles must appear in the help as well.
  for (const std::string_view file : kDataFiles) {
    EXPECT_NE(help.find(file), std::string::npos) << file;
  }
  EXPECT_TRUE(help.ends_with('\n'));
  std::istringstream lines(help);
  // Because the help ends with a line end, getline yields every line whole, and each must fit 80
  // columns.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(CommandLineTest, HelpAndTheGuidesGiveTheSpeedsInParisTerms) {
  // The help prints the table as the program computes it; the user's guide and the manual
  // page hold the same table, so a change in the sender's timing shows up here.
  const std::string table = ParisSpeedTable();
  EXPECT_NE(HelpText().find(table), std::string::npos);
  // The parent of KEYFOX_SOURCE_DIR is taken as the folder holding README.md and the manual page
  // template.
  const std::filesystem::path repository = std::filesystem::path(KEYFOX_SOURCE_DIR).parent_path();
  for (const char* guide : {"README.md", "packaging/keyfox.6.in"}) {
    const std::string text = testing::ReadFileBytes(repository / guide);
    // A missing or empty guide ends the test here rather than being reported as lacking the table.
    ASSERT_FALSE(text.empty()) << guide;
    EXPECT_NE(text.find(table), std::string::npos) << guide << " lacks the table:\n" << table;
  }
}

TEST(CommandLineTest, VersionIsTheProgramsNameAndItsVersion) {
  // Matches "keyfox ", two or more dot-separated numbers and one line end, e.g. "keyfox 1.2.3\n";
  // a missing line end fails.
  EXPECT_TRUE(std::regex_match(VersionText(), std::regex("keyfox [0-9]+\\.[0-9]+(\\.[0-9]+)*\n")))
      << VersionText();
}

}  // namespace
}  // namespace keyfox
