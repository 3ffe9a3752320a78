/*
 * Emulates the PC display as 80x25 cells plus a 640x350 surface of palette indexes that mirrors
 * them in graphics mode. Line output (Locate, Print, NewLine, Cls) moves row_ and col_, wraps and
 * scrolls within the band top_..bottom_, and makes the displayed cursor follow. Cell output writes
 * through StoreCell without moving either. In graphics mode each cell stored is also drawn by
 * DrawGlyph, and scrolling copies pixels along with cells; calls that change what is shown bump
 * version_ through Touch.
 */
#include "platform/screen.h"

#include <algorithm>

#include "platform/font8x14.h"

namespace keyfox {
namespace {

// The part of the area that lies on the screen; empty (top > bottom or left > right)
// when none does.
CellArea OnScreen(CellArea area) {
  // Example: {0, -3, 30, 90} clips to {1, 1, 25, 80}; an area wholly off screen ends up with top >
  // bottom or left > right.
  return CellArea{std::max(area.top, 1), std::max(area.left, 1), std::min(area.bottom, kScreenRows),
                  std::min(area.right, kScreenCols)};
}

bool IsEmpty(const CellArea& area) { return area.top > area.bottom || area.left > area.right; }

}  // namespace

Screen::Screen()
    : cells_(kScreenRows * kScreenCols), pixels_(kGraphicsWidth * kGraphicsHeight, 0) {}

void Screen::Locate(int row, int col) {
  // Coordinates are clamped rather than rejected, so Locate(0, 99) lands on row 1, column 80.
  row_ = std::clamp(row, 1, kScreenRows);
  col_ = std::clamp(col, 1, kScreenCols);
  FollowLineOutput();
  Touch();
}

// Foregrounds 16..31 become blinking through MakeAttribute; the attribute gives the background
// three bits, hence 0..7 below.
void Screen::Color(int foreground) { foreground_ = std::clamp(foreground, 0, 31); }

void Screen::Color(int foreground, int background) {
  Color(foreground);
  background_ = std::clamp(background, 0, 7);
}

void Screen::Print(std::string_view text) {
  if (text.empty()) return;
  // Example: at column 75 there is room for 6 characters, so a 7-character text starts on the next
  // row, while at column 1 a long text just wraps inside PutChar.
  const int room = kScreenCols - col_ + 1;
  if (col_ != 1 && static_cast<int>(text.size()) > room) NewLine();
  for (const char ch : text) PutChar(static_cast<std::uint8_t>(ch));
  FollowLineOutput();
  Touch();
}

void Screen::PutChar(std::uint8_t ch) {
  // The wrap is deferred: a character written at column 80 leaves col_ at 81, and only the next
  // character moves to a new row, so text that exactly fills a row does not scroll.
  if (col_ > kScreenCols) NewLine();
  cells_[Index(row_, col_)] = Cell{ch, MakeAttribute(foreground_, background_)};
  // Graphics-mode line output paints the rest of the cell in colour 0, the screen's
  // background.
  if (mode_ == DisplayMode::kGraphics) DrawGlyph(row_, col_, ch, foreground_ & 15, 0);
  ++col_;
}

void Screen::NewLine() {
  col_ = 1;
  // Only the band's bottom row scrolls; a row below the band advances until row 25, where further
  // new lines stay on that row.
  if (row_ == bottom_) {
    ScrollBandUp();
  } else if (row_ < kScreenRows) {
    ++row_;
  }
  FollowLineOutput();
  Touch();
}

void Screen::ScrollBandUp() {
  for (int row = top_; row < bottom_; ++row) {
    std::copy_n(cells_.begin() + Index(row + 1, 1), kScreenCols, cells_.begin() + Index(row, 1));
  }
  if (mode_ == DisplayMode::kGraphics) {
    const auto rowBytes = static_cast<std::ptrdiff_t>(kGraphicsWidth) * kGlyphHeight;
    const auto first = pixels_.begin() + (top_ - 1) * rowBytes;
    const auto last = pixels_.begin() + bottom_ * rowBytes;
    std::copy(first + rowBytes, last, first);
  }
  ClearRows(bottom_, bottom_);
}

void Screen::ClearRows(int first, int last) {
  const Cell blank{' ', MakeAttribute(foreground_, background_)};
  std::fill(cells_.begin() + Index(first, 1), cells_.begin() + Index(last, kScreenCols) + 1, blank);
  if (mode_ == DisplayMode::kGraphics) {
    const auto rowBytes = static_cast<std::ptrdiff_t>(kGraphicsWidth) * kGlyphHeight;
    std::fill(pixels_.begin() + (first - 1) * rowBytes, pixels_.begin() + last * rowBytes,
              static_cast<std::uint8_t>(background_));
  }
}

void Screen::Cls() {
  // Only the band is cleared, and the cursor goes to its top row, which need not be row 1.
  ClearRows(top_, bottom_);
  row_ = top_;
  col_ = 1;
  FollowLineOutput();
  Touch();
}

void Screen::SetScrollRegion(int top, int bottom) {
  top_ = std::clamp(top, 1, kScreenRows);
  bottom_ = std::clamp(bottom, top_, kScreenRows);
}

void Screen::ClearScrollRegion() {
  top_ = 1;
  bottom_ = kScreenRows;
}

void Screen::SetCursorShape(int start, int stop) {
  shape_ = CursorShape{start, stop};
  Touch();
}

void Screen::SetMode(DisplayMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  ClearScrollRegion();
  // The cells become spaces in attribute 0x07, the Cell defaults, not the current colours.
  std::fill(cells_.begin(), cells_.end(), Cell{});
  std::fill(pixels_.begin(), pixels_.end(), 0);
  palette_ = kDefaultPalette;
  row_ = 1;
  col_ = 1;
  FollowLineOutput();
  Touch();
}

void Screen::ResetPalette() {
  palette_ = kDefaultPalette;
  Touch();
}

void Screen::SetPalette(int entry, int value) {
  // An entry outside 0..15 is ignored, and the value is clamped to the 64 colours.
  if (entry < 0 || entry > 15) return;
  palette_[entry] = static_cast<std::uint8_t>(std::clamp(value, 0, 63));
  Touch();
}

void Screen::SetPixel(int x, int y, int colour) {
  if (!OnSurface(x, y)) return;
  auto& pixel = pixels_[PixelIndex(x, y)];
  const auto value = static_cast<std::uint8_t>(colour & 15);
  // An unchanged pixel returns before Touch, so version_ only grows on a real change.
  if (pixel == value) return;
  pixel = value;
  Touch();
}

void Screen::PlaceCursor(int row, int col) {
  shown_ = CursorPosition{std::clamp(row, 1, kScreenRows), std::clamp(col, 1, kScreenCols)};
  Touch();
}

// There is no bounds check and no Touch here: each caller checks or clips the position and touches
// afterwards.
void Screen::StoreCell(int row, int col, Cell cell) {
  cells_[Index(row, col)] = cell;
  if (mode_ == DisplayMode::kGraphics)
    DrawGlyph(row, col, cell.ch, cell.Foreground(), cell.Background());
}

void Screen::PutCell(int row, int col, Cell cell) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  StoreCell(row, col, cell);
  Touch();
}

void Screen::PutText(int row, int col, std::string_view text, std::uint8_t attr) {
  if (row < 1 || row > kScreenRows) return;
  for (const char ch : text) {
    // Columns before 1 are skipped but still counted, so text placed at column -2 shows from its
    // fourth character at column 1.
    if (col > kScreenCols) break;
    if (col >= 1) StoreCell(row, col, Cell{static_cast<std::uint8_t>(ch), attr});
    ++col;
  }
  Touch();
}

void Screen::FillCells(CellArea area, Cell cell) {
  area = OnScreen(area);
  if (IsEmpty(area)) return;
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int col = area.left; col <= area.right; ++col) StoreCell(row, col, cell);
  }
  Touch();
}

void Screen::CopyRowSpan(int fromRow, int toRow, int left, int right) {
  std::copy(cells_.begin() + Index(fromRow, left), cells_.begin() + Index(fromRow, right) + 1,
            cells_.begin() + Index(toRow, left));
  if (mode_ != DisplayMode::kGraphics) return;
  const auto x0 = static_cast<std::size_t>(left - 1) * kGlyphWidth;
  const auto width = static_cast<std::size_t>(right - left + 1) * kGlyphWidth;
  for (int y = 0; y < kGlyphHeight; ++y) {
    const auto from =
        static_cast<std::size_t>((fromRow - 1) * kGlyphHeight + y) * kGraphicsWidth + x0;
    const auto to = static_cast<std::size_t>((toRow - 1) * kGlyphHeight + y) * kGraphicsWidth + x0;
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(from), width,
                pixels_.begin() + static_cast<std::ptrdiff_t>(to));
  }
}

void Screen::ScrollCellsUp(CellArea area, int lines, std::uint8_t attr) {
  area = OnScreen(area);
  if (IsEmpty(area) || lines <= 0) return;
  // Example: rows 5..10 scrolled up by 2 keep 4 rows, with 5..8 taking 7..10 and rows 9..10
  // blanked; 8 lines keep none and blank all six.
  const int kept = std::max(area.bottom - area.top + 1 - lines, 0);
  // Ascending order reads each source row before it is overwritten.
  for (int row = area.top; row < area.top + kept; ++row)
    CopyRowSpan(row + lines, row, area.left, area.right);
  FillCells(CellArea{area.top + kept, area.left, area.bottom, area.right}, Cell{' ', attr});
  Touch();
}

void Screen::ScrollCellsDown(CellArea area, int lines, std::uint8_t attr) {
  area = OnScreen(area);
  if (IsEmpty(area) || lines <= 0) return;
  // Mirror of scrolling up: rows 5..10 moved down by 2 copy 8..5 into 10..7 in descending order,
  // and rows 5..6 are blanked.
  const int kept = std::max(area.bottom - area.top + 1 - lines, 0);
  for (int row = area.bottom; row > area.bottom - kept; --row)
    CopyRowSpan(row - lines, row, area.left, area.right);
  FillCells(CellArea{area.top, area.left, area.bottom - kept, area.right}, Cell{' ', attr});
  Touch();
}

void Screen::DrawGlyph(int row, int col, std::uint8_t ch, int foreground, int background) {
  // Graphics-mode text paints the whole cell: glyph pixels in the foreground, the rest
  // in the background.
  const int x0 = (col - 1) * kGlyphWidth;
  const int y0 = (row - 1) * kGlyphHeight;
  for (int y = 0; y < kGlyphHeight; ++y) {
    const std::uint8_t bits = kFont8x14[ch * kGlyphHeight + y];
    auto* line = &pixels_[static_cast<std::size_t>(y0 + y) * kGraphicsWidth + x0];
    for (int x = 0; x < kGlyphWidth; ++x) {
      line[x] = static_cast<std::uint8_t>((bits & (0x80 >> x)) ? foreground : background);
    }
  }
}

}  // namespace keyfox
