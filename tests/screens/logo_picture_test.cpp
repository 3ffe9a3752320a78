/*
 * Checks the logo picture's data and its drawing. The base strokes and key ellipses are replayed
 * step by step through one shared GraphicsPen, so each step starts where the last one left the pen
 * and the order matters. A fixture then draws the whole picture with DrawLogoPicture and checks
 * where the pen ends, that the title rectangle stays blank, that blinking colours 4 to 6 lie over
 * steady colours 1 to 3, and sample points inside each fill.
 */
#include "screens/logo_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace keyfox {
namespace {

using Point = std::pair<int, int>;

// Scans the whole graphics area, so the set holds every pixel of that colour and a comparison with
// it is exact.
std::set<Point> PixelsOfColour(const Screen& screen, int colour) {
  std::set<Point> points;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      if (screen.PixelAt(x, y) == colour) points.insert({x, y});
    }
  }
  return points;
}

// The shape data, step by step, takes the pen exactly where the next step expects it.
TEST(LogoData, TheBaseStrokesDrawTheSixVerticalEdgesAndNothingElse) {
  Screen screen;
  GraphicsPen pen{0, 0, logo::kBaseColour};
  // kBaseStart runs first so that the strokes begin from its pen position, not from the origin.
  DrawStrokes(screen, pen, logo::kBaseStart);
  for (const auto stroke : logo::kBaseStrokes) DrawStrokes(screen, pen, stroke);
  std::set<Point> edges;
  const auto edge = [&edges](int x, int fromY, int toY) {
    for (int y = fromY; y <= toY; ++y) edges.insert({x, y});
  };
  // Both ends are included: x 450 from y 235 to 250 gives 16 pixels.
  edge(450, 235, 250);
  edge(150, 235, 250);
  edge(190, 220, 235);
  edge(210, 220, 235);
  edge(230, 211, 241);
  edge(270, 211, 241);
  // The sets must be equal, so one stray or missing pixel of the base colour fails the test.
  EXPECT_EQ(PixelsOfColour(screen, logo::kBaseColour), edges);
}

TEST(LogoData, TheKeysEllipsesLeaveThePenAtThePivotAndItsStrokesAtTheLeversEnd) {
  Screen screen;
  GraphicsPen pen;
  DrawStrokes(screen, pen, logo::kKeyStart);
  for (const Ellipse& ellipse : logo::kKeyEllipses) DrawEllipse(screen, pen, ellipse);
  // The ellipses must end at (550, 242) in the key colour, because that is where kKeyStrokes
  // starts.
  EXPECT_EQ(pen.x, 550);
  EXPECT_EQ(pen.y, 242);
  EXPECT_EQ(pen.colour, logo::kKeyColour);
  for (const auto stroke : logo::kKeyStrokes) DrawStrokes(screen, pen, stroke);
  EXPECT_EQ(pen.x, 500);
  EXPECT_EQ(pen.y, 239);
  // The lever runs back from there to the pivot and returns below itself.
  for (const logo::LineRow& line : logo::kKeyLines)
    DrawRelativeLine(screen, pen, line.dx, line.dy, logo::kKeyColour);
  EXPECT_EQ(pen.x, 190);
  EXPECT_EQ(pen.y, 219);
}

class LogoPicture : public ::testing::Test {
 protected:
  // Graphics mode is set before drawing, so each test gets a freshly drawn picture.
  void SetUp() override {
    screen_.SetMode(DisplayMode::kGraphics);
    DrawLogoPicture(screen_, pen_);
  }
  Screen screen_;
  GraphicsPen pen_;
};

TEST_F(LogoPicture, LeavesThePenAtTheLastFillsStart) {
  EXPECT_EQ(pen_.x, 550);
  EXPECT_EQ(pen_.y, 230);
  EXPECT_EQ(pen_.colour, logo::kKeyColour);
}

TEST_F(LogoPicture, LeavesTheTitlesRectangleEmpty) {
  // The bounds are inclusive, x 18 to 615 and y 48 to 177, and every pixel in them must be colour
  // 0.
  for (int y = 48; y <= 177; ++y) {
    for (int x = 18; x <= 615; ++x) ASSERT_EQ(screen_.PixelAt(x, y), 0) << x << "," << y;
  }
}

TEST_F(LogoPicture, TheBaseIsSteadyColoursAndTheKeyBlinkingOnesDrawnOverIt) {
  // The base alone, as the first three steps draw it.
  Screen base;
  GraphicsPen pen;
  for (const Ellipse& ellipse : logo::kBaseEllipses) DrawEllipse(base, pen, ellipse);
  DrawStrokes(base, pen, logo::kBaseStart);
  for (const auto stroke : logo::kBaseStrokes) DrawStrokes(base, pen, stroke);
  for (const logo::FillRow& fill : logo::kBaseFills)
    FillArea(base, pen, fill.x, fill.y, fill.colour, logo::kBaseColour);

  // The assertions below keep the shown colour within 0 to 6 before it indexes these sixteen
  // counters.
  std::array<int, 16> counts{};
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const int underneath = base.PixelAt(x, y);
      const int shown = screen_.PixelAt(x, y);
      ASSERT_LE(underneath, 3) << x << "," << y;
      // A pixel either matches the base underneath it or has been overdrawn by one of the key's
      // colours 4 to 6.
      ASSERT_TRUE(shown == underneath || (shown >= 4 && shown <= 6)) << x << "," << y;
      ++counts[shown];
    }
  }
  // Each of colours 1 to 6 must appear somewhere; colour 0 is not required.
  for (int colour = 1; colour <= 6; ++colour) EXPECT_GT(counts[colour], 0) << colour;
}

struct FilledSpot {
  const char* name;
  int x;
  int y;
  int colour;
};
// gtest prints each parameter by its name instead of dumping its bytes.
void PrintTo(const FilledSpot& c, std::ostream* os) { *os << c.name; }

class LogoFills : public LogoPicture, public ::testing::WithParamInterface<FilledSpot> {};

TEST_P(LogoFills, TheFillsColourTheirAreas) {
  EXPECT_EQ(screen_.PixelAt(GetParam().x, GetParam().y), GetParam().colour);
}

// The generator names each case after its spot, for example
// Logo/LogoFills.TheFillsColourTheirAreas/BaseTop.
INSTANTIATE_TEST_SUITE_P(
    Logo, LogoFills,
    ::testing::Values(FilledSpot{"BaseTop", 300, 237, 2}, FilledSpot{"BaseRim", 300, 250, 3},
                      FilledSpot{"BaseRimLeftEnd", 155, 245, 3},
                      FilledSpot{"PivotBlock", 240, 235, 1}, FilledSpot{"PivotRing", 250, 200, 1},
                      FilledSpot{"LeftTerminalTop", 200, 208, 2},
                      FilledSpot{"RightTerminalTop", 330, 208, 2}, FilledSpot{"Lever", 300, 216, 4},
                      FilledSpot{"KnobTop", 550, 220, 6}, FilledSpot{"KnobSide", 550, 227, 5},
                      FilledSpot{"KnobStem", 550, 233, 4}, FilledSpot{"LeverEnd", 515, 241, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyfox
