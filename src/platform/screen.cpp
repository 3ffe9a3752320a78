#include "platform/screen.h"

#include <algorithm>

#include "platform/font8x14.h"

namespace keyfox {

Screen::Screen()
    : cells_(kScreenRows * kScreenCols), pixels_(kGraphicsWidth * kGraphicsHeight, 0) {}

void Screen::Locate(int row, int col) {
  row_ = std::clamp(row, 1, kScreenRows);
  col_ = std::clamp(col, 1, kScreenCols);
  Touch();
}

void Screen::Color(int foreground) { foreground_ = std::clamp(foreground, 0, 31); }

void Screen::Color(int foreground, int background) {
  Color(foreground);
  background_ = std::clamp(background, 0, 7);
}

void Screen::Print(std::string_view text) {
  if (text.empty()) return;
  const int room = kScreenCols - col_ + 1;
  if (col_ != 1 && static_cast<int>(text.size()) > room) NewLine();
  for (const char ch : text) PutChar(static_cast<std::uint8_t>(ch));
  Touch();
}

void Screen::PutChar(std::uint8_t ch) {
  if (col_ > kScreenCols) NewLine();
  cells_[Index(row_, col_)] = Cell{ch, MakeAttribute(foreground_, background_)};
  if (mode_ == DisplayMode::kGraphics) DrawGlyph(row_, col_, ch, foreground_ & 15);
  ++col_;
}

void Screen::NewLine() {
  col_ = 1;
  if (row_ == bottom_) {
    ScrollBandUp();
  } else if (row_ < kScreenRows) {
    ++row_;
  }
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
  ClearRows(top_, bottom_);
  row_ = top_;
  col_ = 1;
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
  std::fill(cells_.begin(), cells_.end(), Cell{});
  std::fill(pixels_.begin(), pixels_.end(), 0);
  palette_ = kDefaultPalette;
  row_ = 1;
  col_ = 1;
  Touch();
}

void Screen::ResetPalette() {
  palette_ = kDefaultPalette;
  Touch();
}

void Screen::SetPalette(int entry, int value) {
  if (entry < 0 || entry > 15) return;
  palette_[entry] = static_cast<std::uint8_t>(std::clamp(value, 0, 63));
  Touch();
}

void Screen::SetPixel(int x, int y, int colour) {
  if (!OnSurface(x, y)) return;
  auto& pixel = pixels_[PixelIndex(x, y)];
  const auto value = static_cast<std::uint8_t>(colour & 15);
  if (pixel == value) return;
  pixel = value;
  Touch();
}

void Screen::DrawGlyph(int row, int col, std::uint8_t ch, int foreground) {
  // Graphics-mode text paints the whole cell: glyph pixels in the foreground, the rest
  // in colour 0, the screen's background.
  const int x0 = (col - 1) * kGlyphWidth;
  const int y0 = (row - 1) * kGlyphHeight;
  for (int y = 0; y < kGlyphHeight; ++y) {
    const std::uint8_t bits = kFont8x14[ch * kGlyphHeight + y];
    auto* line = &pixels_[static_cast<std::size_t>(y0 + y) * kGraphicsWidth + x0];
    for (int x = 0; x < kGlyphWidth; ++x) {
      line[x] = (bits & (0x80 >> x)) ? static_cast<std::uint8_t>(foreground) : 0;
    }
  }
}

}  // namespace keyfox
