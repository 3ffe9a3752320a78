/*
 * Tests the text-window layer, which keeps a ring of window records, a current attribute and
 * border style, and a cursor, and draws into a screen model. Fixtures call SetColorW, SetBorderW
 * and SetCustomBorderW before OpenW, because each window copies the attribute and style that are
 * current when it is opened. PrintW then writes inside the current window's text area, wrapping
 * and scrolling only that area; PrintAtW writes at absolute screen positions; ShowLinesW paints a
 * page of lines without moving any cursor. Fixture cases check the cursor both as the windows
 * state holds it and as the screen displays it, since the two can differ.
 */
#include "screens/text_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "screens/file_viewer.h"
#include "support/line_output.h"
#include "support/screen_text.h"

namespace keyfox {
namespace {

using testing::Overlay;
using testing::Row;
using testing::RowAt;
using testing::RowText;
using testing::ScreenRows;

// The backdrop character of the file menu, compared only as a byte and never drawn as a glyph
// here.
constexpr char kShade = '\xB0';
// Nine copies fill every slot of a custom border set, the middle fill slot included, so a style-4
// window made from it is a solid block of the shade on every cell.
const std::string kShadeBorder(9, kShade);

// Builds expected runs of frame and fill characters; the counts used here run from 0 to 104.
std::string Repeat(char ch, int count) { return std::string(static_cast<std::size_t>(count), ch); }

// Text windows on a fresh screen whose line output stands at (3, 4) in light cyan on red,
// where every case checks it is still standing afterwards.
class TextWindowsTest : public testing::LineOutputTest {
 protected:
  TextWindowsTest() : LineOutputTest(3, 4) {}

  // Every cell of the row from column `from` to `to` has the attribute.
  void ExpectAttribute(int row, int from, int to, std::uint8_t attr) const {
    // The range is inclusive at both ends. ASSERT_EQ inside a void helper returns from the helper
    // only, so at most one failing cell is reported per call, with its row and column.
    for (int col = from; col <= to; ++col) {
      ASSERT_EQ(screen.At(row, col).attr, attr) << "row " << row << ", column " << col;
    }
  }

  // Both sources are checked because the windows' cursor can leave the screen (row 26 after a line
  // feed on row 25) while the displayed cursor stays on it.
  void ExpectCursorAt(int row, int col) const {
    EXPECT_EQ(windows.cursorRow, row);
    EXPECT_EQ(windows.cursorCol, col);
    EXPECT_EQ(screen.DisplayedCursor(), (CursorPosition{row, col}));
  }

  // One default-constructed TextWindows per case; its attribute, border style, ring and cursor
  // carry over from one call to the next inside the case.
  TextWindows windows;
};

TEST_F(TextWindowsTest, StartsGreenOnBlackDoubleFramedWithTenFullScreenRecords) {
  // Attribute 2 is foreground 2 on background 0, by the rule SetColorW follows below (background
  // times 16 plus foreground).
  EXPECT_EQ(windows.attribute, 2);
  EXPECT_EQ(windows.borderStyle, 2);
  // Slot order is the frame read row by row: the three top cells, then left side, fill, right
  // side, then the three bottom cells. The fill slot starts as a blank.
  EXPECT_EQ(BorderSetOf(windows, 4), (BorderSet{'*', '*', '*', '*', ' ', '*', '*', '*', '*'}));
  // Every record of the ring is the whole screen with a double frame: printing after
  // closing round the ring lands inside that frame, in green on black. Until it is first
  // set, the cursor reads as (1, 1).
  for (int closed = 0; closed < kWindowRingSize; ++closed) {
    // A new screen and ring on each pass, so closes made on earlier passes do not carry over.
    Screen fresh;
    TextWindows ring;
    // Closing only steps the current record back round the ring; every record it lands on is a
    // full-screen double-framed one.
    for (int n = 0; n < closed; ++n) CloseLastW(ring);
    PrintW(ring, fresh, "x");
    // Column 2 of row 2 is the first cell inside a frame around the whole screen.
    EXPECT_EQ(RowText(fresh, 2), RowAt(2, "x")) << closed << " closed";
    EXPECT_EQ(fresh.At(2, 2).attr, 0x02) << closed << " closed";
    EXPECT_EQ(RowText(fresh, 1), Row("")) << "no frame is painted by a record alone";
  }
}

TEST_F(TextWindowsTest, SetColorWMakesThePcAttribute) {
  struct ColourCase {
    int foreground, background;
    std::uint8_t attr;
  };
  // The byte is background times 16 plus the low four bits of the foreground, with 0x80 added for
  // foregrounds from 16 up. For 16 + 14 on 1: 0x10 + 0x0E + 0x80 = 0x9E; for 31 on 7: 0x70 + 0x0F
  // + 0x80 = 0xFF.
  for (const ColourCase& c :
       {ColourCase{7, 5, 0x57}, ColourCase{14, 5, 0x5E}, ColourCase{0, 0, 0x00},
        ColourCase{15, 7, 0x7F}, ColourCase{16 + 14, 1, 0x9E}, ColourCase{31, 7, 0xFF}}) {
    SetColorW(windows, c.foreground, c.background);
    EXPECT_EQ(windows.attribute, c.attr) << c.foreground << " on " << c.background;
  }
}

TEST_F(TextWindowsTest, BorderStylesAndTheCustomSet) {
  SetBorderW(windows, 3);
  EXPECT_EQ(windows.borderStyle, 3);
  SetBorderW(windows, 5);  // not a style: ignored
  EXPECT_EQ(windows.borderStyle, 3);
  // A custom set must be exactly nine characters; it is kept as style 4.
  SetCustomBorderW(windows, "123456789");
  EXPECT_EQ(BorderSetOf(windows, 4), (BorderSet{'1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  SetCustomBorderW(windows, "too short");  // eight characters and a blank: nine, taken
  SetCustomBorderW(windows, "short");      // not nine: ignored
  // The set from the nine-character call stays after the five-character call is refused.
  EXPECT_EQ(BorderSetOf(windows, 4), (BorderSet{'t', 'o', 'o', ' ', 's', 'h', 'o', 'r', 't'}));
  // The custom set does not change the built-in set of style 1.
  EXPECT_EQ(BorderSetOf(windows, 1),
            (BorderSet{0xDA, 0xC4, 0xBF, 0xB3, 0x20, 0xB3, 0xC0, 0xC4, 0xD9}));
}

// The viewer's file menu, as the file viewer builds it: a shade backdrop, a black shadow,
// the double-framed cyan-on-blue menu with its ten lines, and the yellow Esc note.
class FileMenuScreen : public TextWindowsTest {
 protected:
  // The order matters: the custom set must be in place before style 4 is chosen, and each window
  // takes the colour set just before it. The shadow is opened one row lower and one column further
  // right than the menu, so after the menu covers it only its right column and bottom row still
  // show, in attribute 0x00.
  FileMenuScreen() {
    SetCustomBorderW(windows, kShadeBorder);
    SetBorderW(windows, 4);
    ClearViewPage(windows, screen);
    SetColorW(windows, 7, 5);
    // The backdrop: a full-screen style-4 window, so every cell gets the shade in 0x57.
    OpenW(windows, screen, SaveHandle::kNone, 1, 1, 25, 80);
    SetColorW(windows, 0, 0);
    // The shadow keeps style 4, so its cells are still the shade, only in black on black.
    OpenW(windows, screen, SaveHandle::kNone, 8, 19, 19, 63);
    SetBorderW(windows, 2);
    SetColorW(windows, 3, 1);
    // The menu's text area is rows 8-17, columns 19-61, ten rows for the ten lines.
    OpenW(windows, screen, SaveHandle::kNone, 7, 18, 18, 62);
    for (const std::string_view line : kFileMenuLines)
      PrintW(windows, screen, std::string(line) + "\n");
  }

  // A screen row made only of the backdrop character.
  const std::string shadeRow = Repeat(kShade, 80);

  // A row of the menu's text area between its frame's sides, over the backdrop.
  std::string MenuRow(std::string_view text) const {
    // Row pads the text to the screen width; the first 43 characters fill columns 19-61, and the
    // two side characters land on columns 18 and 62, since Overlay counts its column from 1.
    return Overlay(shadeRow, 18, "\xBA" + Row(text).substr(0, 43) + "\xBA");
  }
};

TEST_F(FileMenuScreen, MenuFrameTextShadowAndBackdrop) {
  // The attribute 14 is passed as a byte, 0x0E; it lands on row 19 over the shadow's bottom row.
  PrintAtW(windows, screen, "Press Esc to Exit", 14, 19, 33);

  // Indexes are row - 1; every row starts as pure backdrop.
  std::vector<std::string> expected(25, shadeRow);
  expected[6] = Overlay(shadeRow, 18, "\xC9" + Repeat('\xCD', 43) + "\xBB");
  // Menu rows 8-17 hold kFileMenuLines entries 0-9 in order.
  for (int row = 8; row <= 17; ++row)
    expected[static_cast<std::size_t>(row - 1)] =
        MenuRow(kFileMenuLines[static_cast<std::size_t>(row - 8)]);
  expected[17] = Overlay(shadeRow, 18, "\xC8" + Repeat('\xCD', 43) + "\xBC");
  // The shadow's bottom row shows the shade character too, so in text only the note differs from
  // the backdrop.
  expected[18] = Overlay(shadeRow, 33, "Press Esc to Exit");
  EXPECT_EQ(ScreenRows(screen), expected);

  ExpectAttribute(6, 1, 80, 0x57);  // the backdrop, light grey on magenta
  ExpectAttribute(7, 1, 17, 0x57);
  ExpectAttribute(7, 18, 62, 0x13);  // the menu frame, cyan on blue
  // Row 7 is the menu's top frame, one row above the shadow's top, so column 63 is still backdrop
  // there.
  ExpectAttribute(7, 63, 80, 0x57);  // the shadow starts a row lower
  ExpectAttribute(12, 18, 62, 0x13);
  ExpectAttribute(12, 63, 63, 0x00);  // the shadow's right column
  ExpectAttribute(12, 64, 80, 0x57);
  // Column 18 of row 19 is left of the shadow, which starts at column 19.
  ExpectAttribute(19, 18, 18, 0x57);
  ExpectAttribute(19, 19, 32, 0x00);  // the shadow's bottom row
  ExpectAttribute(19, 33, 49, 0x0E);  // yellow on black
  ExpectAttribute(19, 50, 63, 0x00);
  ExpectAttribute(19, 64, 80, 0x57);

  // The 17-character note starts at column 33, so the cursor stops at 33 + 17 = 50.
  ExpectCursorAt(19, 50);
  ExpectLineOutputUntouched();
}

TEST_F(FileMenuScreen, TenLinesFillTheTenRowsAndLeaveTheCursorBelowThem) {
  // The tenth line feed, on the area's last row, moves the cursor onto the frame row 18 without
  // scrolling.
  ExpectCursorAt(18, 19);
  // The next line scrolls the text area first, inside the frame only.
  PrintW(windows, screen, "next\n");
  // After the scroll each menu row holds the line that was one row below it.
  EXPECT_EQ(RowText(screen, 8), MenuRow(""));
  EXPECT_EQ(RowText(screen, 9), MenuRow("   Select File to View and/or print"));
  EXPECT_EQ(RowText(screen, 16), MenuRow("                Select 1 thru 4 "));
  EXPECT_EQ(RowText(screen, 17), MenuRow("next"));
  // The bottom frame row is outside the text area, so the scroll leaves it alone.
  EXPECT_EQ(RowText(screen, 18), Overlay(shadeRow, 18, "\xC8" + Repeat('\xCD', 43) + "\xBC"));
  // The line feed after "next" again leaves the cursor on the row below the area.
  ExpectCursorAt(18, 19);
}

TEST_F(FileMenuScreen, TheHelpLineWrapsFromColumn50AndScrollsItsOneRow) {
  PrintAtW(windows, screen, "Press Esc to Exit", 14, 19, 33);
  // Style 0 has no frame, so the whole one-row window is text area.
  SetBorderW(windows, 0);
  SetColorW(windows, 14, 5);
  // The cursor is still at (19, 50) from the note; it moves into the new area at row 25 and keeps
  // column 50.
  OpenW(windows, screen, SaveHandle::kNone, 25, 1, 25, 80);
  EXPECT_EQ(RowText(screen, 25), Row(""));
  const std::string help =
      Repeat(' ', 36) + "<PgDn> <PgUp> <Arrows> = Scroll     <P> = Print File    <Esc> = Exit";
  // 36 blanks plus the 68-character text.
  ASSERT_EQ(help.size(), 104u);
  // Columns 50-80 take the first 31 characters; the next character scrolls the one-row area,
  // blanking it, and the other 73 (5 blanks, then the text) fill columns 1-73.
  PrintW(windows, screen, help);
  EXPECT_EQ(RowText(screen, 25),
            Row("     <PgDn> <PgUp> <Arrows> = Scroll     <P> = Print File    <Esc> = Exit"));
  ExpectAttribute(25, 1, 80, 0x5E);
  // Scrolling is limited to the window's single row.
  EXPECT_EQ(RowText(screen, 24), shadeRow);  // nothing above the window moved
  // 73 characters from column 1 leave the cursor at column 74.
  ExpectCursorAt(25, 74);
  ExpectLineOutputUntouched();
}

TEST_F(TextWindowsTest, PrintWWrapsAtTheAreasRightEdge) {
  SetBorderW(windows, 1);
  ClearViewPage(windows, screen);  // the cursor to (1, 1), which moves into the area
  OpenW(windows, screen, SaveHandle::kNone, 2, 2, 6, 8);  // text area rows 3-5, columns 3-7
  // The area is five columns wide, so twelve characters fill two rows and put two on the third;
  // the cursor ends at column 3 + 2 = 5.
  PrintW(windows, screen, "abcdefghijkl");
  EXPECT_EQ(RowText(screen, 2), RowAt(2, "\xDA\xC4\xC4\xC4\xC4\xC4\xBF"));
  EXPECT_EQ(RowText(screen, 3), RowAt(2,
                                      "\xB3"
                                      "abcde\xB3"));
  EXPECT_EQ(RowText(screen, 4), RowAt(2,
                                      "\xB3"
                                      "fghij\xB3"));
  EXPECT_EQ(RowText(screen, 5), RowAt(2, "\xB3kl   \xB3"));
  ExpectCursorAt(5, 5);
  ExpectLineOutputUntouched();
}

// A framed window whose text area is rows 3-5, columns 3-7, holding "one", "two", "three".
class ThreeRowArea : public TextWindowsTest {
 protected:
  ThreeRowArea() {
    SetBorderW(windows, 1);
    ClearViewPage(windows, screen);
    OpenW(windows, screen, SaveHandle::kNone, 2, 2, 6, 8);
  }
  void PrintLines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) PrintW(windows, screen, line);
  }
  // Index 2 with length 5 is columns 3-7, the text area.
  std::string AreaRow(int row) const { return RowText(screen, row).substr(2, 5); }
};

TEST_F(ThreeRowArea, ALineFeedOnTheLastRowPutsTheCursorBelowAndTheNextTextScrolls) {
  // The line feed after "three" on the last row moves the cursor to row 6, the frame row, and does
  // not scroll yet.
  PrintLines({"one\n", "two\n", "three\n"});
  ExpectCursorAt(6, 3);
  EXPECT_EQ(AreaRow(5), "three");
  // Text with the cursor below the area scrolls first, then writes on row 5; "four" leaves the
  // cursor at 3 + 4 = 7.
  PrintLines({"four"});
  EXPECT_EQ(AreaRow(3), "two  ");
  EXPECT_EQ(AreaRow(4), "three");
  EXPECT_EQ(AreaRow(5), "four ");
  EXPECT_EQ(RowText(screen, 6), RowAt(2, "\xC0\xC4\xC4\xC4\xC4\xC4\xD9"));  // the frame stays
  ExpectCursorAt(5, 7);
}

TEST_F(ThreeRowArea, ACarriageReturnOnTheLastRowScrollsAtOnce) {
  // Unlike a line feed, the carriage return on the last row scrolls straight away and keeps the
  // cursor on row 5.
  PrintLines({"one\n", "two\n", "three\r"});
  EXPECT_EQ(AreaRow(3), "two  ");
  EXPECT_EQ(AreaRow(4), "three");
  EXPECT_EQ(AreaRow(5), "     ");
  ExpectCursorAt(5, 3);
}

TEST_F(ThreeRowArea, AnEmptyLineBlanksTheRestOfTheRowAndMovesDown) {
  // "abcde" leaves the cursor past the right edge, so "xyz" first moves to row 4: the cursor ends
  // at 3 + 3 = 6.
  PrintLines({"abcde", "xyz"});
  ExpectCursorAt(4, 6);
  // Back to the start of the row: writing and ending it blanks the rest of the row.
  windows.cursorCol = 3;
  // The line end blanks the rest of row 4, so nothing of "xyz" is left after "ab".
  PrintLines({"ab\n"});
  EXPECT_EQ(AreaRow(4), "ab   ");
  ExpectCursorAt(5, 3);
  PrintLines({"\n"});
  ExpectCursorAt(6, 3);
}

TEST_F(ThreeRowArea, ALineEndRightAfterAFullRowGoesDownOneRow) {
  // In one string, the line end after a full row moves down only one row, to row 4.
  PrintLines({"abcde\n"});
  ExpectCursorAt(4, 3);
  // Given on its own, the line end first finds the cursor past the right edge, which
  // moves it to the next row, and then ends that row.
  PrintLines({"fghij", "\n"});
  EXPECT_EQ(AreaRow(4), "fghij");
  // Row 5 was ended by the separate line end and holds only blanks.
  EXPECT_EQ(AreaRow(5), "     ");
  ExpectCursorAt(6, 3);
}

TEST_F(ThreeRowArea, TextEndingAtTheRightEdgeLeavesTheNextTextForTheNextRow) {
  PrintLines({"abcde"});
  // Column 8 is one past the area's right column 7; the wrap waits for the next character.
  ExpectCursorAt(3, 8);
  PrintLines({"f"});
  EXPECT_EQ(AreaRow(4), "f    ");
}

TEST_F(ThreeRowArea, TextRunningPastTheBottomScrollsAsOftenAsItNeeds) {
  // Fifteen characters need three rows past the bottom, so the area scrolls three times and only
  // the new text remains; the last row ends full, with the cursor past the edge at column 8.
  PrintLines({"one\n", "two\n", "three\n", "0123456789ABCDE"});
  EXPECT_EQ(AreaRow(3), "01234");
  EXPECT_EQ(AreaRow(4), "56789");
  EXPECT_EQ(AreaRow(5), "ABCDE");
  ExpectCursorAt(5, 8);
}

TEST_F(TextWindowsTest, PrintAtWMovesAStartOutsideTheScreenIntoIt) {
  struct StartCase {
    int row, col;
    int expectedRow, expectedCol;
  };
  // A row below 1 becomes 1 and a column below 1 becomes 1; a column past 80 moves to column 1 of
  // the next row. For (0, 90): row 0 becomes 1, then column 90 carries to row 2, column 1.
  for (const StartCase& c : {StartCase{0, 5, 1, 5}, StartCase{4, 0, 4, 1}, StartCase{0, 90, 2, 1},
                             StartCase{7, 81, 8, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.col);
    Screen fresh;
    // The attribute is passed as a byte, 0x1F, and a fresh screen per case keeps the earlier x's
    // out of the check.
    PrintAtW(windows, fresh, "x", 0x1F, c.row, c.col);
    EXPECT_EQ(fresh.At(c.expectedRow, c.expectedCol).ch, 'x');
    EXPECT_EQ(fresh.At(c.expectedRow, c.expectedCol).attr, 0x1F);
  }
}

TEST_F(TextWindowsTest, PrintAtWBelowTheScreenScrollsItFirstAndKeepsTheAttributeApart) {
  SetColorW(windows, 2, 0);
  screen.PutText(1, 1, "top", 0x07);
  screen.PutText(25, 1, "bottom", 0x07);
  // Row 30 is treated as one row below the screen: the screen scrolls once, so "bottom" rises to
  // row 24 and "top" is lost, and the text goes on row 25.
  PrintAtW(windows, screen, "new", 0x4F, 30, 10);
  EXPECT_EQ(RowText(screen, 1), Row(""));
  EXPECT_EQ(RowText(screen, 24), Row("bottom"));
  EXPECT_EQ(RowText(screen, 25), RowAt(10, "new"));
  EXPECT_EQ(screen.At(25, 1).attr, 0x4F);  // the freed row in the attribute in use
  // The attribute given to PrintAtW is used for that call only and does not replace the current
  // one.
  EXPECT_EQ(windows.attribute, 2);
  // Three characters from column 10 leave the cursor at 13.
  ExpectCursorAt(25, 13);
  ExpectLineOutputUntouched();
}

TEST_F(TextWindowsTest, ALineFeedOnRow25LeavesTheDisplayedCursorOnTheScreen) {
  PrintAtW(windows, screen, "end\n", 0x07, 25, 1);
  // The windows' cursor may stand on row 26; only the displayed one is held to the screen.
  EXPECT_EQ(windows.cursorRow, 26);
  EXPECT_EQ(screen.DisplayedCursor(), (CursorPosition{25, 1}));
}

TEST_F(TextWindowsTest, TheEleventhWindowReplacesTheFirstRecord) {
  // Each window n is opened at row n, so a record's TR shows which window it holds.
  for (int n = 1; n <= 11; ++n) OpenW(windows, screen, SaveHandle::kNone, n, n, n + 2, n + 2);
  EXPECT_EQ(windows.current, 1);
  EXPECT_EQ(CurrentWindow(windows).TR, 11) << "the first window's record now holds the eleventh";
  // Each close steps the current record back by one; nine steps go from window 11 to window 2.
  for (int n = 0; n < 9; ++n) CloseLastW(windows);
  EXPECT_EQ(CurrentWindow(windows).TR, 2) << "the second window opened is current again";
  // Records are not cleared on close, so going back past the oldest slot finds the record that now
  // holds window 11.
  CloseLastW(windows);
  EXPECT_EQ(CurrentWindow(windows).TR, 11) << "past the oldest the ring wraps round";
}

TEST_F(TextWindowsTest, ClosingAWindowChangesNoCellAndPrintingGoesToTheWindowBefore) {
  SetBorderW(windows, 0);
  // Borderless, so this window's text area starts at (5, 5).
  OpenW(windows, screen, SaveHandle::kNone, 5, 5, 6, 20);
  OpenW(windows, screen, SaveHandle::kNone, 10, 30, 12, 50);
  const auto before = ScreenRows(screen);
  // Nothing on screen is restored when a window closes.
  CloseLastW(windows);
  EXPECT_EQ(ScreenRows(screen), before);
  // ClearViewPage blanks the screen and homes the cursor to (1, 1), which then moves into the
  // earlier window's area at (5, 5).
  ClearViewPage(windows, screen);
  PrintW(windows, screen, "here");
  EXPECT_EQ(RowText(screen, 5), RowAt(5, "here"));
}

TEST_F(TextWindowsTest, WindowsTakeTheAttributeAndStyleCurrentWhenOpened) {
  SetColorW(windows, 15, 2);
  SetBorderW(windows, 3);
  // 15 on 2 gives 0x2F by the attribute rule; the frame spans columns 10-20, two corners and nine
  // edge cells.
  OpenW(windows, screen, SaveHandle::kNone, 4, 10, 8, 20);
  const WindowRecord& window = CurrentWindow(windows);
  EXPECT_EQ(window.Attr, 0x2F);
  EXPECT_EQ(window.Border, 3);
  ExpectAttribute(4, 10, 20, 0x2F);
  ExpectAttribute(8, 10, 20, 0x2F);
  EXPECT_EQ(RowText(screen, 4), RowAt(10, "\xD5" + Repeat('\xCD', 9) + "\xB8"));
  EXPECT_EQ(RowText(screen, 5), RowAt(10, "\xB3" + Repeat(' ', 9) + "\xB3"));
  EXPECT_EQ(RowText(screen, 8), RowAt(10, "\xD4" + Repeat('\xCD', 9) + "\xBE"));
  // Cell{}.attr is the attribute of a cell nothing has written to.
  ExpectAttribute(3, 1, 80, Cell{}.attr);  // around it nothing changed
  ExpectAttribute(9, 1, 80, Cell{}.attr);
  ExpectLineOutputUntouched();
}

struct SmallWindowCase {
  const char* name;
  int TR, LC, BR, RC;
  // Expected cells of the frame's rectangle, one string per screen row.
  std::vector<std::string> rows;  // from row 3 on, at column 3 (single line frame)
};

// A plain parameterised test, without the line-output fixture, on its own Screen and TextWindows.
class SmallWindows : public ::testing::TestWithParam<SmallWindowCase> {};

// The rectangle is painted cell by cell: a one-row window shows only its top edge, a one-column
// window only its left-side characters, and a single cell only the top-left corner. ThreeByThree
// is the smallest size with a fill cell.
TEST_P(SmallWindows, PaintOnlyTheFrameCharactersThereIsRoomFor) {
  const SmallWindowCase& c = GetParam();
  Screen screen;
  TextWindows windows;
  SetBorderW(windows, 1);
  OpenW(windows, screen, SaveHandle::kNone, c.TR, c.LC, c.BR, c.RC);
  // The row >= 3 test comes first, so the wrapped index computed for rows 1 and 2 is never used.
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::size_t index = static_cast<std::size_t>(row - 3);
    const std::string expected =
        row >= 3 && index < c.rows.size() ? RowAt(3, c.rows[index]) : Row("");
    EXPECT_EQ(RowText(screen, row), expected) << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(
    TextWindows, SmallWindows,
    ::testing::Values(
        SmallWindowCase{"OneRow", 3, 3, 3, 7, {"\xDA\xC4\xC4\xC4\xBF"}},
        SmallWindowCase{"TwoRows", 3, 3, 4, 7, {"\xDA\xC4\xC4\xC4\xBF", "\xC0\xC4\xC4\xC4\xD9"}},
        SmallWindowCase{"OneColumn", 3, 3, 5, 3, {"\xDA", "\xB3", "\xC0"}},
        SmallWindowCase{"TwoColumns", 3, 3, 5, 4, {"\xDA\xBF", "\xB3\xB3", "\xC0\xD9"}},
        SmallWindowCase{"OneCell", 3, 3, 3, 3, {"\xDA"}},
        SmallWindowCase{"ThreeByThree", 3, 3, 5, 5, {"\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9"}}),
    [](const auto& info) { return std::string(info.param.name); });

// OpenW orders the corners, so any arrangement of the same two corners gives the same rectangle,
// cells, attributes and stored record.
TEST_F(TextWindowsTest, CornersGivenTheWrongWayRoundPaintTheSameWindow) {
  SetColorW(windows, 3, 1);
  OpenW(windows, screen, SaveHandle::kNone, 7, 18, 18, 62);
  const auto rows = ScreenRows(screen);
  const WindowRecord straight = CurrentWindow(windows);

  for (const auto& corners :
       {std::array{18, 62, 7, 18}, std::array{18, 18, 7, 62}, std::array{7, 62, 18, 18}}) {
    Screen other;
    TextWindows swapped;
    SetColorW(swapped, 3, 1);
    OpenW(swapped, other, SaveHandle::kNone, corners[0], corners[1], corners[2], corners[3]);
    EXPECT_EQ(ScreenRows(other), rows);
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col)
        ASSERT_EQ(other.At(row, col).attr, screen.At(row, col).attr);
    }
    const WindowRecord& record = CurrentWindow(swapped);
    EXPECT_EQ(record.TR, straight.TR);
    EXPECT_EQ(record.LC, straight.LC);
    EXPECT_EQ(record.BR, straight.BR);
    EXPECT_EQ(record.RC, straight.RC);
  }
}

TEST_F(TextWindowsTest, RectanglesOutsideTheScreenAreClippedToIt) {
  SetBorderW(windows, 1);
  // Each coordinate is clamped to the screen: -3 and 0 become 1, 30 becomes 25 and 100 becomes 80.
  OpenW(windows, screen, SaveHandle::kNone, -3, 0, 30, 100);
  const WindowRecord& window = CurrentWindow(windows);
  EXPECT_EQ(window.TR, 1);
  EXPECT_EQ(window.LC, 1);
  EXPECT_EQ(window.BR, 25);
  EXPECT_EQ(window.RC, 80);
  EXPECT_EQ(RowText(screen, 1), "\xDA" + Repeat('\xC4', 78) + "\xBF");
  EXPECT_EQ(RowText(screen, 13), "\xB3" + Repeat(' ', 78) + "\xB3");
  EXPECT_EQ(RowText(screen, 25), "\xC0" + Repeat('\xC4', 78) + "\xD9");

  // Rows below the screen become row 25, and a window there is one row high.
  OpenW(windows, screen, SaveHandle::kNone, 26, 70, 40, 90);
  EXPECT_EQ(CurrentWindow(windows).TR, 25);
  EXPECT_EQ(CurrentWindow(windows).BR, 25);
  // The one-row window draws only its top edge over columns 70-80, leaving the first frame's
  // bottom edge in columns 1-69: the corner plus 68 edge cells.
  EXPECT_EQ(RowText(screen, 25), "\xC0" + Repeat('\xC4', 68) + "\xDA" + Repeat('\xC4', 9) + "\xBF");
}

TEST_F(TextWindowsTest, AOneRowWindowWithoutFrameIsARowOfBlanks) {
  screen.PutText(25, 1, Repeat('x', 80), 0x07);
  SetBorderW(windows, 0);
  SetColorW(windows, 14, 5);
  // Without a frame the whole row is fill, blanks in 14 on 5, 0x5E.
  OpenW(windows, screen, SaveHandle::kNone, 25, 1, 25, 80);
  EXPECT_EQ(RowText(screen, 25), Row(""));
  ExpectAttribute(25, 1, 80, 0x5E);
}

TEST_F(TextWindowsTest, AShadeBorderCoversTheWholeScreen) {
  SetCustomBorderW(windows, kShadeBorder);
  SetBorderW(windows, 4);
  SetColorW(windows, 7, 5);
  OpenW(windows, screen, SaveHandle::kNone, 1, 1, 25, 80);
  for (int row = 1; row <= kScreenRows; ++row) {
    // Every slot of the set is the shade, the fill included, so no blank cell remains inside.
    EXPECT_EQ(RowText(screen, row), Repeat(kShade, 80));
    ExpectAttribute(row, 1, 80, 0x57);
  }
}

TEST_F(TextWindowsTest, PrintingIntoAFramedWindowWithNoRoomInsideWritesNothing) {
  SetBorderW(windows, 2);
  // A double frame on rows 10-11 leaves no row inside it.
  OpenW(windows, screen, SaveHandle::kNone, 10, 10, 11, 30);
  const auto before = ScreenRows(screen);
  // PrintW writes nothing at all, not even over the frame.
  PrintW(windows, screen, "lost\n");
  EXPECT_EQ(ScreenRows(screen), before);
}

TEST_F(TextWindowsTest, ClearViewPageBlanksEverythingAndHomesTheCursor) {
  screen.PutText(12, 12, "old", 0x07);
  // 1 on 3 gives 0x31 by the attribute rule.
  SetColorW(windows, 1, 3);
  ClearViewPage(windows, screen);
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(RowText(screen, row), Row(""));
    ExpectAttribute(row, 1, 80, 0x31);
  }
  ExpectCursorAt(1, 1);
  ExpectLineOutputUntouched();
}

TEST_F(TextWindowsTest, OpenBackdropWFramesTheWholeScreenInTheGivenColours) {
  SetBorderW(windows, 0);
  // The style is set to 2 whatever it was before, and stays 2 afterwards; 15 on 1 gives 0x1F.
  OpenBackdropW(windows, screen, 15, 1);
  EXPECT_EQ(windows.borderStyle, 2);
  EXPECT_EQ(RowText(screen, 1), "\xC9" + Repeat('\xCD', 78) + "\xBB");
  for (int row = 2; row <= 24; ++row)
    EXPECT_EQ(RowText(screen, row), "\xBA" + Repeat(' ', 78) + "\xBA");
  EXPECT_EQ(RowText(screen, 25), "\xC8" + Repeat('\xCD', 78) + "\xBC");
  for (int row = 1; row <= kScreenRows; ++row) ExpectAttribute(row, 1, 80, 0x1F);
  ExpectCursorAt(1, 1);
}

// A text area of rows 1-24 without a frame, bright white on magenta, as the viewer has.
class ShowLines : public TextWindowsTest {
 protected:
  ShowLines() {
    SetBorderW(windows, 0);
    SetColorW(windows, 15, 5);
    OpenW(windows, screen, SaveHandle::kNone, 1, 1, 24, 80);
    for (int n = 1; n <= 30; ++n) lines.push_back("line " + std::to_string(n));
  }
  std::vector<std::string> lines;
};

TEST_F(ShowLines, RowsPastTheLastLineAreBlank) {
  screen.PutText(20, 1, "old text", 0x07);
  // The arguments are the characters to skip from each line, the lines, and the index of the line
  // shown on the first row.
  ShowLinesW(windows, screen, 0, lines, 24);  // "line 25" on top
  for (int row = 1; row <= 6; ++row)
    EXPECT_EQ(RowText(screen, row), Row("line " + std::to_string(24 + row)));
  // Only six lines are left from index 24, so rows 7-24 are blanked, which also wipes the old text
  // on row 20.
  for (int row = 7; row <= 24; ++row) EXPECT_EQ(RowText(screen, row), Row(""));
  for (int row = 1; row <= 24; ++row) ExpectAttribute(row, 1, 80, 0x5F);
  EXPECT_EQ(RowText(screen, 25), Row(""));  // below the window nothing changed
}

TEST_F(ShowLines, LinesAreCutAtTheAreaAndShownFromTheSkippedCharactersOn) {
  lines[0] = Repeat('a', 79) + "bc";
  lines[1] = "ab";
  SetColorW(windows, 1, 2);  // the window's own attribute counts, not the current one
  const CursorPosition shown = screen.DisplayedCursor();
  // Two characters are skipped from each line and the page starts at index 0.
  ShowLinesW(windows, screen, 2, lines, 0);
  // 81 characters less 2 skipped leave 79 (77 a's and "bc"), so column 80 is blank.
  EXPECT_EQ(RowText(screen, 1), Repeat('a', 77) + "bc" + " ");
  // "ab" less its two skipped characters is empty, so the row is all blanks.
  EXPECT_EQ(RowText(screen, 2), Row(""));
  EXPECT_EQ(RowText(screen, 3), Row("ne 3"));
  // The window's own 0x5F is used; the current attribute, 1 on 2, would be 0x21.
  ExpectAttribute(1, 1, 80, 0x5F);
  EXPECT_EQ(windows.cursorRow, 1);  // no cursor moved
  EXPECT_EQ(windows.cursorCol, 1);
  EXPECT_EQ(screen.DisplayedCursor(), shown);
}

TEST_F(TextWindowsTest, ShowLinesWKeepsInsideAFrameOnlyWhenThereIsRoom) {
  const std::vector<std::string> lines{"first", "second", "third"};
  SetBorderW(windows, 1);
  // The frame leaves an area of rows 6-7, columns 6-11, six columns wide.
  OpenW(windows, screen, SaveHandle::kNone, 5, 5, 8, 12);
  ShowLinesW(windows, screen, 0, lines, 0);
  EXPECT_EQ(RowText(screen, 5), RowAt(5, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF"));
  EXPECT_EQ(RowText(screen, 6), RowAt(5,
                                      "\xB3"
                                      "first \xB3"));
  EXPECT_EQ(RowText(screen, 7), RowAt(5, "\xB3second\xB3"));

  // Two rows high: the lines go over the frame.
  OpenW(windows, screen, SaveHandle::kNone, 15, 5, 16, 12);
  ShowLinesW(windows, screen, 0, lines, 1);
  EXPECT_EQ(RowText(screen, 15), RowAt(5, "second  "));
  EXPECT_EQ(RowText(screen, 16), RowAt(5, "third   "));
}

TEST_F(TextWindowsTest, InTheGraphicsModeWindowsAreDrawnAsGlyphs) {
  // In graphics mode each cell is drawn into the pixel buffer rather than kept as text.
  screen.SetMode(DisplayMode::kGraphics);
  SetBorderW(windows, 0);
  SetColorW(windows, 14, 1);
  OpenW(windows, screen, SaveHandle::kNone, 2, 2, 2, 3);
  PrintW(windows, screen, "\xDB");
  // Pixels are stored row by row, kGraphicsWidth per row; by the offsets used, a cell is 8 pixels
  // wide and 14 high, so cell (row, col) starts at x = (col - 1) * 8, y = (row - 1) * 14.
  auto pixel = [this](int x, int y) {
    return screen
        .Pixels()[static_cast<std::size_t>(y) * kGraphicsWidth + static_cast<std::size_t>(x)];
  };
  // The point 4 pixels right and 7 down from the cell's start: the block is drawn in the
  // foreground, 14.
  EXPECT_EQ(pixel(8 + 4, 14 + 7), 14);  // the block in cell (2, 2)
  // The window's blank cell shows its background colour, 1.
  EXPECT_EQ(pixel(16 + 4, 14 + 7), 1);  // the blank in (2, 3), blue
  EXPECT_EQ(pixel(24 + 4, 14 + 7), 0);  // outside the window
}

}  // namespace
}  // namespace keyfox
