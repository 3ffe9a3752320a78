#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.h"

namespace keyfox {
namespace {

using testing::Row;
using testing::RowAt;
using testing::RowText;

struct WrapCase {
  const char* name;
  int startCol;
  int length;
  int expectedRow;  // where the text's first character lands, starting from row 5
  int expectedCol;
};

class LineOutputWrap : public ::testing::TestWithParam<WrapCase> {};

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

INSTANTIATE_TEST_SUITE_P(
    Screen, LineOutputWrap,
    ::testing::Values(WrapCase{"FitsExactlyToColumn80", 71, 10, 5, 71},
                      WrapCase{"OneTooLongMovesWhole", 72, 10, 6, 1},
                      WrapCase{"ColumnOneNeverMoves", 1, 100, 5, 1},
                      WrapCase{"LongerThanARowFromMidRowStartsFresh", 40, 90, 6, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Screen, TextLongerThanARowContinuesOnTheFollowingRows) {
  Screen screen;
  screen.Locate(3, 1);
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

TEST(Screen, FillingTheLastRowToColumn80DoesNotScroll) {
  Screen screen;
  screen.Locate(1, 1);
  screen.Print("top");
  screen.Locate(25, 61);
  screen.Print(std::string(20, 'z'));
  EXPECT_EQ(RowText(screen, 1), Row("top"));
  EXPECT_EQ(RowText(screen, 25), RowAt(61, std::string(20, 'z')));
}

TEST(Screen, ExactlyFullRowFollowedByLineEndAdvancesOneRow) {
  Screen screen;
  screen.Locate(4, 1);
  screen.PrintLine(std::string(80, '-'));
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_EQ(screen.CursorCol(), 1);
}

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
  void SetUp() override {
    for (int row = 1; row <= kScreenRows; ++row) {
      screen.Locate(row, 1);
      screen.Print("row " + std::to_string(row));
    }
    screen.SetScrollRegion(5, 24);
  }
  Screen screen;
};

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

TEST(Screen, SwitchingModesClearsButTheSameModeKeepsTheScreen) {
  Screen screen;
  screen.Locate(3, 3);
  screen.Print("keep");
  screen.SetMode(DisplayMode::kText);
  EXPECT_EQ(RowText(screen, 3), RowAt(3, "keep"));
  screen.SetMode(DisplayMode::kGraphics);
  EXPECT_EQ(RowText(screen, 3), Row(""));
}

TEST(Screen, GraphicsModeTextIsKeptAsCellsAndDrawnAsGlyphs) {
  Screen screen;
  screen.SetMode(DisplayMode::kGraphics);
  screen.Color(14, 0);
  screen.Locate(2, 1);
  screen.Print("\xDB");  // the full block
  EXPECT_EQ(screen.At(2, 1).ch, 0xDB);
  const auto& pixels = screen.Pixels();
  for (int y = 14; y < 28; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixels[static_cast<std::size_t>(y) * kGraphicsWidth + x], 14);
  }
  EXPECT_EQ(pixels[static_cast<std::size_t>(14) * kGraphicsWidth + 8], 0);
}

TEST(Screen, PaletteDefaultsToTheEgaColoursAndResets) {
  Screen screen;
  EXPECT_EQ(screen.Palette(), kDefaultPalette);
  screen.SetPalette(0, 1);
  EXPECT_EQ(screen.Palette()[0], 1);
  screen.ResetPalette();
  EXPECT_EQ(screen.Palette()[0], 0);
}

}  // namespace
}  // namespace keyfox
