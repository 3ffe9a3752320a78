/*
 * Checks the text screen's two ways of writing against its cell grid, and the pixels it draws in
 * graphics mode. Line output (Locate, Print, PrintLine, NewLine) moves a cursor, wraps whole texts
 * onto the next row and scrolls the whole screen or a set band. Cell output (PutCell, PutText,
 * FillCells, ScrollCells*) writes at given places with its own attribute, clips to the 25 by 80
 * grid and moves no cursor. The displayed cursor can be set apart from line output until the next
 * line output brings it back.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/line_output.h"
#include "support/screen_text.h"

namespace keyfox {
namespace {

using testing::Overlay;
using testing::Row;
using testing::RowAt;
using testing::RowText;

// An attribute byte with background 5 in the high nibble and foreground 14 in the low one, as the
// graphics pixel checks below show.
constexpr std::uint8_t kYellowOnMagenta = 0x5E;

struct WrapCase {
  const char* name;
  int startCol;
  int length;
  // Each case prints `length` x's from row 5, column startCol.
  int expectedRow;  // where the text's first character lands, starting from row 5
  int expectedCol;
};

class LineOutputWrap : public ::testing::TestWithParam<WrapCase> {};

// A text that would cross column 80 starts whole on the next row, so the cell before its first
// character stays blank and row 5 stays empty.
TEST_P(LineOutputWrap, TextThatDoesNotFitStartsOnTheNextRowWhole) {
  const WrapCase& c = GetParam();
  Screen screen;
  screen.Locate(5, c.startCol);
  screen.Print(std::string(static_cast<std::size_t>(c.length), 'x'));
  EXPECT_EQ(screen.At(c.expectedRow, c.expectedCol).ch, 'x');
  if (c.expectedCol > 1) {
    EXPECT_EQ(screen.At(c.expectedRow, c.expectedCol - 1).ch, ' ');
  }
  if (c.expectedRow == 6) {
    EXPECT_EQ(RowText(screen, 5), Row(""));
  }
}

// From 71, ten characters end on column 80 and fit; from 72 they would need column 81, so they
// move to row 6. At column 1 moving gains nothing. From 40, ninety characters fit no row, yet they
// still start a fresh row.
INSTANTIATE_TEST_SUITE_P(Screen, LineOutputWrap,
                         ::testing::Values(WrapCase{"FitsExactlyToColumn80", 71, 10, 5, 71},
                                           WrapCase{"OneTooLongMovesWhole", 72, 10, 6, 1},
                                           WrapCase{"ColumnOneNeverMoves", 1, 100, 5, 1},
                                           WrapCase{"LongerThanARowFromMidRowStartsFresh", 40, 90,
                                                    6, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Screen, TextLongerThanARowContinuesOnTheFollowingRows) {
  Screen screen;
  screen.Locate(3, 1);
  // Eighty-two characters from column 1 fill row 3, put "bc" on row 4 and leave the cursor after
  // them on column 3.
  screen.Print(std::string(80, 'a') + "bc");
  EXPECT_EQ(RowText(screen, 3), std::string(80, 'a'));
  EXPECT_EQ(RowText(screen, 4), Row("bc"));
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorCol(), 3);
}

TEST(Screen, LineEndGoesToColumnOneOfTheNextRow) {
  Screen screen;
  screen.Locate(7, 30);
  screen.PrintLine("abc");
  EXPECT_EQ(screen.CursorRow(), 8);
  EXPECT_EQ(screen.CursorCol(), 1);
}

// Text ending exactly on column 80 of row 25 scrolls nothing: row 1 keeps "top".
TEST(Screen, FillingTheLastRowToColumn80DoesNotScroll) {
  Screen screen;
  screen.Locate(1, 1);
  screen.Print("top");
  screen.Locate(25, 61);
  screen.Print(std::string(20, 'z'));
  EXPECT_EQ(RowText(screen, 1), Row("top"));
  EXPECT_EQ(RowText(screen, 25), RowAt(61, std::string(20, 'z')));
}

// A full row followed by a line end moves down one row, not two.
TEST(Screen, ExactlyFullRowFollowedByLineEndAdvancesOneRow) {
  Screen screen;
  screen.Locate(4, 1);
  screen.PrintLine(std::string(80, '-'));
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_EQ(screen.CursorCol(), 1);
}

// Every row moves up one, row 1's text is lost and row 25 comes back blank.
TEST(Screen, LineEndOnRow25ScrollsTheWholeScreen) {
  Screen screen;
  screen.Locate(1, 1);
  screen.Print("first");
  screen.Locate(2, 1);
  screen.Print("second");
  screen.Locate(25, 1);
  screen.PrintLine("last");
  EXPECT_EQ(RowText(screen, 1), Row("second"));
  EXPECT_EQ(RowText(screen, 24), Row("last"));
  EXPECT_EQ(RowText(screen, 25), Row(""));
}

class ScrollingRegion : public ::testing::Test {
 protected:
  // Row N holds "row N" for every row. The band is then set to rows 5 to 24.
  void SetUp() override {
    for (int row = 1; row <= kScreenRows; ++row) {
      screen.Locate(row, 1);
      screen.Print("row " + std::to_string(row));
    }
    screen.SetScrollRegion(5, 24);
  }
  Screen screen;
};

// "new" overwrites the first three characters of "row 24" before the band moves up, giving "new
// 24" on row 23. Rows 4 and 25, outside the band, stay put, and the cursor stays on the band's
// last row.
TEST_F(ScrollingRegion, LineEndOnItsLastRowMovesOnlyTheBandUp) {
  screen.Locate(24, 1);
  screen.PrintLine("new");
  EXPECT_EQ(RowText(screen, 4), Row("row 4"));
  EXPECT_EQ(RowText(screen, 5), Row("row 6"));
  EXPECT_EQ(RowText(screen, 23), Row("new 24"));  // printing overwrites, it does not blank
  EXPECT_EQ(RowText(screen, 24), Row(""));
  EXPECT_EQ(RowText(screen, 25), Row("row 25"));
  EXPECT_EQ(screen.CursorRow(), 24);
}

// Only the band is blanked, and the cursor goes to the band's first row, 5, not to row 1.
TEST_F(ScrollingRegion, ClearingClearsOnlyTheBand) {
  screen.Cls();
  EXPECT_EQ(RowText(screen, 4), Row("row 4"));
  EXPECT_EQ(RowText(screen, 5), Row(""));
  EXPECT_EQ(RowText(screen, 24), Row(""));
  EXPECT_EQ(RowText(screen, 25), Row("row 25"));
  EXPECT_EQ(screen.CursorRow(), 5);
}

TEST_F(ScrollingRegion, LeavingItMakesTheWholeScreenTheOutputAreaAgain) {
  screen.ClearScrollRegion();
  screen.Locate(25, 1);
  screen.PrintLine("x");
  EXPECT_EQ(RowText(screen, 1), Row("row 2"));
}

// The blanks take the background set by Color, here 1, down to the last cell.
TEST(Screen, ClearingUsesTheCurrentBackgroundAndHomesTheCursor) {
  Screen screen;
  screen.Color(7, 1);
  screen.Locate(10, 10);
  screen.Cls();
  EXPECT_EQ(screen.At(25, 80).Background(), 1);
  EXPECT_EQ(screen.At(1, 1).ch, ' ');
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorCol(), 1);
}

// Foreground 30 is stored as 30 - 16 = 14 with the blink bit set.
TEST(Screen, ForegroundsFrom16BlinkTheSameColour) {
  Screen screen;
  screen.Color(30, 4);
  screen.Locate(1, 1);
  screen.Print("b");
  const Cell cell = screen.At(1, 1);
  EXPECT_EQ(cell.Foreground(), 14);
  EXPECT_EQ(cell.Background(), 4);
  EXPECT_TRUE(cell.Blink());
}

// Setting the current mode again leaves the cells; changing it blanks them.
TEST(Screen, SwitchingModesClearsButTheSameModeKeepsTheScreen) {
  Screen screen;
  screen.Locate(3, 3);
  screen.Print("keep");
  screen.SetMode(DisplayMode::kText);
  EXPECT_EQ(RowText(screen, 3), RowAt(3, "keep"));
  screen.SetMode(DisplayMode::kGraphics);
  EXPECT_EQ(RowText(screen, 3), Row(""));
}

// The cell keeps character 0xDB. Row 2 covers pixel rows 14 to 27 and column 1 covers x 0 to 7,
// all at palette index 14. The pixel at x 8 belongs to the next cell and stays 0.
TEST(Screen, GraphicsModeTextIsKeptAsCellsAndDrawnAsGlyphs) {
  Screen screen;
  screen.SetMode(DisplayMode::kGraphics);
  screen.Color(14, 0);
  screen.Locate(2, 1);
  screen.Print("\xDB");  // the full block
  EXPECT_EQ(screen.At(2, 1).ch, 0xDB);
  const auto& pixels = screen.Pixels();
  for (int y = 14; y < 28; ++y) {
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(pixels[static_cast<std::size_t>(y) * kGraphicsWidth + x], 14);
  }
  EXPECT_EQ(pixels[static_cast<std::size_t>(14) * kGraphicsWidth + 8], 0);
}

// SetPalette changes one entry, and ResetPalette brings back the default entry 0, which is 0.
TEST(Screen, PaletteDefaultsToTheEgaColoursAndResets) {
  Screen screen;
  EXPECT_EQ(screen.Palette(), kDefaultPalette);
  screen.SetPalette(0, 1);
  EXPECT_EQ(screen.Palette()[0], 1);
  screen.ResetPalette();
  EXPECT_EQ(screen.Palette()[0], 0);
}

// --- cell output ---

// Line output stands at (5, 10) in light cyan on red; each case then writes cells.
class CellOutput : public testing::LineOutputTest {
 protected:
  CellOutput() : LineOutputTest(5, 10) {}
  // Cell output moves no cursor, the one displayed included.
  void ExpectLineOutputUntouched() const {
    // Besides the base class's check of line output, the displayed cursor must still be at (5,
    // 10).
    LineOutputTest::ExpectLineOutputUntouched();
    EXPECT_EQ(screen.DisplayedCursor(), (CursorPosition{5, 10}));
  }
};

TEST_F(CellOutput, WritesCellsWithTheirOwnAttributeAndLeavesTheLineOutputAlone) {
  screen.PutCell(1, 80, Cell{'A', kYellowOnMagenta});
  screen.PutText(2, 3, "abc", 0x1F);
  screen.FillCells(CellArea{3, 1, 4, 2}, Cell{'#', 0x70});
  // Over rows 2 to 4, scrolling up then down loses row 2's "abc" and brings the "##" rows back to
  // rows 3 and 4, so row 3 ends as "##" with attribute 0x70.
  screen.ScrollCellsUp(CellArea{2, 1, 4, 80}, 1, 0x07);
  screen.ScrollCellsDown(CellArea{2, 1, 4, 80}, 1, 0x07);
  ExpectLineOutputUntouched();
  EXPECT_EQ(RowText(screen, 1), RowAt(80, "A"));
  EXPECT_EQ(screen.At(1, 80).attr, kYellowOnMagenta);
  EXPECT_EQ(RowText(screen, 3), Row("##"));
  EXPECT_EQ(screen.At(3, 2).attr, 0x70);

  // Line output goes on where it stood, in its own colours.
  screen.Print("x");
  EXPECT_EQ(screen.At(5, 10).ch, 'x');
  EXPECT_EQ(screen.At(5, 10).attr, MakeAttribute(11, 4));
}

TEST_F(CellOutput, CellsOutsideTheScreenAreLeftOut) {
  // Columns 78 to 80 take "123", and the rest is dropped.
  screen.PutText(7, 78, "12345", 0x1F);
  // Columns -1 and 0 drop "ab", so "cd" lands on columns 1 and 2.
  screen.PutText(8, -1, "abcd", 0x1F);
  screen.PutCell(0, 1, Cell{'!', 0x1F});
  screen.PutCell(26, 1, Cell{'!', 0x1F});
  screen.PutCell(1, 81, Cell{'!', 0x1F});
  // The fill is cut to rows 24 and 25, columns 79 and 80.
  screen.FillCells(CellArea{24, 79, 30, 90}, Cell{'+', 0x1F});
  EXPECT_EQ(RowText(screen, 7), RowAt(78, "123"));
  EXPECT_EQ(RowText(screen, 8), Row("cd"));
  EXPECT_EQ(RowText(screen, 1), Row(""));
  EXPECT_EQ(RowText(screen, 24), RowAt(79, "++"));
  EXPECT_EQ(RowText(screen, 25), RowAt(79, "++"));
  ExpectLineOutputUntouched();
}

// One scroll of the area by `lines` rows, up or down, and rows 2 to 6 as expected afterwards.
struct ScrollCase {
  const char* name;
  bool up;
  int lines;
  // Rows 2..6 afterwards. Before, row N held six digits N; the area is rows 3-5,
  // columns 3-5.
  const char* expected[5];
};

class CellScrolling : public ::testing::TestWithParam<ScrollCase> {};

// Scrolling up by one copies row 4's "444" into columns 3 to 5 of row 3, giving "334443". The
// freed row is the area's last row when scrolling up and its first row when scrolling down.
TEST_P(CellScrolling, MovesOnlyTheAreaAndBlanksTheRowsThatComeFree) {
  const ScrollCase& c = GetParam();
  Screen screen;
  for (int row = 2; row <= 6; ++row)
    screen.PutText(row, 1, std::string(6, static_cast<char>('0' + row)), 0x07);
  const CellArea area{3, 3, 5, 5};
  if (c.up) {
    screen.ScrollCellsUp(area, c.lines, kYellowOnMagenta);
  } else {
    screen.ScrollCellsDown(area, c.lines, kYellowOnMagenta);
  }
  for (int row = 2; row <= 6; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(RowText(screen, row), Row(c.expected[row - 2]));
  }
  if (c.lines > 0) {
    // The freed cells take the given attribute; those beside the area keep theirs.
    const int freedRow = c.up ? 5 : 3;
    EXPECT_EQ(screen.At(freedRow, 4).attr, kYellowOnMagenta);
    EXPECT_EQ(screen.At(freedRow, 6).attr, 0x07);
  }
}

// Scrolling by the area's height or more blanks the whole area, and scrolling by zero leaves it as
// it was.
INSTANTIATE_TEST_SUITE_P(
    Screen, CellScrolling,
    ::testing::Values(
        ScrollCase{"UpByOne", true, 1, {"222222", "334443", "445554", "55   5", "666666"}},
        ScrollCase{"UpByTwo", true, 2, {"222222", "335553", "44   4", "55   5", "666666"}},
        ScrollCase{"DownByOne", false, 1, {"222222", "33   3", "443334", "554445", "666666"}},
        ScrollCase{
            "UpByTheHeightBlanksAll", true, 3, {"222222", "33   3", "44   4", "55   5", "666666"}},
        ScrollCase{"DownByMoreThanTheHeight",
                   false,
                   9,
                   {"222222", "33   3", "44   4", "55   5", "666666"}},
        ScrollCase{"ByNothingChangesNothing",
                   true,
                   0,
                   {"222222", "333333", "444444", "555555", "666666"}}),
    [](const auto& info) { return std::string(info.param.name); });

// PlaceCursor moves only the displayed cursor. Print, NewLine, Locate and Cls each put it back at
// the line output's place.
TEST(Screen, TheDisplayedCursorCanBePlacedWithoutMovingTheLineOutput) {
  Screen screen;
  screen.Locate(12, 40);
  screen.PlaceCursor(3, 7);
  EXPECT_EQ(screen.DisplayedCursor(), (CursorPosition{3, 7}));
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(screen.CursorCol(), 40);

  // Line output takes the displayed cursor along again.
  screen.Print("ab");
  EXPECT_EQ(screen.DisplayedCursor(), (CursorPosition{12, 42}));
  screen.PlaceCursor(1, 1);
  screen.NewLine();
  EXPECT_EQ(screen.DisplayedCursor(), (CursorPosition{13, 1}));
  screen.PlaceCursor(1, 1);
  screen.Locate(20, 5);
  EXPECT_EQ(screen.DisplayedCursor(), (CursorPosition{20, 5}));
  screen.PlaceCursor(1, 1);
  screen.Cls();
  EXPECT_EQ(screen.DisplayedCursor(), (CursorPosition{1, 1}));

  // A cursor placed off the screen stays on its edge.
  screen.PlaceCursor(26, 81);
  EXPECT_EQ(screen.DisplayedCursor(), (CursorPosition{25, 80}));
  screen.PlaceCursor(0, -3);
  EXPECT_EQ(screen.DisplayedCursor(), (CursorPosition{1, 1}));
}

// Ten characters from column 71 end on column 80. The displayed cursor stays on column 80 and does
// not pass to the next row.
TEST(Screen, FilledRowLeavesTheDisplayedCursorOnColumn80) {
  Screen screen;
  screen.Locate(4, 71);
  screen.Print(std::string(10, 'z'));
  EXPECT_EQ(screen.DisplayedCursor(), (CursorPosition{4, 80}));
}

// The palette index of a pixel of the graphics surface.
int PixelAt(const Screen& screen, int x, int y) {
  // Pixels are stored row by row, kGraphicsWidth per row, and each holds a palette index, not a
  // colour.
  return screen
      .Pixels()[static_cast<std::size_t>(y) * kGraphicsWidth + static_cast<std::size_t>(x)];
}

TEST(Screen, GraphicsModeCellsAreDrawnInTheirAttributesColours) {
  Screen screen;
  screen.SetMode(DisplayMode::kGraphics);
  // Row 3, column 2: pixels x 8-15, y 28-41. The full block is all foreground, the
  // blank all background.
  screen.PutText(3, 2, "\xDB ", kYellowOnMagenta);
  for (int y = 28; y < 42; ++y) {
    for (int x = 8; x < 16; ++x) ASSERT_EQ(PixelAt(screen, x, y), 14) << x << "," << y;
    for (int x = 16; x < 24; ++x) ASSERT_EQ(PixelAt(screen, x, y), 5) << x << "," << y;
  }
  EXPECT_EQ(PixelAt(screen, 7, 28), 0);   // the cell before stays as it was
  EXPECT_EQ(PixelAt(screen, 8, 27), 0);   // so does the row above
  EXPECT_EQ(PixelAt(screen, 24, 28), 0);  // and the cell after
  EXPECT_EQ(screen.At(3, 2).ch, 0xDB);

  screen.FillCells(CellArea{5, 1, 5, 1}, Cell{' ', 0x30});  // blank on cyan
  // Row 5 spans y 56 to 69. Its first and last pixel rows in column 1 show background 3.
  EXPECT_EQ(PixelAt(screen, 0, 4 * 14), 3);
  EXPECT_EQ(PixelAt(screen, 7, 5 * 14 - 1), 3);
}

TEST(Screen, GraphicsModeCellScrollingMovesThePixelsWithTheCells) {
  Screen screen;
  screen.SetMode(DisplayMode::kGraphics);
  // Foreground 12 on background 0.
  screen.PutText(2, 1, "\xDB", 0x0C);                   // light red block on black
  screen.ScrollCellsUp(CellArea{1, 1, 2, 2}, 1, 0x20);  // the freed row blank on green
  EXPECT_EQ(screen.At(1, 1).ch, 0xDB);
  // The block moved up into row 1, at pixel rows 0 to 13.
  EXPECT_EQ(PixelAt(screen, 3, 5), 12);           // the block now in row 1
  EXPECT_EQ(PixelAt(screen, 3, 14 + 5), 2);       // row 2 is green blank
  // x 19 lies in column 3, outside the area, so it keeps index 0.
  EXPECT_EQ(PixelAt(screen, 3 + 16, 14 + 5), 0);  // column 3 was outside the area
}

}  // namespace
}  // namespace keyfox
