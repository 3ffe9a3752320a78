// The quit screen, cell by cell, and the function keys that stay live while it waits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "shell/base/credits.h"
#include "support/program_test.h"
#include "support/screen_text.h"

namespace keyfox {
namespace {

using testing::Overlay;
using testing::Row;
using testing::RowAt;

constexpr char kTopLeft = '\xC9', kAcross = '\xCD', kTopRight = '\xBB', kDown = '\xBA',
               kBottomLeft = '\xC8', kBottomRight = '\xBC';

std::string Frame(char left, char middle, char right, int width) {
  return left + std::string(static_cast<std::size_t>(width - 2), middle) + right;
}

std::vector<std::string> QuitScreenRows() {
  // The backdrop: a double frame round the whole screen.
  std::vector<std::string> rows(25, Frame(kDown, ' ', kDown, 80));
  rows[0] = Frame(kTopLeft, kAcross, kTopRight, 80);
  rows[24] = Frame(kBottomLeft, kAcross, kBottomRight, 80);
  // The shadow, rows 8-19 and columns 19-63, of which its right column and bottom row show.
  rows[7] = Overlay(rows[7], 19, Frame(kTopLeft, kAcross, kTopRight, 45));
  for (int row = 9; row <= 18; ++row)
    rows[row - 1] = Overlay(rows[row - 1], 63, std::string(1, kDown));
  rows[18] = Overlay(rows[18], 19, Frame(kBottomLeft, kAcross, kBottomRight, 45));
  // The dialog, rows 7-18 and columns 18-62.
  rows[6] = Overlay(rows[6], 18, Frame(kTopLeft, kAcross, kTopRight, 45));
  const std::vector<std::string> text{"      Keyfox.exe",
                                      "      Version " + std::string(testing::kVersion),
                                      std::string(kQuitCreditLines[0]),
                                      std::string(kQuitCreditLines[1]),
                                      " ",
                                      std::string(kQuitCreditLines[2]),
                                      std::string(kQuitCreditLines[3]),
                                      std::string(kQuitCreditLines[4]),
                                      "",
                                      ""};
  for (int row = 8; row <= 17; ++row) {
    std::string inside = text[static_cast<std::size_t>(row - 8)];
    inside.resize(43, ' ');
    rows[row - 1] = Overlay(rows[row - 1], 18, kDown + inside + kDown);
  }
  rows[17] = Overlay(rows[17], 18, Frame(kBottomLeft, kAcross, kBottomRight, 45));
  rows[18] = Overlay(rows[18], 30, "Press any key to quit");
  return rows;
}

class QuitScreen : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ToMainMenu();
    Run("type 8");
  }

  void ExpectColours(int row, int col, int foreground, int background) const {
    const Cell& cell = State().screen.At(row, col);
    EXPECT_EQ(cell.Foreground(), foreground) << row << "," << col;
    EXPECT_EQ(cell.Background(), background) << row << "," << col;
  }
};

TEST_F(QuitScreen, ShowsTheDialogWithItsShadowOnTheFramedBackdrop) {
  const auto expected = QuitScreenRows();
  const auto rows = Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i + 1;
}

TEST_F(QuitScreen, EachPartHasItsColours) {
  // Backdrop frame and inside: magenta on blue, blue inside.
  for (const auto& [row, col] : {std::pair{1, 1}, {1, 40}, {25, 80}, {12, 1}, {12, 80}})
    ExpectColours(row, col, 5, 1);
  ExpectColours(2, 2, 5, 1);
  ExpectColours(6, 40, 5, 1);
  // Dialog: yellow on red, frame and text.
  for (const auto& [row, col] :
       {std::pair{7, 18}, {7, 62}, {18, 18}, {18, 62}, {8, 19}, {17, 61}, {10, 25}})
    ExpectColours(row, col, 14, 4);
  // Shadow band: black on black along row 19 (columns 19-63) and column 63 (rows 8-18).
  for (const auto& [row, col] :
       {std::pair{19, 19}, {19, 29}, {19, 51}, {19, 63}, {8, 63}, {18, 63}})
    ExpectColours(row, col, 0, 0);
  ExpectColours(7, 63, 5, 1);
  ExpectColours(19, 64, 5, 1);
  ExpectColours(20, 19, 5, 1);
  // "Press any key to quit": magenta on black, columns 30-50.
  ExpectColours(19, 30, 5, 0);
  ExpectColours(19, 50, 5, 0);
  EXPECT_EQ(sim->Command("cursor"), "19 51 visible 6 8");
  EXPECT_EQ(sim->Command("palette").substr(0, 2), "0 ");
}

TEST_F(QuitScreen, AKeyGoesOnToTheClosingScreenAndTheEnd) {
  Run("type q");
  // The closing file as delivered: an empty line, then its greeting.
  EXPECT_EQ(At(1), Row(""));
  EXPECT_EQ(At(2), Row("                 Thank you for training with Keyfox 4.0"));
  EXPECT_EQ(State().screen.At(1, 1).Background(), 1);
  EXPECT_EQ(State().screen.At(1, 1).Foreground(), 15);
  EXPECT_EQ(sim->Command("type q"), "ended");
}

TEST_F(QuitScreen, F11ShowsTheTableInsteadOfQuitting) {
  Run("key F11");
  EXPECT_EQ(At(25),
            Row("     <PgDn> <PgUp> <Arrows> = Scroll     <P> = Print File    <Esc> = Exit"));
  Run("key Esc");
  EXPECT_EQ(At(4), RowAt(26, "********* TAPWELL *********"));
  EXPECT_FALSE(sim->Ended());
}

TEST_F(QuitScreen, TheMainMenuKeysStayLive) {
  for (const FunctionKey key : {FunctionKey::kF2, FunctionKey::kF3, FunctionKey::kF11}) {
    // A key without an action of its own yet is never switched on.
    EXPECT_EQ(State().traps.IsEnabled(key), KeyAction(State(), key) != nullptr) << KeyNumber(key);
  }
  EXPECT_TRUE(State().traps.IsEnabled(FunctionKey::kF11));
}

}  // namespace
}  // namespace keyfox
