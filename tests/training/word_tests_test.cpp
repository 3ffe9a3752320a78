// Word tests: the word data, the three menu pages and the word table they fill, F6
// paging, and a word test from each page and the random list, end to end through the
// runner session.

#include "training/word_tests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/number_format.h"
#include "training/training_session.h"

namespace keyfox {
namespace {

using testing::Row;
using testing::RowAt;
using testing::RowList;

// The only entry of choice 9 on the third page; the test of that choice takes its character set as
// this text followed by ten blanks.
constexpr std::string_view kRandomEntry = "RANDOM WORDS TAKEN FROM ALL LISTS";

// Page 1 as its lines read.
constexpr std::string_view kPage1Lines[] = {
    "IS HE TIE SET SHE HIS HIT SIT TEE SEE ",   "ME TO SO MET MIT TOM TOE HIM TIM TOO ",
    "AS AH AM AT IN EAT NOT MAT HAM TAN ",      "US DO SUN NUT MUD SAD DIE DUD DOE DOT ",
    "GO WE GOT WET TOW GET WHO EGG WIG WAG ",   "BE VET BET BAG BEG BID BIG NOB SOB WEB ",
    "JAW JAB JOB JEM JET JIG JAR JOE JAB JIM ", "OK ARK KIT ART BAR RAT NAT RAN KID RUN ",
    "CAN CAR CAT FAT LIE FAR LOW FOE COW LAW ",
};

// The words of list n (1..26) as the data holds them.
std::vector<std::string> WordsOfList(int n) {
  // List n is entry (n - 1) % kListsPerPage of page (n - 1) / kListsPerPage; with nine lists a
  // page, as the menu tests count them, list 13 is kWordData[1][3] and list 27 is the random entry
  // at kWordData[2][8].
  const WordEntry& entry = kWordData[static_cast<std::size_t>((n - 1) / kListsPerPage)]
                                    [static_cast<std::size_t>((n - 1) % kListsPerPage)];
  // Only the first count words of the entry are taken, so a list yields exactly as many words as
  // the data says it holds.
  return {entry.words.begin(), entry.words.begin() + entry.count};
}

// Each word is followed by one blank, the last one too, as the menu rows and a test's shown
// character set end.
std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) text += word + " ";
  return text;
}

// Ten words in each of 26 lists make the 260; the slot after list 26 holds a single word, the
// random entry.
TEST(WordData, TwentySixListsOfTenWordsInCapitalsAndTheRandomEntry) {
  int words = 0;
  for (int list = 1; list <= 26; ++list) {
    const auto listWords = WordsOfList(list);
    ASSERT_EQ(listWords.size(), 10u) << list;
    for (const auto& word : listWords) {
      EXPECT_FALSE(word.empty()) << list;
      for (const char c : word) EXPECT_TRUE(c >= 'A' && c <= 'Z') << word;
      ++words;
    }
  }
  EXPECT_EQ(words, 260);
  EXPECT_EQ(kWordData[2][8].count, 1);
  EXPECT_EQ(kWordData[2][8].words[0], kRandomEntry);
  EXPECT_EQ(Joined(WordsOfList(7)), "JAW JAB JOB JEM JET JIG JAR JOE JAB JIM ");
  EXPECT_EQ(Joined(WordsOfList(13)), "SAME THAT TAME MAIN ANTI SANE MINT SENT TENT ANTS ");
  EXPECT_EQ(Joined(WordsOfList(26)),
            "FILTER ENERGY DRIVER CHARGE BYPASS AMPERE COUPLE DEGREE DIPOLE CRYSTAL ");
}

// The lesson is 38 plus the list's place from 0, and the base is 10 x (list - 1) + 1: page 2,
// choice 4 is list 13, so lesson 38 + 12 = 50 and base 121.
TEST(WordData, LessonNumbersAndBaseIndexesOfTheChoices) {
  struct Case {
    int page, choice, lesson, base;
  };
  for (const Case c :
       {Case{1, 1, 38, 1}, Case{1, 9, 46, 81}, Case{2, 1, 47, 91}, Case{2, 4, 50, 121},
        Case{2, 9, 55, 171}, Case{3, 1, 56, 181}, Case{3, 8, 63, 251}, Case{3, 9, 64, 261}}) {
    EXPECT_EQ(WordLessonNumber(c.page, c.choice), c.lesson) << c.page << "/" << c.choice;
    EXPECT_EQ(WordBaseIndex(c.page, c.choice), c.base) << c.page << "/" << c.choice;
  }
}

// Reaches the menus from the title screen or the main menu, the same way the other training
// fixtures do.
class WordTests : public testing::TrainingSession {
 protected:
  void ToWordMenu() {
    if (Nav() != "MAIN") Run("type x");
    Run("type 3");
  }
  // The list at a choice of a page, up to its start prompt.
  void ToWordTest(int page, int choice) {
    ToWordMenu();
    // Each F6 turns one page, so page p takes p - 1 presses before the choice digit.
    for (int p = 1; p < page; ++p) Run("key F6");
    Run("type " + std::to_string(choice));
  }
  // The analysis may wait on several pages; ten Enters bound the loop, and failing to reach the
  // main menu stops the test.
  void LeaveAnalysis() {
    for (int keys = 0; keys < 10 && Nav() != "MAIN"; ++keys) Run("key Enter");
    ASSERT_EQ(Nav(), "MAIN");
  }
};

TEST_F(WordTests, PageOneOfTheMenu) {
  ToWordMenu();
  RowList expected(kScreenRows, Row(""));
  expected[0] = RowAt(22, "************ WORD TEST *************");
  // List n stands on row index 2n + 1, so list 1 is on screen row 4, as At() counts rows from 1.
  for (int n = 1; n <= 9; ++n) {
    expected[static_cast<std::size_t>(2 * n + 1)] =
        RowAt(4, " " + std::to_string(n) + "   " + std::string(kPage1Lines[n - 1]));
  }
  expected[21] = RowAt(4, "PRESS F6 FOR ADDITIONAL WORD LIST");
  // The cursor waits at column 66 of row 24, right after this prompt.
  expected[23] = RowAt(4, "MAIN SCREEN F12" + std::string(26, ' ') + "ENTER CHOICE (1 TO 9)");
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(Cursor(), "24 66");
  EXPECT_EQ(Nav(), "SelectWords");
  EXPECT_EQ(State().training.wordPage, 1);
  EXPECT_TRUE(State().traps.IsOn(FunctionKey::kF6));
  EXPECT_TRUE(State().traps.IsOn(FunctionKey::kF12));
  EXPECT_FALSE(State().traps.IsEnabled(FunctionKey::kF1));
}

// The table is filled page by page as F6 reaches each page, not all at once.
TEST_F(WordTests, EachPageFillsItsNinetyEntriesOfTheWordTable) {
  ToWordMenu();
  const auto& table = Test().wordTable;
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) Run("key F6");
    // Each list on its row, and its words at 90 x (page - 1) + 1 on.
    for (int choice = 1; choice <= 9; ++choice) {
      // Choice 9 of page 3 gives list 27, the random entry, which has no ten words to compare.
      const int list = 9 * (page - 1) + choice;
      const std::string line =
          list == 27 ? std::string(kRandomEntry) + " " : Joined(WordsOfList(list));
      // Choice c is read on screen row 2 + 2c, the numbers padded as the program pads them.
      EXPECT_EQ(At(2 + 2 * choice), RowAt(4, PaddedNumber(choice) + "  " + line))
          << page << "/" << choice;
      if (list == 27) continue;
      const auto words = WordsOfList(list);
      for (int w = 0; w < 10; ++w) {
        EXPECT_EQ(table[static_cast<std::size_t>(WordBaseIndex(page, choice) + w)],
                  words[static_cast<std::size_t>(w)]);
      }
    }
    // Nothing yet beyond the page.
    EXPECT_TRUE(table[static_cast<std::size_t>(90 * page + 1)].empty()) << page;
  }
  EXPECT_EQ(table[1], "IS");
  EXPECT_EQ(table[61], "JAW");
  EXPECT_EQ(table[62], "JAB");
  // List 7 holds JAB twice, at its second and ninth words, so the table holds it at 62 and 69.
  EXPECT_EQ(table[69], "JAB");
  EXPECT_EQ(table[121], "SAME");
  EXPECT_EQ(table[260], "CRYSTAL");
  EXPECT_EQ(table[261], kRandomEntry);
  // The random entry at 261 is the table's last filled slot.
  EXPECT_TRUE(table[262].empty());
}

// A third F6 leaves the menu: the page is reset to 0 and the table emptied, so the next visit
// starts again from page 1.
TEST_F(WordTests, F6TurnsThePagesAndAfterTheThirdShowsTheMainMenu) {
  ToWordMenu();
  Run("key F6");
  EXPECT_EQ(At(1), RowAt(22, "************ WORD TEST *************"));
  EXPECT_EQ(At(4), RowAt(4, " 1   PIE AXE TOP MIX PET SIX SIP TAX POP FIX "));
  EXPECT_EQ(At(22), RowAt(4, "PRESS F6 FOR ADDITIONAL WORD LIST"));
  Run("key F6");
  EXPECT_EQ(
      At(18),
      RowAt(4, " 8   FILTER ENERGY DRIVER CHARGE BYPASS AMPERE COUPLE DEGREE DIPOLE CRYSTAL "));
  EXPECT_EQ(At(20), RowAt(4, " 9   RANDOM WORDS TAKEN FROM ALL LISTS "));
  Run("key F6");
  EXPECT_EQ(Nav(), "MAIN");
  EXPECT_EQ(At(10), RowAt(4, "3. WORD TEST"));
  EXPECT_EQ(State().training.wordPage, 0);
  EXPECT_TRUE(Test().wordTable[1].empty());
  Run("type 3");
  EXPECT_EQ(At(4), RowAt(4, " 1   IS HE TIE SET SHE HIS HIT SIT TEE SEE "));
}

TEST_F(WordTests, KeysOtherThanTheChoicesAreDroppedOnTheMenu) {
  ToWordMenu();
  const RowList before = Rows();
  Run("type 0a ");
  Run("key Enter Esc Up F1 F7 F8");
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(Nav(), "SelectWords");
  Run("key F12");
  EXPECT_EQ(Nav(), "MAIN");
}

// One choice with the lesson number and base index the test must carry, as the table of WordData
// checks them.
struct ListCase {
  int page, choice, lesson, base;
};

TEST_F(WordTests, AListFromEachPageRunsAsAWordTestUnderItsLessonNumber) {
  for (const ListCase c :
       {ListCase{1, 1, 38, 1}, ListCase{2, 4, 50, 121}, ListCase{3, 8, 63, 251}}) {
    SCOPED_TRACE("lesson " + std::to_string(c.lesson));
    // The scores file is removed on each restart so each case finds exactly its own one record.
    Restart([&] { std::filesystem::remove(folder.Path() / "Scores"); });
    ToWordTest(c.page, c.choice);
    const auto words = WordsOfList(9 * (c.page - 1) + c.choice);
    const std::string shown = Joined(words);

    RowList expected(kScreenRows, Row(""));
    char header[64];
    // The header carries the lesson number, so it is formatted here rather than given as a
    // constant.
    std::snprintf(header, sizeof header, "************ WORD TEST # %d ************", c.lesson);
    expected[0] = RowAt(20, header);
    expected[6] = RowAt(4, testing::kTestCharactersTitle);
    expected[8] = RowAt(4, shown);
    expected[11] = RowAt(4, testing::kStartPrompt);
    testing::PlaceSettingsPanel(expected);
    testing::PlaceHelpLines(expected, 18, testing::kWordModeHelp);
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Nav(), "RunWords");
    EXPECT_EQ(Test().lessonNumber, c.lesson);
    EXPECT_EQ(Test().wordBaseIndex, c.base);
    EXPECT_EQ(Test().listLength, 10);
    EXPECT_EQ(Test().characterSet, shown);
    EXPECT_FALSE(State().traps.IsEnabled(FunctionKey::kF7));
    EXPECT_FALSE(State().traps.IsEnabled(FunctionKey::kF8));
    EXPECT_TRUE(sim->Host().TakeSounds().empty());

    Run("key Enter");
    std::string word = Test().group;
    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
    EXPECT_EQ(Heard(), word);
    // Wrong: the same word again.
    Run("type " + std::string(word.size(), '#'));
    EXPECT_EQ(Test().group, word);
    EXPECT_EQ(Heard(), word);
    // Right: another word of the list.
    Run("type " + word);
    word = Test().group;
    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
    EXPECT_EQ(Heard(), word);
    // One wrong then one right answer; F1 ends the test with 1 of 2 correct, hence 50 percent.
    EXPECT_EQ(At(15), RowAt(4, "SCORE:  RIGHT  1    WRONG  1 "));
    Run("after 3 key F1");
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].lesson, c.lesson);
    EXPECT_EQ(records[0].percentCorrect, 50);
    EXPECT_EQ(At(2), RowAt(28, "EVALUATION FOR LESSON " + std::to_string(c.lesson) + " "));
  }
}

// A word may stand in more than one list, so each word maps to the set of lists holding it.
TEST_F(WordTests, TheRandomListDrawsFromAllTwentySixLists) {
  std::map<std::string, std::set<int>> listsOfWord;
  for (int list = 1; list <= 26; ++list) {
    for (const auto& word : WordsOfList(list)) listsOfWord[word].insert(list);
  }
  ToWordTest(3, 9);
  EXPECT_EQ(Test().lessonNumber, 64);
  EXPECT_EQ(Test().wordBaseIndex, 261);
  // The random entry's character set is its text with ten blanks after it, unlike a list's words.
  EXPECT_EQ(Test().characterSet, std::string(kRandomEntry) + std::string(10, ' '));
  EXPECT_EQ(At(1), RowAt(20, "************ WORD TEST # 64 ************"));
  EXPECT_EQ(At(9), RowAt(4, kRandomEntry));
  Run("key Enter");
  std::set<int> listsHeard;
  for (int answer = 0; answer < 80; ++answer) {
    const std::string word = Test().group;
    ASSERT_TRUE(listsOfWord.contains(word)) << word;
    ASSERT_EQ(Heard(), word);
    listsHeard.insert(listsOfWord[word].begin(), listsOfWord[word].end());
    Run("type " + word);
    // A run whose count has passed 100 without ending the test is ended with F1 instead, as in the
    // special-signals run.
    if (!AnalysisShown() && Test().charactersSent > 100) Run("after 1 key F1");
    if (AnalysisShown()) {
      for (const ScoreRecord& record : Records()) EXPECT_EQ(record.lesson, 64);
      LeaveAnalysis();
      ToWordTest(3, 9);
      // F1 leaves the last word unheard in the tone record; it is cleared so the next Heard()
      // reads only the new test.
      sim->Host().TakeSounds();  // the word out when F1 ended the test
      Run("key Enter");
    }
  }
  // More lists than two pages hold: words of all three pages.
  EXPECT_GT(listsHeard.size(), 18u);
}

}  // namespace
}  // namespace keyfox
