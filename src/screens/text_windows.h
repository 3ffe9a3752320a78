#pragma once
// Text windows: framed rectangles drawn straight into the screen's cells, with text
// written into them. The component keeps its own attribute, border style, cursor and a
// ring of the last ten windows opened; it never moves the line output's position or
// changes its colours, so both can be mixed on one screen.
//
// Windows do not save what they cover: opening one paints over the screen, closing one
// only drops its record.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace keyfox {

inline constexpr int kWindowRingSize = 10;
inline constexpr int kBorderStyleCount = 5;
inline constexpr int kCustomBorderStyle = 4;

// Nine characters: top-left, top, top-right, left, fill, right, bottom-left, bottom,
// bottom-right.
using BorderSet = std::array<std::uint8_t, 9>;

// Where a window would keep the screen area it covers. Windows here never save it.
enum class SaveHandle : std::uint16_t { kNone = 0 };

struct WindowRecord {
  // The rectangle after clipping, 1-based.
  std::int16_t RC = kScreenCols;
  std::int16_t BR = kScreenRows;
  std::int16_t LC = 1;
  std::int16_t TR = 1;
  SaveHandle saveHandle = SaveHandle::kNone;
  std::uint16_t Attr = 2;    // the attribute when the window was opened
  std::uint16_t Border = 2;  // the border style when the window was opened
  std::uint16_t Page = 0;
  std::uint16_t planeMask = 15;  // used only by graphics modes
  std::uint8_t lcAsPassed = 1;   // the left column and top row as given, before clipping
  std::uint8_t trAsPassed = 1;
};

struct TextWindows {
  std::uint8_t attribute = 2;  // green on black
  int borderStyle = 2;
  BorderSet customBorder{'*', '*', '*', '*', ' ', '*', '*', '*', '*'};
  // The component's own cursor; it may stand one row below a text area or one column
  // right of it, and the displayed cursor is then kept on the screen's edge.
  int cursorRow = 1;
  int cursorCol = 1;
  std::array<WindowRecord, kWindowRingSize> ring{};
  int current = 0;  // the ring index of the window opened last and not yet closed
};

// The current window's record.
inline const WindowRecord& CurrentWindow(const TextWindows& windows) {
  return windows.ring[static_cast<std::size_t>(windows.current)];
}

// The nine characters of a border style (0 none, 1 single, 2 double, 3 double across and
// single down, 4 custom).
BorderSet BorderSetOf(const TextWindows& windows, int style);

// Foreground 0-31 (16-31 blink), background 0-7.
void SetColorW(TextWindows& windows, int foreground, int background);
// Style 0-4; any other value is ignored.
void SetBorderW(TextWindows& windows, int style);
// Exactly nine characters become border set 4; a text of another length is ignored.
void SetCustomBorderW(TextWindows& windows, std::string_view nine);

// Blanks the whole screen in the current attribute; the cursor goes to (1, 1).
void ClearViewPage(TextWindows& windows, Screen& screen);

// Clips the rectangle to the screen (exchanging sides given the wrong way round), records
// it as the current window and paints its frame and fill in the current attribute and
// border style. An eleventh window overwrites the oldest record.
void OpenW(TextWindows& windows, Screen& screen, SaveHandle save, int TR, int LC, int BR, int RC);
// Makes the window opened before the current one current again; the screen stays.
void CloseLastW(TextWindows& windows);

// Writes the text into the current window's text area at the component cursor in the
// current attribute, wrapping at the area's right edge and scrolling it. A final carriage
// return or line feed ends the line (see the .cpp for exactly how).
void PrintW(TextWindows& windows, Screen& screen, std::string_view text);
// The same with the whole screen as the area, from the given cell in the given attribute.
void PrintAtW(TextWindows& windows, Screen& screen, std::string_view text, std::uint8_t attr, int row, int col);

// Fills each row of the current window's text area with one line, lines[first] on the top
// row, each shown from its character `skip` on and cut at the area's width, in the
// window's own attribute. Rows without a line are blank. The cursor stays.
void ShowLinesW(TextWindows& windows, Screen& screen, int skip, std::span<const std::string> lines, int first);

// A double frame round the whole screen, blank inside, in the given colours.
void OpenBackdropW(TextWindows& windows, Screen& screen, int foreground, int background);

}  // namespace keyfox
