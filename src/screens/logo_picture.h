#pragma once
// The logo picture: a Morse key on its base, drawn from fixed shape data on the graphics
// surface. The key's shapes use the colours 4, 5 and 6, which blink with the code while
// the title is spelled; everything else uses 1, 2 and 3 and stays steady.

#include <array>
#include <string_view>

#include "platform/graphics.h"
#include "platform/screen.h"

namespace keyfox {

namespace logo {

struct FillRow {
  int x;
  int y;
  int colour;
};

struct LineRow {
  int dx;
  int dy;
};

inline constexpr int kBaseColour = 1;  // the base's outlines, and the border of its fills
inline constexpr int kKeyColour = 4;   // the key's outlines, and the border of its fills

// The base: discs, knobs and terminals.
inline constexpr std::array<Ellipse, 25> kBaseEllipses{{
    {300, 250, 150, kBaseColour, 3.14, 0, .05}, {300, 235, 150, kBaseColour, 0, 6.28, .05},
    {250, 220, 8, kBaseColour, 0, 6.28, .555},  {250, 220, 15, kBaseColour, 0, 6.28, .555},
    {250, 220, 20, kBaseColour, 0, 3.14, .555}, {250, 210, 15, kBaseColour, 0, 6.28, .555},
    {250, 210, 20, kBaseColour, 0, 3.14, .555}, {200, 235, 10, kBaseColour, 0, 6.28, .2},
    {200, 220, 10, kBaseColour, 0, 6.28, .2},   {200, 220, 17, kBaseColour, 0, 6.28, .2},
    {200, 218, 17, kBaseColour, 0, 6.28, .2},   {200, 213, 12, kBaseColour, 0, 6.28, .2},
    {200, 208, 12, kBaseColour, 0, 6.28, .2},   {330, 235, 10, kBaseColour, 0, 6.28, .2},
    {330, 233, 9, kBaseColour, 0, 6.28, .2},    {330, 230, 8, kBaseColour, 0, 6.28, .2},
    {330, 227, 7, kBaseColour, 0, 6.28, .2},    {330, 224, 6, kBaseColour, 0, 6.28, .2},
    {330, 220, 10, kBaseColour, 0, 6.28, .2},   {330, 213, 12, kBaseColour, 0, 6.28, .2},
    {330, 208, 12, kBaseColour, 0, 6.28, .2},   {390, 235, 10, kBaseColour, 0, 6.28, .2},
    {390, 230, 10, kBaseColour, 0, 6.28, .2},   {390, 230, 5, kBaseColour, 0, 6.28, .2},
    {390, 225, 5, kBaseColour, 0, 6.28, .2},
}};

// The base's vertical edges: x = 450 and 150 (y 235 to 250), 190 and 210 (y 220 to
// 235), 230 and 270 (y 211 to 241).
inline constexpr std::string_view kBaseStart = "BM390,225";
inline constexpr std::array<std::string_view, 15> kBaseStrokes{
    "BR60", "BD25", "U15",  "BL300", "D15", "BR40", "BU15", "U15",
    "BR20", "D15",  "BR20", "BD6",   "U30", "BR40", "D30",
};

inline constexpr std::array<FillRow, 13> kBaseFills{{
    {300, 235, 2},
    {225, 235, 2},
    {300, 245, 3},
    {250, 235, 1},
    {250, 225, 1},
    {250, 200, 1},
    {200, 235, 3},
    {200, 230, 3},
    {200, 225, 3},
    {200, 213, 2},
    {200, 208, 2},
    {330, 208, 2},
    {330, 213, 2},
}};

// The key: its knob and its pivot, which leave the pen at (550, 242).
inline constexpr std::string_view kKeyStart = "BM500,240";
inline constexpr std::array<Ellipse, 6> kKeyEllipses{{
    {390, 220, 5, kKeyColour, 0, 6.28, .2},
    {550, 225, 30, kKeyColour, 3.14, 0, .1},
    {550, 220, 30, kKeyColour, 0, 6.28, .1},
    {550, 240, 10, kKeyColour, 0, 6.28, .2},
    {550, 240, 20, kKeyColour, 0, 6.28, .2},
    {550, 242, 20, kKeyColour, 0, 6.28, .2},
}};

// The knob's stem and the lever's end, which leave the pen at (500, 239).
inline constexpr std::array<std::string_view, 17> kKeyStrokes{
    "BL5", "BU2",  "U15",  "BR10", "D15", "BR25", "BU15", "U5",  "BL60",
    "D5",  "BD17", "BR10", "L30",  "BD2", "R30",  "BU5",  "L30",
};

// The lever, from (500, 239) to the pivot and back.
inline constexpr std::array<LineRow, 8> kKeyLines{{
    {-75, -25},
    {-235, 0},
    {0, 3},
    {235, 0},
    {75, 25},
    {0, 2},
    {-75, -25},
    {-235, 0},
}};

inline constexpr std::array<FillRow, 6> kKeyFills{{
    {300, 216, 4},
    {228, 216, 4},
    {200, 219, 4},
    {550, 220, 6},
    {550, 227, 5},
    {550, 230, 4},
}};

}  // namespace logo

// Draws the whole picture in its fixed order: the base's ellipses, edges and fills, then
// the key's ellipses, strokes, lever and fills.
void DrawLogoPicture(Screen& screen, GraphicsPen& pen);

}  // namespace keyfox
