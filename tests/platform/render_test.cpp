// The rendered text screen shows the cursor where the display has it, which need not be
// where line output stands.

#include "platform/render.h"

#include <gtest/gtest.h>

#include "platform/font8x14.h"

namespace keyfox {
namespace {

std::uint32_t PixelAt(const std::vector<std::uint32_t>& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y) * kGraphicsWidth + static_cast<std::size_t>(x)];
}

// The colour of the bottom pixel row of a cell, where the default cursor shape lies.
std::uint32_t CursorLineOf(const std::vector<std::uint32_t>& pixels, int row, int col) {
  return PixelAt(pixels, (col - 1) * kGlyphWidth + 3, row * kGlyphHeight - 1);
}

TEST(Render, TheCursorIsDrawnAtTheDisplayedPosition) {
  Screen screen;
  screen.Color(7, 1);
  screen.Cls();
  screen.Locate(10, 10);
  screen.PlaceCursor(3, 4);
  screen.SetCursorVisible(true);
  const std::uint32_t blue = EgaColour(kDefaultPalette[1]);
  const std::uint32_t grey = EgaColour(kDefaultPalette[7]);

  const auto shown = RenderScreen(screen, RenderPhase{true, true});
  EXPECT_EQ(CursorLineOf(shown, 3, 4), grey);
  EXPECT_EQ(CursorLineOf(shown, 10, 10), blue) << "no cursor where the line output stands";

  const auto blinkedOff = RenderScreen(screen, RenderPhase{true, false});
  EXPECT_EQ(CursorLineOf(blinkedOff, 3, 4), blue);

  screen.SetCursorVisible(false);
  EXPECT_EQ(CursorLineOf(RenderScreen(screen), 3, 4), blue);
}

}  // namespace
}  // namespace keyfox
