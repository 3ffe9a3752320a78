// The texts that are wrong on purpose (CONTRIBUTING.md's table): each is written out here
// once more, by hand, so that "correcting" it in the program fails a test. The screen tests
// compare what the screens show with the same texts (support/expected_screens.h and the
// golden files); this test holds the source files the table names to them, and the table to
// this list.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/expected_screens.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

using testing::ReadFileBytes;

struct RequiredText {
  std::string_view text;  // as the program holds it, spelling included
  std::string_view file;  // under src/
};

constexpr RequiredText kRequiredTexts[] = {
    {"CONGRADULATIONS, YOU HAVE A NEW HIGH SCORE FOR LESSON", "scoring/analysis.cpp"},
    {"CONGRADULATIONS, YOU GOT THEM ALL CORRECT!", "scoring/analysis.cpp"},
    {"An error has occured that indicates that there is not enough memory.",
     "shell/base/error_handler.cpp"},
    {"An error has occured that indicates that you are out of string space.",
     "shell/base/error_handler.cpp"},
    {"\"occured.\"", "shell/base/error_handler.cpp"},
    {"An error has occurred that shows that something in your system setup is not",
     "shell/base/error_handler.cpp"},
    {"4.0 for DOS", "shell/base/keyfox.h"},
    {"Select 1 thru 4 ", "screens/file_viewer.h"},
    {"SEC./CHRT", "scoring/records/scores_file.h"},
    {"CHRT'S MISSED", "scoring/records/scores_file.h"},
    {R"("JAW", "JAB", "JOB", "JEM", "JET", "JIG", "JAR", "JOE", "JAB", "JIM")",
     "training/state/word_lists.h"},
};

std::string SourceText(std::string_view file) {
  return ReadFileBytes(std::filesystem::path(KEYFOX_SOURCE_DIR) / file);
}

TEST(RequiredTexts, EachStandsInTheFileThatHoldsIt) {
  for (const RequiredText& required : kRequiredTexts) {
    EXPECT_NE(SourceText(required.file).find(required.text), std::string::npos)
        << required.file << " no longer holds " << required.text;
  }
}

// The texts the screen tests compare with are these, letter for letter.
TEST(RequiredTexts, TheScreenTestsExpectThem) {
  struct Case {
    std::string_view expected;  // what a screen test expects
    std::string_view required;
  };
  const std::string highScore = testing::NewHighScoreLine(7);
  const Case cases[] = {
      {highScore, "CONGRADULATIONS, YOU HAVE A NEW HIGH SCORE FOR LESSON 7 !"},
      {testing::kAllCorrect, "CONGRADULATIONS, YOU GOT THEM ALL CORRECT!"},
      {testing::kNotEnoughMemory,
       "An error has occured that indicates that there is not enough memory."},
      {testing::kOutOfStringSpace,
       "An error has occured that indicates that you are out of string space."},
      {testing::kGeneralErrorOccuredRow, "occured."},
      {testing::kVersion, "4.0 for DOS"},
      {testing::kGeneralErrorTitle, "This is Keyfox version 4.0 for DOS"},
      {testing::kScoreHeaderRow,
       " NO.    DATE       TIME     % CORRECT   WPM    SCORE    SEC./CHRT  CHRT'S MISSED"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.required);
  const std::vector<std::string> fileMenu = testing::GoldenLines("file_menu");
  EXPECT_NE(std::ranges::find(fileMenu, "                Select 1 thru 4 "), fileMenu.end());
}

// Every text CONTRIBUTING.md's table quotes is one of the texts above (or a part of one):
// a text added to the table is added here too.
TEST(RequiredTexts, TheTableOfContributingListsNoOthers) {
  const std::string guide =
      ReadFileBytes(std::filesystem::path(KEYFOX_SOURCE_DIR) / ".." / "CONTRIBUTING.md");
  const auto start = guide.find("## Texts that are wrong on purpose");
  ASSERT_NE(start, std::string::npos);
  const std::string section = guide.substr(start, guide.find("\n## ", start + 1) - start);
  static const std::regex kQuoted("\"([^\"]+)\"");
  std::set<std::string> quoted;
  std::istringstream lines(section);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("| \"")) continue;  // the table's rows of texts
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kQuoted);
         it != std::sregex_iterator(); ++it) {
      std::string text = (*it)[1];
      if (text.ends_with(" ...")) text.resize(text.size() - 4);
      quoted.insert(text);
    }
  }
  EXPECT_GE(quoted.size(), 9u);
  for (const std::string& text : quoted) {
    EXPECT_TRUE(std::ranges::any_of(kRequiredTexts,
                                    [&](const RequiredText& required) {
                                      return required.text.find(text) != std::string_view::npos;
                                    }))
        << text << " is required by CONTRIBUTING.md but not checked here";
  }
}

}  // namespace
}  // namespace keyfox
