#pragma once
// The large solid letters of the logo's title. Each letter is drawn the same way: a blind
// move of the pen to the letter's start point, its outline traced as one closed path
// (strokes in colour 2, slanted edges as relative lines, curves as ellipse arcs), then a
// fill in colour 2 bounded by colour 2, started just inside the outline.
//
// A letter with a hole (A, P) reaches the hole along a cut: the path runs into the hole,
// around it and back out the same way, so that the outline stays one path and the fill
// still reaches the whole letter.

#include <cstddef>
#include <numbers>
#include <span>
#include <string_view>

#include "platform/graphics.h"
#include "platform/screen.h"

namespace keyfox {

namespace logo {

inline constexpr std::string_view kTitle = "TAPWELL";
inline constexpr int kLetterColour = 2;

// The rectangle that holds every letter of the title and no part of the picture, corners
// included; the title is captured from it and erased by writing the capture back.
inline constexpr int kCaptureLeft = 18;
inline constexpr int kCaptureTop = 48;
inline constexpr int kCaptureRight = 615;
inline constexpr int kCaptureBottom = 177;

// One piece of a letter's outline.
struct OutlineStep {
  enum class Kind { kStrokes, kLine, kArc };
  Kind kind = Kind::kStrokes;
  std::string_view strokes;  // kStrokes: stroke commands, such as "C2D3"
  int dx = 0;                // kLine: to the pen plus (dx, dy)
  int dy = 0;
  // kArc: centred on the letter's start point plus (dx, dy); radius, angles and aspect as
  // for Ellipse. The pen is left at the centre.
  double radius = 0;
  double start_rad = 0;
  double end_rad = 0;
  double aspect = 1;
};

constexpr OutlineStep S(std::string_view strokes) { return {OutlineStep::Kind::kStrokes, strokes}; }
constexpr OutlineStep Line(int dx, int dy) { return {OutlineStep::Kind::kLine, {}, dx, dy}; }
constexpr OutlineStep Arc(int dx, int dy, double radius, double start_rad, double end_rad,
                          double aspect) {
  return {OutlineStep::Kind::kArc, {}, dx, dy, radius, start_rad, end_rad, aspect};
}

struct LetterShape {
  char letter;
  int x;  // the start point, where the outline begins and ends
  int y;
  std::span<const OutlineStep> outline;
  int fillDx;  // the fill starts at the pen plus (fillDx, fillDy), the pen back at the start
  int fillDy;
};

inline constexpr double kUp_rad = std::numbers::pi / 2;
inline constexpr double kDown_rad = 3 * std::numbers::pi / 2;

// Every letter stands 56 pixels high; its stems are 4 pixels wide and its bars 3, with
// 3-pixel jogs at their ends. All outlines run clockwise from their start point.

// T: the bar, its right jog, down the stem's right side, the foot, up its left side, the
// left jog.
inline constexpr OutlineStep kLetterT[] = {
    S("C2R50"), S("C2D6"), S("C2L3"), S("C2U3"),  S("C2L20"), S("C2D50"), S("C2R3"), S("C2D3"),
    S("C2L10"), S("C2U3"), S("C2R3"), S("C2U50"), S("C2L20"), S("C2D3"),  S("C2L3"), S("C2U6"),
};

// A: from the top left of its flat apex down the right leg to its foot, along the
// crossbar's underside to a cut up into the triangle between the legs, around it and
// back, then the left leg's foot and up its outer side.
inline constexpr OutlineStep kLetterA[] = {
    S("C2R10"), Line(17, 53),   S("C2R3"),     S("C2D3"),  S("C2L11"),
    S("C2U3"),  S("C2R3"),      Line(-4, -13), S("C2L13"), S("C2U4"),
    S("C2R12"), Line(-12, -30), Line(-12, 30), S("C2R12"), S("C2D4"),  // the hole
    S("C2L13"), Line(-4, 13),   S("C2R3"),     S("C2D3"),  S("C2L11"),
    S("C2U3"),  S("C2R3"),      Line(17, -53),
};

// P: the top of the bowl, its round outside, the bowl's underside back to the stem, the
// foot, up the stem's left side, a cut into the bowl's hole, around it and back.
inline constexpr OutlineStep kLetterP[] = {
    S("C2R30"),
    Arc(30, 15, 18, kDown_rad, kUp_rad, 15.0 / 18),
    S("BM+0,+15"),
    S("C2L23"),
    S("C2D23"),
    S("C2R3"),
    S("C2D3"),
    S("C2L10"),
    S("C2U3"),
    S("C2R3"),
    S("C2U50"),
    S("C2R4"),
    S("C2D24"),
    S("C2R23"),
    Arc(30, 15, 14, kDown_rad, kUp_rad, 12.0 / 14),
    S("BM+0,-12"),
    S("C2L23"),  // the hole
    S("C2L4"),
    S("C2L3"),
    S("C2U3"),
};

// W: down the inside of the first stroke, up to the middle peak, down and up the second
// V, then back along the outsides of the four strokes.
inline constexpr OutlineStep kLetterW[] = {
    S("C2R5"),     Line(11, 44), Line(11, -44),  S("C2R5"), Line(11, 44),
    Line(11, -44), S("C2R5"),    Line(-14, 56),  S("C2L5"), Line(-11, -42),
    Line(-10, 42), S("C2L5"),    Line(-14, -56),
};

// E: the letter the others follow.
inline constexpr OutlineStep kLetterE[] = {
    S("C2D3"), S("C2R3"),  S("C2D50"), S("C2L3"),  S("C2D3"), S("C2R50"), S("C2U6"), S("C2L3"),
    S("C2D3"), S("C2L40"), S("C2U23"), S("C2R40"), S("C2D3"), S("C2R3"),  S("C2U9"), S("C2L3"),
    S("C2D3"), S("C2L40"), S("C2U24"), S("C2R40"), S("C2D3"), S("C2R3"),  S("C2U6"), S("C2L50"),
};

// L: the top of the stem with its jogs on both sides, the stem and the foot.
inline constexpr OutlineStep kLetterL[] = {
    S("C2D3"), S("C2R3"), S("C2D50"), S("C2L3"),  S("C2D3"), S("C2R50"), S("C2U6"),
    S("C2L3"), S("C2D3"), S("C2L40"), S("C2U50"), S("C2R3"), S("C2U3"),  S("C2L10"),
};

// The title's letters, first to last, at their places.
inline constexpr int kLetterTop = 88;
inline constexpr LetterShape kTitleLetters[] = {
    {'T', 86, kLetterTop, kLetterT, 1, 1},  {'A', 174, kLetterTop, kLetterA, 5, 2},
    {'P', 222, kLetterTop, kLetterP, 1, 1}, {'W', 289, kLetterTop, kLetterW, 2, 1},
    {'E', 368, kLetterTop, kLetterE, 1, 1}, {'L', 436, kLetterTop, kLetterL, 1, 1},
    {'L', 504, kLetterTop, kLetterL, 1, 1},
};

}  // namespace logo

// Draws one letter: the blind move to its start point, its outline, its fill.
void DrawLetter(Screen& screen, GraphicsPen& pen, const logo::LetterShape& letter);
// Draws the title's letter at the position `index` of the title at its place; a position
// that holds no letter (a blank) draws nothing.
void DrawTitleLetter(Screen& screen, GraphicsPen& pen, std::size_t index);

}  // namespace keyfox
