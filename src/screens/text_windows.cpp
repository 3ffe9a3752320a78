#include "screens/text_windows.h"

#include <algorithm>
#include <utility>

#include "shell/base/keyfox.h"

namespace keyfox {
namespace {

constexpr std::array<BorderSet, kCustomBorderStyle> kFixedBorderSets{{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // none
    {0xDA, 0xC4, 0xBF, 0xB3, 0x20, 0xB3, 0xC0, 0xC4, 0xD9},  // single line
    {0xC9, 0xCD, 0xBB, 0xBA, 0x20, 0xBA, 0xC8, 0xCD, 0xBC},  // double line
    {0xD5, 0xCD, 0xB8, 0xB3, 0x20, 0xB3, 0xD4, 0xCD, 0xBE},  // double across, single down
}};

// Positions in a border set of the three characters of a frame's top, middle and bottom rows.
constexpr int kTopRow = 0;
constexpr int kMiddleRow = 3;
constexpr int kBottomRow = 6;

constexpr CellArea kPageViewport{1, 1, kScreenRows, kScreenCols};

// Limits a rectangle to the screen, exchanging sides that were given the wrong way round.
CellArea Clip(int top, int left, int bottom, int right) {
  top = std::clamp(top, 1, kScreenRows);
  bottom = std::clamp(bottom, 1, kScreenRows);
  if (bottom < top) std::swap(top, bottom);
  left = std::clamp(left, 1, kScreenCols);
  right = std::clamp(right, 1, kScreenCols);
  if (right < left) std::swap(left, right);
  return CellArea{top, left, bottom, right};
}

int Height(const CellArea& area) { return area.bottom - area.top + 1; }
int Width(const CellArea& area) { return area.right - area.left + 1; }
bool IsEmpty(const CellArea& area) { return Height(area) < 1 || Width(area) < 1; }

CellArea BoundsOf(const WindowRecord& window) {
  return CellArea{window.TR, window.LC, window.BR, window.RC};
}
CellArea Inside(const CellArea& area) {
  return CellArea{area.top + 1, area.left + 1, area.bottom - 1, area.right - 1};
}

// Where PrintW writes: inside the frame whenever the window has one (for a window of
// fewer than three rows or columns that leaves no room at all).
CellArea PrintArea(const WindowRecord& window) {
  const CellArea bounds = BoundsOf(window);
  return window.Border != 0 ? Inside(bounds) : bounds;
}

// Where ShowLinesW writes: inside the frame when there is room inside it.
CellArea ShowArea(const WindowRecord& window) {
  const CellArea bounds = BoundsOf(window);
  const bool roomInside = Height(bounds) >= 3 && Width(bounds) >= 3;
  return window.Border != 0 && roomInside ? Inside(bounds) : bounds;
}

// One row of a frame from three characters of the border set: the left one, the middle
// one repeated and the right one; a row one cell wide shows only the left one.
std::string FrameRow(const BorderSet& set, int first, int width) {
  std::string row(static_cast<std::size_t>(width),
                  static_cast<char>(set[static_cast<std::size_t>(first + 1)]));
  row.front() = static_cast<char>(set[static_cast<std::size_t>(first)]);
  if (width >= 2) row.back() = static_cast<char>(set[static_cast<std::size_t>(first + 2)]);
  return row;
}

void PaintWindow(Screen& screen, const CellArea& area, const BorderSet& set, std::uint8_t attr) {
  const int width = Width(area);
  for (int row = area.top; row <= area.bottom; ++row) {
    const int first = row == area.top ? kTopRow : row == area.bottom ? kBottomRow : kMiddleRow;
    screen.PutText(row, area.left, FrameRow(set, first, width), attr);
  }
}

void SetCursor(TextWindows& windows, Screen& screen, int row, int col) {
  windows.cursorRow = row;
  windows.cursorCol = col;
  screen.PlaceCursor(row, col);
}

// Writes the text into the area from the cell (row, col), wrapping at the right edge and
// scrolling the area when the text runs past its bottom row, and leaves the component
// cursor after it.
void WriteText(TextWindows& windows, Screen& screen, const CellArea& area, std::uint8_t attr,
               int row, int col, std::string_view text) {
  if (IsEmpty(area)) return;
  // A start outside the area moves into it; one below it finds the area full, so the
  // text's first piece scrolls it.
  if (row < area.top) row = area.top;
  if (col < area.left) col = area.left;
  if (col > area.right) {
    col = area.left;
    ++row;
  }
  if (row > area.bottom) row = area.bottom + 1;

  char lineEnd = 0;
  if (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
    lineEnd = text.back();
    text.remove_suffix(1);
  }

  // The row below the area stands for "full": writing there scrolls the area first.
  auto makeRoom = [&] {
    if (row <= area.bottom) return;
    screen.ScrollCellsUp(area, 1, attr);
    row = area.bottom;
  };
  while (!text.empty()) {
    if (col > area.right) {
      col = area.left;
      ++row;
    }
    makeRoom();
    const auto piece = text.substr(0, static_cast<std::size_t>(area.right - col + 1));
    screen.PutText(row, col, piece, attr);
    col += static_cast<int>(piece.size());
    text.remove_prefix(piece.size());
  }

  if (lineEnd != 0) {
    // An empty line in a full area takes a fresh bottom row as any text would.
    makeRoom();
    screen.FillCells(CellArea{row, col, row, area.right}, Cell{' ', attr});
    col = area.left;
    if (row < area.bottom) {
      ++row;
    } else if (lineEnd == '\n') {
      row = area.bottom + 1;  // the next text scrolls before it is written
    } else {
      screen.ScrollCellsUp(area, 1, attr);
    }
  }
  SetCursor(windows, screen, row, col);
}

}  // namespace

BorderSet BorderSetOf(const TextWindows& windows, int style) {
  if (style == kCustomBorderStyle) return windows.customBorder;
  return kFixedBorderSets[static_cast<std::size_t>(std::clamp(style, 0, kCustomBorderStyle - 1))];
}

void SetColorW(TextWindows& windows, int foreground, int background) {
  windows.attribute = MakeAttribute(foreground, background);
}

void SetBorderW(TextWindows& windows, int style) {
  // Callers pass 0-4 only; anything else must not select a table outside the five.
  if (style < 0 || style >= kBorderStyleCount) return;
  windows.borderStyle = style;
}

void SetCustomBorderW(TextWindows& windows, std::string_view nine) {
  if (nine.size() != windows.customBorder.size()) return;
  std::copy(nine.begin(), nine.end(), windows.customBorder.begin());
}

void ClearViewPage(TextWindows& windows, Screen& screen) {
  screen.FillCells(kPageViewport, Cell{' ', windows.attribute});
  SetCursor(windows, screen, 1, 1);
}

void OpenW(TextWindows& windows, Screen& screen, SaveHandle /*always kNone*/, int TR, int LC,
           int BR, int RC) {
  const CellArea area = Clip(TR, LC, BR, RC);
  windows.current = (windows.current + 1) % kWindowRingSize;
  windows.ring[static_cast<std::size_t>(windows.current)] = WindowRecord{
      .RC = static_cast<std::int16_t>(area.right),
      .BR = static_cast<std::int16_t>(area.bottom),
      .LC = static_cast<std::int16_t>(area.left),
      .TR = static_cast<std::int16_t>(area.top),
      .Attr = windows.attribute,
      .Border = static_cast<std::uint16_t>(windows.borderStyle),
  };
  PaintWindow(screen, area, BorderSetOf(windows, windows.borderStyle), windows.attribute);
}

void CloseLastW(TextWindows& windows) {
  windows.current = (windows.current + kWindowRingSize - 1) % kWindowRingSize;
}

void PrintW(TextWindows& windows, Screen& screen, std::string_view text) {
  WriteText(windows, screen, PrintArea(CurrentWindow(windows)), windows.attribute,
            windows.cursorRow, windows.cursorCol, text);
}

void PrintAtW(TextWindows& windows, Screen& screen, std::string_view text, std::uint8_t attr,
              int row, int col) {
  WriteText(windows, screen, kPageViewport, attr, row, col, text);
}

void ShowLinesW(TextWindows& windows, Screen& screen, int skip, std::span<const std::string> lines,
                int first) {
  const WindowRecord& window = CurrentWindow(windows);
  const CellArea area = ShowArea(window);
  if (IsEmpty(area)) return;
  const auto attr = static_cast<std::uint8_t>(window.Attr);
  const auto width = static_cast<std::size_t>(Width(area));
  const auto skipped = static_cast<std::size_t>(std::max(skip, 0));
  for (int row = area.top; row <= area.bottom; ++row) {
    std::string shown(width, ' ');
    const long index = static_cast<long>(first) + (row - area.top);
    if (index >= 0 && static_cast<std::size_t>(index) < lines.size()) {
      const std::string& line = lines[static_cast<std::size_t>(index)];
      if (skipped < line.size()) {
        const std::string_view rest = std::string_view(line).substr(skipped, width);
        std::copy(rest.begin(), rest.end(), shown.begin());
      }
    }
    screen.PutText(row, area.left, shown, attr);
  }
}

void OpenBackdropW(TextWindows& windows, Screen& screen, int foreground, int background,
                   int borderStyle) {
  SetBorderW(windows, borderStyle);
  ClearViewPage(windows, screen);
  SetColorW(windows, foreground, background);
  OpenW(windows, screen, SaveHandle::kNone, 1, 1, kScreenRows, kScreenCols);
}

void SetColorW(Keyfox& k, int foreground, int background) {
  SetColorW(k.windows, foreground, background);
}
void SetBorderW(Keyfox& k, int style) { SetBorderW(k.windows, style); }
void SetCustomBorderW(Keyfox& k, std::string_view nine) { SetCustomBorderW(k.windows, nine); }
void ClearViewPage(Keyfox& k) { ClearViewPage(k.windows, k.screen); }
void OpenW(Keyfox& k, SaveHandle save, int TR, int LC, int BR, int RC) {
  OpenW(k.windows, k.screen, save, TR, LC, BR, RC);
}
void CloseLastW(Keyfox& k) { CloseLastW(k.windows); }
void PrintW(Keyfox& k, std::string_view text) { PrintW(k.windows, k.screen, text); }
void PrintAtW(Keyfox& k, std::string_view text, std::uint8_t attr, int row, int col) {
  PrintAtW(k.windows, k.screen, text, attr, row, col);
}
void ShowLinesW(Keyfox& k, int skip, std::span<const std::string> lines, int first) {
  ShowLinesW(k.windows, k.screen, skip, lines, first);
}
void OpenBackdropW(Keyfox& k, int foreground, int background, int borderStyle) {
  OpenBackdropW(k.windows, k.screen, foreground, background, borderStyle);
}

void OpenShadowedDialogW(Keyfox& k, int foreground, int background) {
  // The shadow is drawn with whatever border style is current, and shows as a black band.
  SetColorW(k, 0, 0);
  OpenW(k, SaveHandle::kNone, 8, 19, 19, 63);
  SetBorderW(k, 2);
  SetColorW(k, foreground, background);
  OpenW(k, SaveHandle::kNone, 7, 18, 18, 62);
}

}  // namespace keyfox
