#pragma once
// Small helpers every screen uses: centred lines, the saved cursor position, blanking the
// work area, and the headers of the lesson, practice and word-test screens.

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace keyfox {

// Menu items, help lines and the text of the work area start in this column.
inline constexpr int kTextColumn = 4;
// The work area's prompt row, and the row the user types on below it.
inline constexpr int kPromptRow = 12;
inline constexpr int kTypingRow = 13;
// The work area: rows 10 to 14, as far as ClearWorkArea blanks them.
inline constexpr int kFirstWorkAreaRow = 10;
inline constexpr int kLastWorkAreaRow = 14;
inline constexpr int kWorkAreaColumns = 64;

struct Keyfox;

// The helpers below draw on the program's screen alone, except SaveCursor and
// RestoreCursor, which also use the program's one saved-cursor slot.

// The column CenterText starts a text of this length at: (80 - length) / 2, halves to even.
int CenterColumn(int length);
void CenterText(Keyfox& k, int row, std::string_view text);
void SaveCursor(Keyfox& k);
void RestoreCursor(Keyfox& k);
// The low block cursor (scan lines 6 to 8) and the tall block (1 to 8).
void LowBlockCursor(Keyfox& k);
void TallBlockCursor(Keyfox& k);
void ClearWorkArea(Keyfox& k);
// The text mode in the default colours (light grey on blue, palette entry 0 showing blue),
// as the main menu and every screen reached from anywhere by a function key start.
void SetDefaultColors(Keyfox& k);
void ShowLessonHeader(Keyfox& k, int lesson);
void ShowPracticeHeader(Keyfox& k);
void ShowWordMenuHeader(Keyfox& k);
void ShowWordTestHeader(Keyfox& k, int number);
void ShowTestCharacters(Keyfox& k, std::string_view set);
// The bottom line of the selection menus: the way back and the choice to enter, with the
// low block cursor waiting after it.
void ShowMenuChoiceLine(Keyfox& k, std::string_view choice);

// The last row's way back to the main screen, with the cursor showing after it.
void ShowReturnPrompt(Keyfox& k);

// Counts the lines printed into the scrolling band and waits for a key before an unseen
// line could scroll out of it. The band shows one line fewer than it has rows, since the
// line end after the last line takes the cursor to a fresh row: 21 lines in rows 3 to 24.
class PagePauses {
 public:
  explicit PagePauses(Keyfox& k);
  // Counts a line of this many rows just printed and waits once the band is full of
  // unseen rows. True when it paused.
  bool LinePrinted(int rows = 1);
  // Waits if a line of this many rows would push an unseen row out; counts nothing. True
  // when it paused: the band is then the reader's again.
  bool MakeRoom(int rows);
  // Waits first if a line of this many rows would push an unseen line out, then counts it.
  void BeforeLine(int rows = 1);

 private:
  Keyfox& k_;
  int linesPerPage_;
  int lines_ = 0;
};

// How many rows the items take when PrintItems prints them from column 1.
int RowsTaken(std::initializer_list<std::string_view> items);

// Prints the items one after the other, so that an item that does not fit the rest of a
// row moves whole to the next one.
void PrintItems(Screen& screen, std::initializer_list<std::string_view> items);

// The cells of an area as they stood when it was taken, to put back after something
// has drawn over them (the cursor is not part of it).
class SavedCells {
 public:
  SavedCells(const Screen& screen, CellArea area);
  void Restore(Screen& screen) const;

 private:
  CellArea area_;
  std::vector<Cell> cells_;
};

// A band of rows as the output area for as long as it is in scope, also when it is left
// by a jump; the whole screen is the output area again afterwards.
class ScrollingBand {
 public:
  ScrollingBand(Screen& screen, int top, int bottom);
  ~ScrollingBand();
  ScrollingBand(const ScrollingBand&) = delete;
  ScrollingBand& operator=(const ScrollingBand&) = delete;

 private:
  Screen& screen_;
};

}  // namespace keyfox
