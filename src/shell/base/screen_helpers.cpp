/*
 * Draws the shared pieces of the screens through the program's Screen: centred text, cursor
 * shapes, the blank work area, headers and prompts. SaveCursor and RestoreCursor share the single
 * savedRow/savedCol slot in Keyfox. SavedCells takes a snapshot of an area and puts it back.
 * PagePauses counts lines printed into a scroll band and waits for a key before unseen lines would
 * scroll out. ScrollingBand keeps a scroll region set for its lifetime.
 */
#include "shell/base/screen_helpers.h"

#include <algorithm>
#include <string>

#include "platform/number_format.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"

namespace keyfox {
namespace {

constexpr std::string_view kReturnPrompt = "PRESS ANY KEY TO RETURN TO THE MAIN SCREEN";
constexpr int kReturnPromptColumn = 19;

}  // namespace

int CenterColumn(int length) {
  // Half-even rounding picks the side by parity: on 80 columns a length of 27 gives 26.5, which
  // rounds to 26, and a length of 25 gives 27.5, which rounds to 28.
  return static_cast<int>(RoundHalfEven((kScreenCols - length) / 2.0));
}

void CenterText(Keyfox& k, int row, std::string_view text) {
  k.screen.Locate(row, CenterColumn(static_cast<int>(text.size())));
  k.screen.Print(text);
}

// A second save overwrites the first, since the slot holds one position and saves do not nest.
void SaveCursor(Keyfox& k) {
  k.savedRow = k.screen.CursorRow();
  k.savedCol = k.screen.CursorCol();
}

void RestoreCursor(Keyfox& k) { k.screen.Locate(k.savedRow, k.savedCol); }

void LowBlockCursor(Keyfox& k) {
  k.screen.SetCursorVisible(true);
  k.screen.SetCursorShape(6, 8);
}

void TallBlockCursor(Keyfox& k) {
  k.screen.SetCursorVisible(true);
  k.screen.SetCursorShape(1, 8);
}

void ClearWorkArea(Keyfox& k) {
  for (int row = kFirstWorkAreaRow; row <= kLastWorkAreaRow; ++row) {
    k.screen.Locate(row, 1);
    k.screen.Print(std::string(kWorkAreaColumns, ' '));
  }
}

void SetDefaultColors(Keyfox& k) {
  k.screen.SetMode(DisplayMode::kText);
  k.screen.Color(7, 1);
  k.screen.ResetPalette();
  k.screen.SetPalette(0, 1);
}

// Cells are stored row by row, left to right; Restore walks area_ in the same order, so the vector
// and the area stay paired.
SavedCells::SavedCells(const Screen& screen, CellArea area) : area_(area) {
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int col = area.left; col <= area.right; ++col) cells_.push_back(screen.At(row, col));
  }
}

void SavedCells::Restore(Screen& screen) const {
  auto cell = cells_.begin();
  for (int row = area_.top; row <= area_.bottom; ++row) {
    for (int col = area_.left; col <= area_.right; ++col) screen.PutCell(row, col, *cell++);
  }
}

void ShowLessonHeader(Keyfox& k, int lesson) {
  k.screen.Cls();
  k.screen.Locate(2, 20);
  k.screen.Print("************** LESSON #");
  k.screen.Print(PaddedNumber(lesson));
  k.screen.PrintLine("***************");
}

void ShowPracticeHeader(Keyfox& k) {
  k.screen.Cls();
  CenterText(k, 2, "************** PRACTICE ***************");
}

void ShowWordMenuHeader(Keyfox& k) {
  k.screen.Cls();
  CenterText(k, 1, "************ WORD TEST *************");
  k.screen.NewLine();
}

void ShowWordTestHeader(Keyfox& k, int number) {
  k.screen.Cls();
  k.screen.Locate(1, 20);
  k.screen.Print("************ WORD TEST #");
  k.screen.Print(PaddedNumber(number));
  k.screen.PrintLine("************");
}

void ShowTestCharacters(Keyfox& k, std::string_view set) {
  k.screen.Locate(9, kTextColumn);
  // Row 9 is blanked first so that a shorter set leaves none of the previous set's characters
  // behind.
  k.screen.Print(std::string(52, ' '));
  k.screen.Locate(7, kTextColumn);
  k.screen.PrintLine("TEST CHARACTERS ARE:");
  k.screen.Locate(9, kTextColumn);
  k.screen.PrintLine(set);
  ClearWorkArea(k);
}

void ShowMenuChoiceLine(Keyfox& k, std::string_view choice) {
  k.screen.Locate(23, kTextColumn);
  LowBlockCursor(k);
  k.screen.Print("MAIN SCREEN F12");
  k.screen.Print(std::string(26, ' '));
  k.screen.Print(choice);
}

void ShowReturnPrompt(Keyfox& k) {
  k.screen.Locate(25, kReturnPromptColumn);
  k.screen.SetCursorVisible(true);
  k.screen.Print(kReturnPrompt);
}

PagePauses::PagePauses(Keyfox& k)
    : k_(k), linesPerPage_(std::max(1, k.screen.ScrollBottom() - k.screen.ScrollTop())) {}

bool PagePauses::LinePrinted(int rows) {
  lines_ += rows;
  if (lines_ < linesPerPage_) return false;
  lines_ = 0;
  WaitForKey(k_);
  return true;
}

bool PagePauses::MakeRoom(int rows) {
  // Nothing waits when no row has been counted since the last pause, even when rows exceeds the
  // page.
  if (lines_ == 0 || lines_ + rows <= linesPerPage_) return false;
  lines_ = 0;
  WaitForKey(k_);
  return true;
}

void PagePauses::BeforeLine(int rows) {
  MakeRoom(rows);
  lines_ += rows;
}

void PrintItems(Screen& screen, std::initializer_list<std::string_view> items) {
  for (const auto item : items) screen.Print(item);
}

int RowsTaken(std::initializer_list<std::string_view> items) {
  // Printed on a screen of its own, so that the wrap rule is the screen's.
  Screen scratch;
  PrintItems(scratch, items);
  return scratch.CursorRow();
}

ScrollingBand::ScrollingBand(Screen& screen, int top, int bottom) : screen_(screen) {
  screen_.SetScrollRegion(top, bottom);
}

// Also runs while a Jump unwinds through the scope, so the full-screen output area comes back
// either way.
ScrollingBand::~ScrollingBand() { screen_.ClearScrollRegion(); }

}  // namespace keyfox
