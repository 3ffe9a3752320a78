#pragma once
// Text windows: framed rectangles drawn straight into the screen's cells, with text
// written into them. The component keeps its own attribute, border style, cursor and a
// ring of the last ten windows opened; it never moves the line output's position or
// changes its colours, so both can be mixed on one screen.
//
// Windows do not save what they cover: opening one paints over the screen, closing one
// only drops its record.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "screens/state/text_windows_state.h"

namespace keyfox {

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
void PrintAtW(TextWindows& windows, Screen& screen, std::string_view text, std::uint8_t attr,
              int row, int col);

// Fills each row of the current window's text area with one line, lines[first] on the top
// row, each shown from its character `skip` on and cut at the area's width, in the
// window's own attribute. Rows without a line are blank. The cursor stays.
void ShowLinesW(TextWindows& windows, Screen& screen, int skip, std::span<const std::string> lines,
                int first);

// A frame round the whole screen (double unless another border style is given), blank
// inside, in the given colours.
void OpenBackdropW(TextWindows& windows, Screen& screen, int foreground, int background,
                   int borderStyle = 2);

// The same operations on the program's own windows and screen, as the screens call them.
struct Keyfox;
void SetColorW(Keyfox& k, int foreground, int background);
void SetBorderW(Keyfox& k, int style);
void SetCustomBorderW(Keyfox& k, std::string_view nine);
void ClearViewPage(Keyfox& k);
void OpenW(Keyfox& k, SaveHandle save, int TR, int LC, int BR, int RC);
void CloseLastW(Keyfox& k);
void PrintW(Keyfox& k, std::string_view text);
void PrintAtW(Keyfox& k, std::string_view text, std::uint8_t attr, int row, int col);
void ShowLinesW(Keyfox& k, int skip, std::span<const std::string> lines, int first);
void OpenBackdropW(Keyfox& k, int foreground, int background, int borderStyle = 2);
// The double-framed dialog of rows 7-18, columns 18-62, in the given colours, with a black
// shadow one cell right and below. The border style stays double afterwards.
void OpenShadowedDialogW(Keyfox& k, int foreground, int background);

}  // namespace keyfox
