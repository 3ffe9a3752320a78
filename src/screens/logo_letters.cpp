/*
 * Draws the logo title's solid letters from their shape tables: a blind move to the start point,
 * each outline step in turn, then a fill from just inside.
 */
#include "screens/logo_letters.h"

#include <string>

namespace keyfox {

void DrawLetter(Screen& screen, GraphicsPen& pen, const logo::LetterShape& letter) {
  using Kind = logo::OutlineStep::Kind;
  DrawStrokes(screen, pen, "BM" + std::to_string(letter.x) + "," + std::to_string(letter.y));
  for (const logo::OutlineStep& step : letter.outline) {
    switch (step.kind) {
      case Kind::kStrokes: DrawStrokes(screen, pen, step.strokes); break;
      case Kind::kLine: DrawRelativeLine(screen, pen, step.dx, step.dy, logo::kLetterColour); break;
      // The arc's centre is taken from the letter's start point, not from where the pen stands.
      case Kind::kArc:
        DrawEllipse(screen, pen,
                    Ellipse{letter.x + step.dx, letter.y + step.dy, step.radius,
                            logo::kLetterColour, step.start_rad, step.end_rad, step.aspect});
        break;
    }
  }
  // The closed outline has brought the pen back to the start, so the fill offset is counted from
  // there.
  FillFromPen(screen, pen, letter.fillDx, letter.fillDy, logo::kLetterColour, logo::kLetterColour);
}

void DrawTitleLetter(Screen& screen, GraphicsPen& pen, std::size_t index) {
  const std::span<const logo::LetterShape> letters = logo::kTitleLetters;
  // An index past the title, or a blank, draws nothing.
  if (index < letters.size() && letters[index].letter != ' ')
    DrawLetter(screen, pen, letters[index]);
}

}  // namespace keyfox
