// The command line: no argument runs the program, --help and --version answer and end,
// anything else is one line of error and the usage-error status; and the desktop program
// as a whole does just that, before it looks for a display or a folder.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/desktop_program.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

CommandLine Parse(const std::vector<std::string_view>& arguments) { return ParseCommandLine(arguments); }

TEST(CommandLineTest, KnownFormsGiveTheirAction) {
  EXPECT_EQ(Parse({}).action, Action::kRun);
  EXPECT_EQ(Parse({"--help"}).action, Action::kHelp);
  EXPECT_EQ(Parse({"--version"}).action, Action::kVersion);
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
  for (const std::string_view needed : {"Usage: keyfox", "--help", "--version", "XDG_DATA_HOME", "/keyfox",
                                        "SDL_AUDIODRIVER=dummy keyfox"}) {
    EXPECT_NE(help.find(needed), std::string::npos) << needed;
  }
  EXPECT_TRUE(help.ends_with('\n'));
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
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
#endif

}  // namespace
}  // namespace keyfox
