// The lessons: the lesson table, the lesson menu with its pages and the lesson screen,
// driven end to end on the headless host.

#include "training/lessons.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "morse/state/morse_table.h"
#include "app/sim_session.h"
#include "shell/base/keyfox.h"
#include "support/screen_text.h"
#include "support/program_test.h"

namespace keyfox {
namespace {

using testing::Row;
using testing::RowAt;
using testing::RowList;
using testing::RowText;
using testing::TestFolder;

// Looking each lesson up by its number must give back that number, so the table holds no gaps or
// duplicates up to kLessonCount.
TEST(LessonTable, NumbersRunFrom1To27InOrder) {
  for (int n = 1; n <= kLessonCount; ++n) EXPECT_EQ(LessonByNumber(n).number, n);
}

// Every lesson but the special signals may use only letters, digits and the listed punctuation,
// each once at most. Each character must also have a non-empty pattern in the Morse table, which
// is indexed by the character's code, so that the sender has something to key.
TEST(LessonTable, SetsHoldSendableCharactersEachAtMostOnce) {
  MorseTable table;
  BuildMorseTable(table);
  for (const Lesson& lesson : kLessons) {
    if (lesson.number == kSpecialSignalsLesson) continue;
    std::set<char> seen;
    for (const char c : lesson.characterSet) {
      const bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("\".,?=-):;'/$").find(c) != std::string_view::npos;
      EXPECT_TRUE(allowed) << "lesson " << lesson.number << " '" << c << "'";
      EXPECT_TRUE(seen.insert(c).second) << "lesson " << lesson.number << " repeats '" << c << "'";
      EXPECT_FALSE(table[static_cast<std::size_t>(c)].empty())
          << "lesson " << lesson.number << " '" << c << "'";
    }
  }
}

// Spot checks where one lesson's set or text must differ from its neighbours'.
TEST(LessonTable, TextsAndSetsThatDifferFromEachOther) {
  EXPECT_EQ(LessonByNumber(10).characterSet, "0123456789");
  EXPECT_EQ(LessonByNumber(15).characterSet, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  EXPECT_EQ(LessonByNumber(16).text, "PUNCTUATION MARKS ;:'\"");
  EXPECT_EQ(LessonByNumber(16).characterSet, "\":;'");
  EXPECT_EQ(LessonByNumber(21).text, "PUNCTUATION MARKS .;/\" AND LETTERS CFR");
  EXPECT_EQ(LessonByNumber(22).characterSet.find('"'), std::string_view::npos);
  EXPECT_EQ(LessonByNumber(26).characterSet.size(), 48u);
  // P, Q, X, Y and Z are missing from lesson 12's set and present in lesson 13's.
  for (const char c : std::string_view("PQXYZ")) {
    EXPECT_EQ(LessonByNumber(12).characterSet.find(c), std::string_view::npos) << c;
    EXPECT_NE(LessonByNumber(13).characterSet.find(c), std::string_view::npos) << c;
  }
  EXPECT_EQ(LessonByNumber(27).text, "SPECIAL SIGNALS");
  EXPECT_TRUE(LessonByNumber(27).characterSet.empty());
}

// From the title screen, any key reaches the main menu, and choice 1 there opens page one of the
// lesson menu.
class LessonScreens : public testing::ProgramTest {
 protected:
  void ToLessonMenu() {
    ToMainMenu();
    Run("type 1");
  }
};

// Choice k is written on row 2k+1 (index 2k), so choice 1 sits on row 3 and choice 9 on row 19.
// The prompt starts at column 4 and runs 15 + 26 + 21 = 62 characters, to column 65, which puts
// the cursor at row 23, column 66.
TEST_F(LessonScreens, PageOneOfTheLessonMenu) {
  ToLessonMenu();
  RowList expected(kScreenRows, Row(""));
  expected[0] = RowAt(24, "************ LESSONS ************");
  const char* texts[] = {"EISH5",
                         "TMO0",
                         "EHIMOST05",
                         "AUV4",
                         "AEHIMOSTUV045",
                         "NDB6",
                         "ABDEHIMNOSTUV0456",
                         "AWJ1NG9",
                         "ABDEGHIJMNOSTUVW145690"};
  for (int k = 1; k <= 9; ++k) {
    expected[static_cast<std::size_t>(2 + 2 * (k - 1))] =
        RowAt(6, " " + std::to_string(k) + "   LESSON # " + std::to_string(k) + "  ( " +
                     texts[k - 1] + " )");
  }
  expected[20] = RowAt(7, "PRESS F6 FOR ADDITIONAL LESSONS");
  expected[22] = RowAt(4, "MAIN SCREEN F12" + std::string(26, ' ') + "ENTER CHOICE (1 TO 9)");
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(sim->Command("cursor"), "23 66 visible 6 8");
  EXPECT_EQ(Nav(), "SelectLesson");
  // pageTexts is indexed by the menu choice, so index 1 holds the text shown for choice 1.
  EXPECT_EQ(sim->State().training.pageTexts[1], "EISH5");
}

// Each page numbers its choices from 1 again. Page two starts at lesson 10, so choice 7 is lesson
// 16 on row 15. Page three starts at lesson 19, so choice 9 is lesson 27. A third F6 leaves for
// the main menu, and reopening the lessons starts again at page one.
TEST_F(LessonScreens, F6TurnsThePagesAndAfterTheThirdShowsTheMainMenu) {
  ToLessonMenu();
  Run("key F6");
  EXPECT_EQ(At(3), RowAt(6, " 1   LESSON # 10  ( ALL NUMBERS )"));
  EXPECT_EQ(At(15), RowAt(6, " 7   LESSON # 16  ( PUNCTUATION MARKS ;:'\" )"));
  Run("key F6");
  EXPECT_EQ(At(3), RowAt(6, " 1   LESSON # 19  ( PUNCTUATION MARKS $)-= )"));
  EXPECT_EQ(At(19), RowAt(6, " 9   LESSON # 27  ( SPECIAL SIGNALS )"));
  Run("key F6");
  EXPECT_EQ(Nav(), "MAIN");
  EXPECT_EQ(Rows(), testing::MainMenuRows());
  Run("type 1");
  EXPECT_EQ(At(3), RowAt(6, " 1   LESSON # 1  ( EISH5 )"));
}

// The digit 0, a letter, a blank and the unused keys must leave every row and the state as they
// were. F12 is the only one of these that acts, and it leads back to the main menu.
TEST_F(LessonScreens, KeysOtherThanTheChoicesAreDroppedOnTheMenu) {
  ToLessonMenu();
  const RowList before = Rows();
  Run("type 0a ");
  Run("key Esc Up F1 F8");
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(Nav(), "SelectLesson");
  Run("key F12");
  EXPECT_EQ(Nav(), "MAIN");
}

TEST_F(LessonScreens, TheLessonScreenAsksForTheGroupSize) {
  ToLessonMenu();
  Run("key F6");
  // Page two's choices start at lesson 10, so choice 7 is lesson 16.
  Run("type 7");  // lesson 16
  RowList expected(kScreenRows, Row(""));
  expected[1] = RowAt(20, "************** LESSON # 16 ***************");
  expected[3] = RowAt(29, "PUNCTUATION MARKS ;:'\"");
  expected[6] = RowAt(4, testing::kTestCharactersTitle);
  expected[8] = RowAt(4, "\":;'");
  expected[11] = RowAt(4, "HOW MANY CHARACTERS DO");
  // The panel has to go on after row 12 is written, since writing that row afresh would wipe the
  // panel's TONE entry.
  testing::PlaceSettingsPanel(expected);
  expected[12] = RowAt(4, "YOU WANT SENT AT A TIME ? ");
  testing::PlaceHelpLines(expected, 17, testing::kLessonHelp);
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(Nav(), "RunLesson");
  EXPECT_EQ(sim->State().test.lessonNumber, 16);
  EXPECT_EQ(sim->State().test.characterSet, "\":;'");
  EXPECT_EQ(sim->State().test.wordBaseIndex, 0);
}

TEST_F(LessonScreens, Page2Key1IsLesson10WithTheDigits) {
  ToLessonMenu();
  Run("key F6");
  Run("type 1");
  EXPECT_EQ(At(2), RowAt(20, "************** LESSON # 10 ***************"));
  EXPECT_EQ(At(4), RowAt(34, "ALL NUMBERS"));
  EXPECT_EQ(At(9), RowAt(4, "0123456789"));
  EXPECT_EQ(sim->State().test.characterSet, "0123456789");
}

// Lesson 27 is page three's ninth choice. Its screen leaves row 17 blank and shows the word-mode
// help on rows 18 to 24.
TEST_F(LessonScreens, Lesson27ShowsItsScreenWithoutF8) {
  ToLessonMenu();
  Run("key F6");
  Run("key F6");
  Run("type 9");
  EXPECT_EQ(At(2), RowAt(20, "************** LESSON # 27 ***************"));
  EXPECT_EQ(At(4), RowAt(32, "SPECIAL SIGNALS"));
  EXPECT_EQ(At(17), Row(""));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(At(18 + i), testing::HelpRow(testing::kWordModeHelp[i]));
  EXPECT_FALSE(sim->State().traps.IsEnabled(FunctionKey::kF8));
  EXPECT_TRUE(sim->State().traps.IsEnabled(FunctionKey::kF1));
  // The special signals wait at their start prompt; F1 has nothing to record there and
  // leads to the main menu.
  EXPECT_EQ(At(12).substr(0, 25), "   Press any key to begin");
  Run("key F1");
  EXPECT_EQ(Nav(), "MAIN");
  // No scores file appears, because leaving with F1 from the start prompt records nothing.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Scores"));
}

}  // namespace
}  // namespace keyfox
