#pragma once
// Turns the display state into 640x350 pixels: text cells drawn with the 8x14 font, or
// the graphics surface, through the palette's EGA colours. Shared by the desktop window
// and the headless runner's image command.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/screen.h"

namespace keyfox {

// 0xRRGGBB of one of the EGA's 64 colours.
std::uint32_t EgaColour(int value);

struct RenderPhase {
  bool blinkOn = true;   // blinking foregrounds are shown
  bool cursorOn = true;  // the cursor's blink phase
};

// Fills 640x350 pixels of 0xRRGGBB.
void RenderScreen(const Screen& screen, RenderPhase phase, std::span<std::uint32_t> pixels);
std::vector<std::uint32_t> RenderScreen(const Screen& screen, RenderPhase phase = {});

// The rows of the 14-line cell (0..13) that a cursor shape of 8-line scan lines covers.
struct CursorRows {
  int first;
  int last;
};
CursorRows CursorRowsFor(CursorShape shape);

}  // namespace keyfox
