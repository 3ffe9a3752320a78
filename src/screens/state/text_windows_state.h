#pragma once
// What the text-window component keeps between its calls: its attribute, border style,
// custom border set, cursor and the ring of the last ten windows. The state lives in the
// program state; the operations on it are in screens/text_windows.h.

#include <array>
#include <cstdint>

#include "platform/screen.h"

namespace keyfox {

inline constexpr int kWindowRingSize = 10;
inline constexpr int kBorderStyleCount = 5;
inline constexpr int kCustomBorderStyle = 4;

// Nine characters: top-left, top, top-right, left, fill, right, bottom-left, bottom,
// bottom-right.
using BorderSet = std::array<std::uint8_t, 9>;

// Where a window would keep the screen area it covers. Windows here never save it, so a
// record has no place for it.
enum class SaveHandle : std::uint16_t { kNone = 0 };

struct WindowRecord {
  // The rectangle after clipping, 1-based.
  std::int16_t RC = kScreenCols;
  std::int16_t BR = kScreenRows;
  std::int16_t LC = 1;
  std::int16_t TR = 1;
  std::uint16_t Attr = 2;    // the attribute when the window was opened
  std::uint16_t Border = 2;  // the border style when the window was opened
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

}  // namespace keyfox
