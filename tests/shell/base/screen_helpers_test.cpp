/*
 * Checks the screen helpers against a program state drawn on the headless host: where centred text
 * lands and where it leaves the cursor, the single saved cursor slot, the lesson, practice and
 * word headers, and the block that lists the test characters. A second suite paints the practice
 * menu from its navigation state and checks each row and the cursor it waits with.
 */
#include "shell/top/screen_table.h"
#include "shell/base/screen_helpers.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"
#include "shell/base/keyfox.h"
#include "shell/top/main_menu.h"
#include "training/practice.h"
#include "support/expected_screens.h"
#include "support/screen_text.h"

namespace keyfox {
namespace {

using testing::Row;
using testing::RowAt;
using testing::RowText;

// The members start in the order they are declared, so the host exists before the program state
// that is built on it; each test gets a fresh pair.
class ScreenHelpers : public ::testing::Test {
 protected:
  HeadlessHost host;
  Keyfox k{host, KeyfoxTables()};
};

TEST_F(ScreenHelpers, CentringRoundsHalvesToTheEvenColumn) {
  struct Case {
    int length;
    int column;
  };
  // The cases fit (80 − length) / 2 with halves going to the even neighbour. Length 18 gives
  // exactly 31, 29 gives 25.5 and rounds to 26, and 39 gives 20.5 and rounds to 20.
  for (const Case c :
       {Case{18, 31}, Case{29, 26}, Case{33, 24}, Case{39, 20}, Case{27, 26}, Case{21, 30}}) {
    EXPECT_EQ(CenterColumn(c.length), c.column) << c.length;
  }
}

TEST_F(ScreenHelpers, CenterTextLeavesTheCursorRightAfterTheText) {
  // The 15 letters start at column 32 (65 / 2 = 32.5 rounds to 32) and end at 46, so the cursor
  // stands at 47.
  CenterText(k, 4, "SPECIAL SIGNALS");
  EXPECT_EQ(RowText(k.screen, 4), RowAt(32, "SPECIAL SIGNALS"));
  EXPECT_EQ(k.screen.CursorRow(), 4);
  EXPECT_EQ(k.screen.CursorCol(), 47);
}

TEST_F(ScreenHelpers, TheSavedPositionIsOneSlot) {
  // Two saves in a row: the second one overwrites the first, so the restore returns to 13,9 and
  // not to 3,7.
  k.screen.Locate(3, 7);
  SaveCursor(k);
  k.screen.Locate(13, 9);
  SaveCursor(k);
  k.screen.Locate(1, 1);
  RestoreCursor(k);
  EXPECT_EQ(k.screen.CursorRow(), 13);
  EXPECT_EQ(k.screen.CursorCol(), 9);
}

TEST_F(ScreenHelpers, LessonHeaderPadsTheNumber) {
  // The asterisk runs keep their lengths, so the two-digit number makes the line one column
  // longer. The cursor is left on the row under the header.
  ShowLessonHeader(k, 5);
  EXPECT_EQ(RowText(k.screen, 2), RowAt(20, "************** LESSON # 5 ***************"));
  ShowLessonHeader(k, 12);
  EXPECT_EQ(RowText(k.screen, 2), RowAt(20, "************** LESSON # 12 ***************"));
  EXPECT_EQ(k.screen.CursorRow(), 3);
}

TEST_F(ScreenHelpers, ModeHeaders) {
  ShowPracticeHeader(k);
  EXPECT_EQ(RowText(k.screen, 2), RowAt(CenterColumn(39), testing::kPracticeHeader));
  ShowWordMenuHeader(k);
  EXPECT_EQ(RowText(k.screen, 1), RowAt(CenterColumn(36), "************ WORD TEST *************"));
  EXPECT_EQ(k.screen.CursorRow(), 2);
  ShowWordTestHeader(k, 38);
  EXPECT_EQ(RowText(k.screen, 1), RowAt(20, "************ WORD TEST # 38 ************"));
}

// Row 9 is first filled with 50 'o's and rows 10 to 14 with 70 '#'s. Afterwards row 9 holds only
// the new set, and each work row is blank through column 64, with the last six of the 70 '#'s left
// standing.
TEST_F(ScreenHelpers, TestCharactersReplaceTheOldSetAndBlankTheWorkArea) {
  k.screen.Locate(9, 4);
  k.screen.Print(std::string(50, 'o'));
  for (int row = 10; row <= 14; ++row) {
    k.screen.Locate(row, 1);
    k.screen.Print(std::string(70, '#'));
  }
  ShowTestCharacters(k, "EISH5");
  EXPECT_EQ(RowText(k.screen, 7), RowAt(4, testing::kTestCharactersTitle));
  EXPECT_EQ(RowText(k.screen, 9), RowAt(4, "EISH5"));
  // The work area is 64 columns wide; what lies right of it stays.
  for (int row = 10; row <= 14; ++row)
    EXPECT_EQ(RowText(k.screen, row), Row(std::string(64, ' ') + "######"));
}

}  // namespace
}  // namespace keyfox

namespace keyfox {
namespace {

// The navigation state is set directly, so the menu is painted without going through the main
// menu. The status row starts at column 4 and is 15 + 26 + 21 = 62 letters long, ending at column
// 65. The cursor waits at 66, visible, with its shape running from 6 to 8.
TEST(PracticeMenu, PaintsItsTwoChoicesAndWaitsOnTheChoiceLine) {
  HeadlessHost host;
  Keyfox k{host, KeyfoxTables()};
  k.navState = nav::kSelectPractice;
  PaintScreen(k);
  EXPECT_EQ(testing::RowText(k.screen, 2),
            testing::RowAt(CenterColumn(39), testing::kPracticeHeader));
  EXPECT_EQ(testing::RowText(k.screen, 13), testing::RowAt(4, "1. HEAR WHAT YOU TYPE"));
  EXPECT_EQ(testing::RowText(k.screen, 15), testing::RowAt(4, "2. TYPE WHAT YOU HEAR"));
  EXPECT_EQ(testing::RowText(k.screen, 23),
            testing::RowAt(4, "MAIN SCREEN F12" + std::string(26, ' ') + "ENTER CHOICE (1 OR 2)"));
  EXPECT_EQ(k.screen.CursorRow(), 23);
  EXPECT_EQ(k.screen.CursorCol(), 66);
  EXPECT_TRUE(k.screen.CursorVisible());
  EXPECT_EQ(k.screen.Shape().start, 6);
  EXPECT_EQ(k.screen.Shape().stop, 8);
}

}  // namespace
}  // namespace keyfox
