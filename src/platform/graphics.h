#pragma once
// Drawing on the 640x350 16-colour graphics surface: outline ellipses and arcs, pen
// strokes, relative lines, flood fill bounded by a border colour, and capture of a
// rectangle with its exclusive-or restore.
//
// The operations share a pen: the current point and the colour that strokes draw in.
// Each operation leaves the pen where the picture data that follows expects it:
//   - a stroke moves it; an ellipse leaves it at the centre; a fill at its start point;
//     a line at its end;
//   - each ellipse and each line sets the current colour to its own; the stroke command
//     C sets it too; fills and captures leave it alone.

#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace keyfox {

struct GraphicsPen {
  // A fresh graphics screen puts the pen in its middle, drawing in white.
  int x = kGraphicsWidth / 2;
  int y = kGraphicsHeight / 2;
  int colour = 15;
};

inline constexpr double kFullTurn_rad = 2 * std::numbers::pi;

// The outline of an ellipse centred on (x, y) with horizontal radius `radius` and
// vertical radius radius * aspect, or the part of it from `start_rad` counter-clockwise
// (as seen on the screen, 0 pointing right) to `end_rad`. An end below the start runs
// through 0: (3.14, 0) is the lower half. A difference of a full turn or more draws the
// whole ellipse. Angles are those of the ellipse's own parameter: the point at angle t is
// (x + radius * cos t, y - radius * aspect * sin t).
struct Ellipse {
  int x = 0;
  int y = 0;
  double radius = 0;
  int colour = 15;
  double start_rad = 0;
  double end_rad = kFullTurn_rad;
  double aspect = 1;
};

void DrawEllipse(Screen& screen, GraphicsPen& pen, const Ellipse& ellipse);

// Runs a text of stroke commands, such as "BM390,225", "C2D3" or "BR60":
//   U n, D n, L n, R n   move the pen up, down, left or right by n pixels (1 when the
//                        number is left out), drawing a line in the current colour;
//   M x,y                move the pen to the point (x, y) drawing a line; when x has a
//                        sign (M+10,-5) both numbers are relative to the pen;
//   B                    makes the next move blind: the pen moves without drawing;
//   C n                  sets the current colour to n.
// Blanks and semicolons between commands are ignored. A text that is not made of these
// commands is a fault of the program's own data and throws RunTimeError.
void DrawStrokes(Screen& screen, GraphicsPen& pen, std::string_view commands);

// A line in the colour from the pen to the pen plus (dx, dy), both ends included.
void DrawRelativeLine(Screen& screen, GraphicsPen& pen, int dx, int dy, int colour);

// Paints the area around (x, y) that is bounded by pixels of the border colour (joined
// across the four sides of a pixel) in the fill colour. A start on a border pixel or
// off the surface paints nothing.
void FillArea(Screen& screen, GraphicsPen& pen, int x, int y, int colour, int border);
// The same, starting at the pen plus (dx, dy).
void FillFromPen(Screen& screen, GraphicsPen& pen, int dx, int dy, int colour, int border);

// A copy of a rectangle of the surface: every pixel's colour number, all four planes.
struct CapturedArea {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row-major palette indexes

  int At(int column, int row) const {
    return pixels[static_cast<std::size_t>(row) * width + column];
  }
};

// Copies the rectangle with corners (x1, y1) and (x2, y2), both included. Pixels off the
// surface are copied as colour 0.
CapturedArea CaptureArea(const Screen& screen, int x1, int y1, int x2, int y2);

// Writes the area back with its top left corner at (x, y), combining each pixel's colour
// number with the one on the screen by exclusive or: written back onto an unchanged copy
// of itself it turns the whole rectangle to colour 0.
void RestoreXor(Screen& screen, int x, int y, const CapturedArea& area);

}  // namespace keyfox
