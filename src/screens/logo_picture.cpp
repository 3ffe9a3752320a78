/*
 * Draws the Morse key picture in two passes, base then key. Each pass runs its ellipses, pen
 * strokes and fills in a fixed order, and each fill is bounded by that pass's outline colour.
 */
#include "screens/logo_picture.h"

#include <span>

namespace keyfox {

namespace {

void DrawEllipses(Screen& screen, GraphicsPen& pen, std::span<const Ellipse> ellipses) {
  for (const Ellipse& ellipse : ellipses) DrawEllipse(screen, pen, ellipse);
}

void DrawEachStroke(Screen& screen, GraphicsPen& pen, std::span<const std::string_view> strokes) {
  for (const std::string_view stroke : strokes) DrawStrokes(screen, pen, stroke);
}

void Fill(Screen& screen, GraphicsPen& pen, std::span<const logo::FillRow> rows, int border) {
  for (const logo::FillRow& row : rows) FillArea(screen, pen, row.x, row.y, row.colour, border);
}

}  // namespace

void DrawLogoPicture(Screen& screen, GraphicsPen& pen) {
  using namespace logo;
  DrawEllipses(screen, pen, kBaseEllipses);
  // The base's strokes are pen-relative moves, so they need this absolute start.
  DrawStrokes(screen, pen, kBaseStart);
  DrawEachStroke(screen, pen, kBaseStrokes);  // in the ellipses' colour, the pen's current one
  Fill(screen, pen, kBaseFills, kBaseColour);

  DrawStrokes(screen, pen, kKeyStart);
  DrawEllipses(screen, pen, kKeyEllipses);
  // These strokes start where the key's ellipses leave the pen, and the lever lines then start
  // where the strokes end, so this order must stay.
  DrawEachStroke(screen, pen, kKeyStrokes);
  for (const LineRow& line : kKeyLines) DrawRelativeLine(screen, pen, line.dx, line.dy, kKeyColour);
  // The fills come last so that they find every outline closed.
  Fill(screen, pen, kKeyFills, kKeyColour);
}

}  // namespace keyfox
