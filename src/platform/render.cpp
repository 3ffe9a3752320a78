/*
 * Turns a Screen into a 640x350 frame of 0xRRGGBB. In graphics mode each surface palette index
 * goes through the palette and EgaColour. In text mode each cell's font rows are drawn in its
 * attribute colours, a blinking glyph is left out while phase.blinkOn is off, and then the cursor
 * bar is painted over the cell under the displayed cursor. The vector overload allocates the frame
 * and fills it through the span overload.
 */
#include "platform/render.h"

#include <algorithm>

#include "platform/font8x14.h"

namespace keyfox {

std::uint32_t EgaColour(int value) {
  // Bits 0-2 are the 2/3 intensities of blue, green, red; bits 3-5 add 1/3 each.
  auto channel = [value](int strongBit, int weakBit) -> std::uint32_t {
    // Example: value 20 (binary 010100) gives red 0xAA from bit 2, green 0x55 from bit 4 and blue
    // 0, so 0xAA5500; value 63 gives 0xFFFFFF.
    return ((value >> strongBit) & 1) * 0xAA + ((value >> weakBit) & 1) * 0x55;
  };
  return (channel(2, 5) << 16) | (channel(1, 4) << 8) | channel(0, 3);
}

CursorRows CursorRowsFor(CursorShape shape) {
  const int start = std::clamp(shape.start, 0, 8);
  const int stop = std::clamp(shape.stop, start, 8);
  const int first = std::min(start * kGlyphHeight / 8, kGlyphHeight - 1);
  // Clamping last to at least first keeps one row covered, even for start = stop = 8.
  const int last = std::clamp((stop + 1) * kGlyphHeight / 8 - 1, first, kGlyphHeight - 1);
  return CursorRows{first, last};
}

namespace {

void RenderText(const Screen& screen, RenderPhase phase, std::span<std::uint32_t> pixels) {
  const auto& palette = screen.Palette();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& cell = screen.At(row, col);
      const std::uint32_t background = EgaColour(palette[cell.Background()]);
      const std::uint32_t foreground = EgaColour(palette[cell.Foreground()]);
      const bool showGlyph = !cell.Blink() || phase.blinkOn;
      for (int y = 0; y < kGlyphHeight; ++y) {
        // The font holds each glyph's rows one after another, and bit 7 of a row byte is the
        // leftmost pixel.
        const std::uint8_t bits = showGlyph ? kFont8x14[cell.ch * kGlyphHeight + y] : 0;
        std::uint32_t* line =
            &pixels[static_cast<std::size_t>((row - 1) * kGlyphHeight + y) * kGraphicsWidth +
                    (col - 1) * kGlyphWidth];
        for (int x = 0; x < kGlyphWidth; ++x)
          line[x] = (bits & (0x80 >> x)) ? foreground : background;
      }
    }
  }
  if (!screen.CursorVisible() || !phase.cursorOn) return;
  const CursorPosition cursor = screen.DisplayedCursor();
  const Cell& under = screen.At(cursor.row, cursor.col);
  // The cursor bar takes the foreground of the cell beneath it and spans the full cell width.
  const std::uint32_t colour = EgaColour(palette[under.Foreground()]);
  const CursorRows rows = CursorRowsFor(screen.Shape());
  for (int y = rows.first; y <= rows.last; ++y) {
    std::uint32_t* line =
        &pixels[static_cast<std::size_t>((cursor.row - 1) * kGlyphHeight + y) * kGraphicsWidth +
                (cursor.col - 1) * kGlyphWidth];
    std::fill_n(line, kGlyphWidth, colour);
  }
}

void RenderGraphics(const Screen& screen, std::span<std::uint32_t> pixels) {
  const auto& palette = screen.Palette();
  const auto& surface = screen.Pixels();
  std::transform(surface.begin(), surface.end(), pixels.begin(),
                 [&palette](std::uint8_t index) { return EgaColour(palette[index & 15]); });
}

}  // namespace

void RenderScreen(const Screen& screen, RenderPhase phase, std::span<std::uint32_t> pixels) {
  if (screen.Mode() == DisplayMode::kGraphics) {
    RenderGraphics(screen, pixels);
  } else {
    RenderText(screen, phase, pixels);
  }
}

std::vector<std::uint32_t> RenderScreen(const Screen& screen, RenderPhase phase) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight);
  RenderScreen(screen, phase, pixels);
  return pixels;
}

}  // namespace keyfox
