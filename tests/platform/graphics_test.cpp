/*
 * Tests the drawing layer on a 640 by 350 surface of four-bit colour numbers: the pixel API and
 * its change counter, ellipses and arcs, the pen each operation leaves behind, stroke command
 * strings, relative lines, border fills, and capturing an area and writing it back with XOR. Every
 * operation takes a Screen and a GraphicsPen, and the pen carries position and colour from one
 * call to the next. The helpers turn a screen into exact sets of points, so most checks compare
 * whole pixel sets rather than sampling a few.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"

namespace keyfox {
namespace {

using Point = std::pair<int, int>;  // (x, y)
using PointSet = std::set<Point>;

// Scans every pixel row by row, so asking for colour 0 returns every blank point on the surface.
PointSet PixelsOfColour(const Screen& screen, int colour) {
  PointSet points;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      if (screen.PixelAt(x, y) == colour) points.insert({x, y});
    }
  }
  return points;
}

PointSet Where(const PointSet& points, const std::function<bool(Point)>& keep) {
  PointSet kept;
  for (const Point& point : points) {
    if (keep(point)) kept.insert(point);
  }
  return kept;
}

PointSet Joined(const PointSet& a, const PointSet& b) {
  PointSet joined = a;
  joined.insert(b.begin(), b.end());
  return joined;
}

// Counts positions whose colour number differs; only the length of before bounds the loop, so both
// vectors must be the same length.
int CountDifferences(const std::vector<std::uint8_t>& before,
                     const std::vector<std::uint8_t>& after) {
  int count = 0;
  for (std::size_t i = 0; i < before.size(); ++i) count += before[i] != after[i];
  return count;
}

// Draws on a fresh blank screen, so for any nonzero colour the returned points are exactly the
// ellipse's own pixels.
PointSet DrawnEllipse(const Ellipse& ellipse) {
  Screen screen;
  GraphicsPen pen;
  DrawEllipse(screen, pen, ellipse);
  return PixelsOfColour(screen, ellipse.colour);
}

// ---------------------------------------------------------------- the pixel API

TEST(ScreenPixels, ReadBackWhatWasSetKeepingFourBitsAndIgnoringPointsOffTheSurface) {
  Screen screen;
  screen.SetPixel(0, 0, 9);
  screen.SetPixel(639, 349, 15);
  screen.SetPixel(10, 20, 16 + 3);  // a fifth bit has no plane to go to
  EXPECT_EQ(screen.PixelAt(0, 0), 9);
  EXPECT_EQ(screen.PixelAt(639, 349), 15);
  // 16 + 3 = 19 keeps only its low four bits, 3.
  EXPECT_EQ(screen.PixelAt(10, 20), 3);

  const auto before = screen.Pixels();
  // Points one past each edge, and one far off, are dropped on writing and read back as 0.
  for (const auto& [x, y] :
       std::vector<Point>{{-1, 0}, {0, -1}, {640, 0}, {0, 350}, {-5000, 9000}}) {
    screen.SetPixel(x, y, 4);
    EXPECT_EQ(screen.PixelAt(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(screen.Pixels(), before);
}

TEST(ScreenPixels, EveryChangedPixelMarksTheScreenChangedAndAnUnchangedOneDoesNot) {
  Screen screen;
  // Each pixel that really changes raises the version by exactly one here.
  std::uint64_t version = screen.Version();
  for (int x = 0; x < 5; ++x) {
    screen.SetPixel(x, 7, 2);
    EXPECT_EQ(screen.Version(), ++version);
  }
  screen.SetPixel(3, 7, 2);    // already colour 2
  screen.SetPixel(700, 7, 2);  // off the surface
  EXPECT_EQ(screen.Version(), version);
  screen.SetPixel(3, 7, 0);
  // Going back to colour 0 is a change like any other.
  EXPECT_GT(screen.Version(), version);
}

// Every drawing operation changes the surface only through the pixel API, so the
// version grows by at least one for each pixel it changed, and not at all when it
// changed none.
struct VersionCase {
  const char* name;
  std::function<void(Screen&, GraphicsPen&)> draw;
};
// Gives each parameter its name in test output.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class DrawingMarksChanges : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DrawingMarksChanges, TheVersionGrowsWithEveryPixelChanged) {
  Screen screen;
  GraphicsPen pen;
  // A colour 1 outline with colour 3 inside gives the fills and XOR cases something to act on. The
  // version may grow by more than the count of changed pixels when a pixel is set twice, but must
  // stay put exactly when nothing changed.
  DrawEllipse(screen, pen, Ellipse{100, 100, 40, 1, 0, kFullTurn_rad, 0.5});
  FillArea(screen, pen, 100, 100, 3, 1);
  const auto before = screen.Pixels();
  const std::uint64_t version = screen.Version();
  GetParam().draw(screen, pen);
  const int changed = CountDifferences(before, screen.Pixels());
  EXPECT_GE(screen.Version() - version, static_cast<std::uint64_t>(changed));
  EXPECT_EQ(screen.Version() == version, changed == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Graphics, DrawingMarksChanges,
    ::testing::Values(
        VersionCase{"Ellipse",
                    [](Screen& s, GraphicsPen& p) {
                      DrawEllipse(s, p, Ellipse{300, 200, 50, 4});
                    }},
        VersionCase{"Arc",
                    [](Screen& s, GraphicsPen& p) {
                      DrawEllipse(s, p, Ellipse{300, 200, 50, 4, 1, 2, .5});
                    }},
        VersionCase{"Strokes",
                    [](Screen& s, GraphicsPen& p) { DrawStrokes(s, p, "BM10,10C5R40D20"); }},
        VersionCase{"BlindStrokes",
                    [](Screen& s, GraphicsPen& p) { DrawStrokes(s, p, "BM10,10BR40BD20"); }},
        VersionCase{"Line", [](Screen& s, GraphicsPen& p) { DrawRelativeLine(s, p, 90, -30, 6); }},
        VersionCase{"FillInside",
                    [](Screen& s, GraphicsPen& p) { FillArea(s, p, 100, 100, 5, 1); }},
        VersionCase{"FillOutside", [](Screen& s, GraphicsPen& p) { FillArea(s, p, 0, 0, 5, 1); }},
        VersionCase{"FillStartingOnTheBorder",
                    [](Screen& s, GraphicsPen& p) { FillArea(s, p, 140, 100, 5, 1); }},
        VersionCase{"FillWithTheColourItHas",
                    [](Screen& s, GraphicsPen& p) { FillArea(s, p, 100, 100, 3, 1); }},
        VersionCase{"XorOntoItself",
                    [](Screen& s, GraphicsPen&) {
                      // Writing an area back at its own corner XORs each pixel with itself, so
                      // every drawn pixel in it turns to 0.
                      RestoreXor(s, 50, 70, CaptureArea(s, 50, 70, 150, 130));
                    }},
        VersionCase{"XorOfBlankArea",
                    [](Screen& s, GraphicsPen&) {
                      // The captured area is blank, so the XOR changes nothing and the version
                      // must not move.
                      RestoreXor(s, 60, 80, CaptureArea(s, 400, 300, 500, 340));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- ellipses

struct EllipseCase {
  const char* name;
  double radius;
  double aspect;
  int horizontalReach;  // pixels from the centre to the outline's ends
  int verticalReach;
};
void PrintTo(const EllipseCase& c, std::ostream* os) { *os << c.name; }

class EllipseOutline : public ::testing::TestWithParam<EllipseCase> {
 protected:
  // The centre of the surface, far enough from every edge that even the 150-pixel case is never
  // clipped.
  static constexpr int kX = 320;
  static constexpr int kY = 175;
  Ellipse Whole() const {
    return Ellipse{kX, kY, GetParam().radius, 1, 0, kFullTurn_rad, GetParam().aspect};
  }
  Ellipse Arc(double start, double end) const {
    return Ellipse{kX, kY, GetParam().radius, 1, start, end, GetParam().aspect};
  }
};

TEST_P(EllipseOutline, ReachesItsRadiiAndIsSymmetricAboutBothAxes) {
  const EllipseCase& c = GetParam();
  const PointSet whole = DrawnEllipse(Whole());
  ASSERT_FALSE(whole.empty());
  // The bounding box starts at the centre and grows with each pixel.
  int left = kX, right = kX, top = kY, bottom = kY;
  for (const auto& [x, y] : whole) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
    // Mirror images across x = kX and y = kY; for example, the mirror of x = 330 is 2 × 320 − 330
    // = 310.
    EXPECT_TRUE(whole.contains({2 * kX - x, y})) << x << "," << y;
    EXPECT_TRUE(whole.contains({x, 2 * kY - y})) << x << "," << y;
  }
  EXPECT_EQ(right - kX, c.horizontalReach);
  EXPECT_EQ(kX - left, c.horizontalReach);
  EXPECT_EQ(bottom - kY, c.verticalReach);
  EXPECT_EQ(kY - top, c.verticalReach);
}

TEST_P(EllipseOutline, EveryPixelLiesWithinAPixelOfTheTrueOutline) {
  const EllipseCase& c = GetParam();
  const double rx = c.radius;
  // The vertical radius is the radius times the aspect; for example, 150 × .05 = 7.5.
  const double ry = c.radius * c.aspect;
  for (const auto& [x, y] : DrawnEllipse(Whole())) {
    double nearest = 1e9;
    for (int step = 0; step < 6000; ++step) {
      // Samples the true outline at 6000 angles; y subtracts the sine because screen rows grow
      // downwards, so angles turn upwards on screen.
      const double t = kFullTurn_rad * step / 6000;
      nearest = std::min(nearest, std::hypot(kX + rx * std::cos(t) - x, kY - ry * std::sin(t) - y));
    }
    EXPECT_LE(nearest, 0.75) << x << "," << y;
  }
}

TEST_P(EllipseOutline, IsClosedSoThatAFillInsideStaysInside) {
  Screen screen;
  GraphicsPen pen;
  DrawEllipse(screen, pen, Whole());
  const PointSet outline = PixelsOfColour(screen, 1);
  FillArea(screen, pen, kX, kY, 2, 1);
  const PointSet filled = PixelsOfColour(screen, 2);
  ASSERT_FALSE(filled.empty());
  // The fill must leave the outline pixels exactly as they were.
  EXPECT_EQ(PixelsOfColour(screen, 1), outline);
  for (const auto& [x, y] : filled) {
    // Inside: the outline lies somewhere to the left and to the right on its row.
    const bool boundedLeft = std::any_of(outline.begin(), outline.end(), [&](const Point& p) {
      return p.second == y && p.first < x;
    });
    const bool boundedRight = std::any_of(outline.begin(), outline.end(), [&](const Point& p) {
      return p.second == y && p.first > x;
    });
    // A gap in the outline would let the fill run out across the surface, leaving filled pixels
    // with no outline on one side of their row.
    ASSERT_TRUE(boundedLeft && boundedRight) << x << "," << y;
  }
}

TEST_P(EllipseOutline, EachPixelTouchesTwoOthersSoTheOutlineHasNoGap) {
  const PointSet whole = DrawnEllipse(Whole());
  for (const auto& [x, y] : whole) {
    // Counts the eight surrounding pixels; a closed ring of pixels gives each of its pixels at
    // least two.
    int neighbours = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx)
        neighbours += (dx != 0 || dy != 0) && whole.contains({x + dx, y + dy});
    }
    EXPECT_GE(neighbours, 2) << x << "," << y;
  }
}

TEST_P(EllipseOutline, TheUpperAndLowerHalvesAreTheWholeOnEitherSideOfTheCentreLine) {
  const PointSet whole = DrawnEllipse(Whole());
  // Angles run upwards, so 0 to 3.14 is the upper half. An end below the start wraps through a
  // full turn, so 3.14 to 0 is the lower half. Both halves keep the points on the centre line.
  const PointSet upper = DrawnEllipse(Arc(0, 3.14));
  const PointSet lower = DrawnEllipse(Arc(3.14, 0));
  EXPECT_EQ(upper, Where(whole, [](Point p) { return p.second <= kY; }));
  EXPECT_EQ(lower, Where(whole, [](Point p) { return p.second >= kY; }));
  EXPECT_EQ(Joined(upper, lower), whole);
  // The drawings' usual full turn, 6.28, closes the ellipse as well.
  EXPECT_EQ(DrawnEllipse(Arc(0, 6.28)), whole);
}

TEST_P(EllipseOutline, QuarterAndHalfArcsEndOnTheAxes) {
  constexpr double kQuarter = std::numbers::pi / 2;
  const PointSet whole = DrawnEllipse(Whole());
  // A quarter turn from 0 covers the top-right quadrant, the axis points included.
  EXPECT_EQ(DrawnEllipse(Arc(0, kQuarter)),
            Where(whole, [](Point p) { return p.first >= kX && p.second <= kY; }));
  EXPECT_EQ(DrawnEllipse(Arc(kQuarter, 2 * kQuarter)),
            Where(whole, [](Point p) { return p.first <= kX && p.second <= kY; }));
  // From three quarters of a turn on through 0: the right half.
  EXPECT_EQ(DrawnEllipse(Arc(3 * kQuarter, kQuarter)),
            Where(whole, [](Point p) { return p.first >= kX; }));
  // From a quarter to three quarters of a turn passes through pi: the left half.
  EXPECT_EQ(DrawnEllipse(Arc(kQuarter, 3 * kQuarter)),
            Where(whole, [](Point p) { return p.first <= kX; }));
}

INSTANTIATE_TEST_SUITE_P(
    Graphics, EllipseOutline,
    ::testing::Values(EllipseCase{"WideAndVeryFlat", 150, .05, 150, 7},  // vertical radius 7.5
                      EllipseCase{"Squashed", 20, .555, 20, 11},
                      EllipseCase{"SmallSquashed", 8, .555, 8, 4},
                      EllipseCase{"Flat", 12, .2, 12, 2}, EllipseCase{"TinyFlat", 5, .2, 5, 1},
                      EllipseCase{"Round", 30, 1, 30, 30},
                      EllipseCase{"TallerThanWide", 40, 1.5, 40, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ellipse, AnArcDrawsItsEndPointsAndNothingOutsideItsAngles) {
  Screen screen;
  GraphicsPen pen;
  // Radius 60 with aspect .5 gives a vertical radius of 30.
  const Ellipse arc{300, 150, 60, 4, 0.7, 2.2, .5};
  DrawEllipse(screen, pen, arc);
  const PointSet drawn = PixelsOfColour(screen, 4);
  for (const double angle : {arc.start_rad, arc.end_rad}) {
    // For angle 0.7 the end lies near (345.9, 130.7).
    const double endX = 300 + 60 * std::cos(angle);
    const double endY = 150 - 30 * std::sin(angle);
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const Point& p) {
      return std::hypot(p.first - endX, p.second - endY) <= 0.75;
    })) << angle;
  }
  for (const auto& [x, y] : drawn) {
    // Dividing by the two radii turns the offset into the angle on the ellipse, checked with 0.05
    // of slack.
    const double angle = std::atan2((150.0 - y) / 30, (x - 300.0) / 60);
    EXPECT_GE(angle, 0.7 - 0.05) << x << "," << y;
    EXPECT_LE(angle, 2.2 + 0.05) << x << "," << y;
  }
  // The top, (300, 150 − 30), lies at pi/2, about 1.57.
  EXPECT_TRUE(drawn.contains({300, 120}));   // the top lies between 0.7 and 2.2
  EXPECT_FALSE(drawn.contains({360, 150}));  // angle 0
}

TEST(Ellipse, ANegativeSpanRunsThroughZero) {
  // Since 0.5 is below 5.5, the arc runs on through a full turn to 0, where (240, 200) lies. It
  // never reaches pi, or the top at (200, 180) with vertical radius 20.
  const PointSet throughZero = DrawnEllipse(Ellipse{200, 200, 40, 2, 5.5, 0.5, .5});
  EXPECT_TRUE(throughZero.contains({240, 200}));   // angle 0
  EXPECT_FALSE(throughZero.contains({160, 200}));  // angle pi
  EXPECT_FALSE(throughZero.contains({200, 180}));  // the top
}

TEST(Ellipse, TooThinToBendIsALineAndRadiusZeroIsOnePoint) {
  // A vertical radius of 0.3 gives a single row from 47 to 53; radius 0 gives only the centre.
  EXPECT_EQ(DrawnEllipse(Ellipse{50, 60, 3, 5, 0, kFullTurn_rad, .1}),
            (PointSet{{47, 60}, {48, 60}, {49, 60}, {50, 60}, {51, 60}, {52, 60}, {53, 60}}));
  EXPECT_EQ(DrawnEllipse(Ellipse{50, 60, 0, 5}), (PointSet{{50, 60}}));
}

TEST(Ellipse, IsClippedAtTheEdgesOfTheSurface) {
  Screen screen;
  GraphicsPen pen;
  // Centred on the corner, only the quarter with x and y at least 0 lands on the surface.
  DrawEllipse(screen, pen, Ellipse{0, 0, 30, 7});
  EXPECT_EQ(screen.PixelAt(30, 0), 7);
  EXPECT_EQ(screen.PixelAt(0, 30), 7);
  EXPECT_EQ(PixelsOfColour(screen, 7).size(),
            DrawnEllipse(Ellipse{100, 100, 30, 7}).size() / 4 + 1);
}

// ---------------------------------------------------------------- pen and current colour

struct PenCase {
  const char* name;
  std::function<void(Screen&, GraphicsPen&)> draw;
  GraphicsPen expected;
};
void PrintTo(const PenCase& c, std::ostream* os) { *os << c.name; }

class PenAfterDrawing : public ::testing::TestWithParam<PenCase> {};

TEST_P(PenAfterDrawing, StandsWhereTheOperationLeavesItInTheColourItSets) {
  Screen screen;
  // Every case starts from (100, 80) in colour 9. For example, U15 ends at y = 80 − 15 = 65, a
  // line of (−75, −25) ends at (25, 55), and FillFromPen's offset of (1, 1) ends at (101, 81).
  GraphicsPen pen{100, 80, 9};
  GetParam().draw(screen, pen);
  EXPECT_EQ(pen.x, GetParam().expected.x);
  EXPECT_EQ(pen.y, GetParam().expected.y);
  EXPECT_EQ(pen.colour, GetParam().expected.colour);
}

INSTANTIATE_TEST_SUITE_P(
    Graphics, PenAfterDrawing,
    ::testing::Values(
        PenCase{"EllipseLeavesItAtTheCentreInItsColour",
                [](Screen& s, GraphicsPen& p) {
                  // The pen ends at the centre and takes colour 4, even though the arc does not
                  // pass through the centre.
                  DrawEllipse(s, p, Ellipse{300, 200, 50, 4, 1, 2, .2});
                },
                {300, 200, 4}},
        PenCase{"StrokeMovesItAndKeepsTheColour",
                [](Screen& s, GraphicsPen& p) { DrawStrokes(s, p, "U15"); },
                {100, 65, 9}},
        PenCase{"BlindMoves",
                [](Screen& s, GraphicsPen& p) { DrawStrokes(s, p, "BR60BD25"); },
                {160, 105, 9}},
        PenCase{"AbsoluteMove",
                [](Screen& s, GraphicsPen& p) { DrawStrokes(s, p, "BM390,225"); },
                {390, 225, 9}},
        PenCase{"RelativeMove",
                [](Screen& s, GraphicsPen& p) { DrawStrokes(s, p, "M+10,-5"); },
                {110, 75, 9}},
        PenCase{"RelativeMoveBackwards",
                [](Screen& s, GraphicsPen& p) { DrawStrokes(s, p, "BM-10,+5"); },
                {90, 85, 9}},
        PenCase{"ColourCommand",
                [](Screen& s, GraphicsPen& p) { DrawStrokes(s, p, "C2D3R3"); },
                {103, 83, 2}},
        PenCase{"LineLeavesItAtItsEndInItsColour",
                [](Screen& s, GraphicsPen& p) { DrawRelativeLine(s, p, -75, -25, 4); },
                {25, 55, 4}},
        PenCase{"FillLeavesItAtItsStartAndKeepsTheColour",
                [](Screen& s, GraphicsPen& p) { FillArea(s, p, 550, 220, 6, 4); },
                {550, 220, 9}},
        PenCase{"FillOnTheBorderStillMovesIt",
                [](Screen& s, GraphicsPen& p) {
                  // Puts a border pixel under the start, so the fill paints nothing but still
                  // moves the pen.
                  s.SetPixel(7, 8, 4);
                  FillArea(s, p, 7, 8, 6, 4);
                },
                {7, 8, 9}},
        PenCase{"FillFromThePen",
                [](Screen& s, GraphicsPen& p) { FillFromPen(s, p, 1, 1, 2, 2); },
                {101, 81, 9}},
        PenCase{"FillOffTheSurface",
                [](Screen& s, GraphicsPen& p) { FillArea(s, p, -4, 400, 2, 2); },
                {-4, 400, 9}},
        PenCase{"CaptureAndRestoreLeaveItAlone",
                [](Screen& s, GraphicsPen&) { RestoreXor(s, 5, 5, CaptureArea(s, 0, 0, 20, 20)); },
                {100, 80, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- strokes

struct StrokeCase {
  const char* name;
  const char* commands;
  PointSet drawn;  // the pixels in colour 9 or 4, from a pen at (10, 10) in colour 9
  int colour;
};
void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }

class StrokeDrawing : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeDrawing, DrawsExactlyTheLinesOfItsMoves) {
  Screen screen;
  GraphicsPen pen{10, 10, 9};
  DrawStrokes(screen, pen, GetParam().commands);
  PointSet drawn;
  // Only the case's colour may appear; the union over colours 1 to 15 must equal the expected
  // points.
  for (int colour = 1; colour < 16; ++colour) {
    const PointSet inColour = PixelsOfColour(screen, colour);
    if (colour != GetParam().colour) {
      EXPECT_TRUE(inColour.empty()) << colour;
    }
    drawn.insert(inColour.begin(), inColour.end());
  }
  EXPECT_EQ(drawn, GetParam().drawn);
}

// A move of n pixels draws n + 1 of them, its start included. B blinds the next move only, and
// survives a colour command in between. Off-surface parts are dropped, so L5 from (1, 1) leaves
// just (0, 1) and (1, 1).
INSTANTIATE_TEST_SUITE_P(
    Graphics, StrokeDrawing,
    ::testing::Values(
        StrokeCase{"Right", "R3", {{10, 10}, {11, 10}, {12, 10}, {13, 10}}, 9},
        StrokeCase{"UpThenLeft", "U2L1", {{10, 10}, {10, 9}, {10, 8}, {9, 8}}, 9},
        StrokeCase{"DownWithoutNumberIsOnePixel", "D", {{10, 10}, {10, 11}}, 9},
        StrokeCase{"BlindMoveDrawsNothing", "BR5BU3", {}, 9},
        StrokeCase{"BlindAppliesToOneMoveOnly", "BR5D1", {{15, 10}, {15, 11}}, 9},
        StrokeCase{"ColourThenMove", "C4R1", {{10, 10}, {11, 10}}, 4},
        StrokeCase{"BlindSurvivesAColourCommand", "BC4R5D1", {{15, 10}, {15, 11}}, 4},
        StrokeCase{"LowerCaseBlanksAndSemicolons", "c4 r1; d1", {{10, 10}, {11, 10}, {11, 11}}, 4},
        StrokeCase{"AbsoluteLine", "M13,12", {{10, 10}, {11, 11}, {12, 11}, {13, 12}}, 9},
        StrokeCase{"RelativeLine", "BM0,0M+2,-0", {{0, 0}, {1, 0}, {2, 0}}, 9},
        StrokeCase{"OffTheSurfaceIsClipped", "BM1,1L5", {{0, 1}, {1, 1}}, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Strokes, TextThatIsNotACommandIsReportedNotGuessed) {
  // Covers an unknown letter, M with a missing coordinate, C without a number, a six-digit count,
  // a signed direction count and junk after a valid command; each must throw RunTimeError.
  for (const char* commands : {"X5", "M10", "M10,", "M,5", "C", "CR", "R123456", "U-5", "R3Q"}) {
    Screen screen;
    GraphicsPen pen;
    EXPECT_THROW(DrawStrokes(screen, pen, commands), RunTimeError) << commands;
  }
}

// ---------------------------------------------------------------- lines

TEST(RelativeLine, JoinsThePenToItsEndWithoutGaps) {
  Screen screen;
  GraphicsPen pen{500, 239, 1};
  DrawRelativeLine(screen, pen, -75, -25, 4);
  const PointSet line = PixelsOfColour(screen, 4);
  // The line runs from (500, 239) to (425, 214): 75 columns, so 76 pixels, at a slope of 1/3, each
  // within half a pixel.
  EXPECT_EQ(line.size(), 76u);  // one pixel per column, both ends included
  EXPECT_TRUE(line.contains({500, 239}));
  EXPECT_TRUE(line.contains({425, 214}));
  for (const auto& [x, y] : line) {
    const double onLine = 239 + (x - 500) * 25.0 / 75;
    EXPECT_LE(std::abs(y - onLine), 0.5) << x << "," << y;
  }
}

// ---------------------------------------------------------------- fills

// A 21 by 11 frame in colour 1 with corners (10, 10) and (30, 20).
class FramedArea : public ::testing::Test {
 protected:
  void SetUp() override {
    pen_ = GraphicsPen{10, 10, 1};
    // From (10, 10) this draws the frame's 21 + 21 + 9 + 9 = 60 pixels.
    DrawStrokes(screen_, pen_, "R20D10L20U10");
    frame_ = PixelsOfColour(screen_, 1);
  }
  static PointSet Inside() {
    PointSet inside;
    // 19 columns by 9 rows, 171 points strictly inside the frame.
    for (int y = 11; y <= 19; ++y) {
      for (int x = 11; x <= 29; ++x) inside.insert({x, y});
    }
    return inside;
  }
  Screen screen_;
  GraphicsPen pen_;
  PointSet frame_;
};

TEST_F(FramedArea, FillsTheInsideUpToTheBorderAndNothingElse) {
  // Fill colour 2, stopped only by border colour 1.
  FillArea(screen_, pen_, 20, 15, 2, 1);
  EXPECT_EQ(PixelsOfColour(screen_, 2), Inside());
  EXPECT_EQ(PixelsOfColour(screen_, 1), frame_);
}

TEST_F(FramedArea, AStartOnTheBorderFillsNothing) {
  const auto before = screen_.Pixels();
  const std::uint64_t version = screen_.Version();
  // Starting on a border pixel paints nothing, so not even the version moves.
  FillArea(screen_, pen_, 30, 15, 2, 1);
  EXPECT_EQ(screen_.Pixels(), before);
  EXPECT_EQ(screen_.Version(), version);
}

TEST_F(FramedArea, AGapInTheBorderLetsTheFillOut) {
  screen_.SetPixel(30, 15, 0);
  FillArea(screen_, pen_, 20, 15, 2, 1);
  // Through the gap at (30, 15) every pixel but the 59 remaining frame pixels becomes colour 2.
  EXPECT_EQ(PixelsOfColour(screen_, 2).size(),
            static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight - (frame_.size() - 1));
}

TEST_F(FramedArea, OtherColoursAndTheFillColourItselfDoNotStopIt) {
  DrawStrokes(screen_, pen_, "BM11,13C3R18");  // a bar in another colour across the inside
  DrawStrokes(screen_, pen_, "BM11,17C2R18");  // one already in the fill colour
  FillArea(screen_, pen_, 20, 15, 2, 1);
  // The bars in colours 3 and 2 are painted over instead of stopping the fill.
  EXPECT_EQ(PixelsOfColour(screen_, 2), Inside());
}

TEST_F(FramedArea, FillInTheBorderColourMakesTheShapeSolid) {
  // The offset (1, 1) from the pen at (10, 10) starts the fill at (11, 11). With the fill colour
  // equal to the border colour, the frame and its inside become one solid block.
  FillFromPen(screen_, pen_, 1, 1, 1, 1);
  EXPECT_EQ(PixelsOfColour(screen_, 1), Joined(frame_, Inside()));
}

TEST_F(FramedArea, ABorderOfAnotherColourDoesNotHoldTheFill) {
  // No pixel has border colour 4, so the whole surface is filled, the frame included.
  FillArea(screen_, pen_, 20, 15, 2, 4);
  EXPECT_EQ(PixelsOfColour(screen_, 2).size(),
            static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight);
}

TEST(Fill, ABorderJoinedOnlyAtCornersHoldsIt) {
  Screen screen;
  GraphicsPen pen{100, 50, 1};
  // A diamond of slanted lines: its pixels touch only at their corners.
  DrawRelativeLine(screen, pen, 30, 30, 1);
  DrawRelativeLine(screen, pen, -30, 30, 1);
  DrawRelativeLine(screen, pen, -30, -30, 1);
  DrawRelativeLine(screen, pen, 30, -30, 1);
  // The lines meet at (130, 80), (100, 110), (70, 80) and back at (100, 50). The fill from the
  // centre does not slip between corner-touching pixels, so it covers exactly the points with |dx|
  // + |dy| ≤ 29: 29² + 30² = 1741.
  FillArea(screen, pen, 100, 80, 5, 1);
  const PointSet filled = PixelsOfColour(screen, 5);
  EXPECT_EQ(filled.size(), 29u * 29 + 30u * 30);  // the rows of a diamond of half-width 29
  for (const auto& [x, y] : filled)
    EXPECT_LT(std::abs(x - 100) + std::abs(y - 80), 30) << x << "," << y;
}

// ---------------------------------------------------------------- capture and restore

class CapturedPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    // All sixteen colours inside the area (18, 48)-(615, 177) and some outside it.
    for (int colour = 0; colour < 16; ++colour) {
      // With aspect 3 each ellipse reaches 51 rows above and below y = 110. The colour 0 one
      // leaves nothing visible.
      DrawEllipse(screen_, pen_, Ellipse{40 + colour * 36, 110, 17, colour, 0, kFullTurn_rad, 3});
    }
    FillArea(screen_, pen_, 40 + 5 * 36, 110, 12, 5);
    // FillArea left the pen at (220, 110), so this colour 9 line runs to (230, 310), partly below
    // the captured area.
    DrawRelativeLine(screen_, pen_, 10, 200, 9);
    original_ = screen_.Pixels();
  }
  Screen screen_;
  GraphicsPen pen_;
  std::vector<std::uint8_t> original_;
};

TEST_F(CapturedPicture, HoldsEveryColourNumberOfTheRectangleCornersIncluded) {
  // Both corners are included: 615 − 18 + 1 = 598 columns and 177 − 48 + 1 = 130 rows.
  const CapturedArea area = CaptureArea(screen_, 18, 48, 615, 177);
  ASSERT_EQ(area.width, 598);
  ASSERT_EQ(area.height, 130);
  std::set<int> colours;
  for (int row = 0; row < area.height; ++row) {
    for (int column = 0; column < area.width; ++column) {
      ASSERT_EQ(area.At(column, row), screen_.PixelAt(18 + column, 48 + row));
      colours.insert(area.At(column, row));
    }
  }
  EXPECT_EQ(colours.size(), 16u);
  // The corners may be given in either order.
  const CapturedArea reversed = CaptureArea(screen_, 615, 177, 18, 48);
  EXPECT_EQ(reversed.pixels, area.pixels);
}

TEST_F(CapturedPicture, WrittenBackOntoItselfItTurnsTheRectangleToColourZeroAndAgainRestoresIt) {
  const CapturedArea area = CaptureArea(screen_, 18, 48, 615, 177);
  RestoreXor(screen_, 18, 48, area);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const bool inside = x >= 18 && x <= 615 && y >= 48 && y <= 177;
      const int expected = inside ? 0 : original_[static_cast<std::size_t>(y) * kGraphicsWidth + x];
      ASSERT_EQ(screen_.PixelAt(x, y), expected) << x << "," << y;
    }
  }
  // XOR is its own inverse, so a second write brings back the original picture.
  RestoreXor(screen_, 18, 48, area);
  EXPECT_EQ(screen_.Pixels(), original_);
}

TEST_F(CapturedPicture, WrittenOntoAnotherPlaceItCombinesTheColourNumbers) {
  // A 10 by 10 area, written at (3, 4) where the first pixel meets 0b1010.
  const CapturedArea area = CaptureArea(screen_, 220, 90, 229, 99);
  screen_.SetPixel(3, 4, 0b1010);
  const int underneath = screen_.PixelAt(5, 4);
  RestoreXor(screen_, 3, 4, area);
  EXPECT_EQ(screen_.PixelAt(3, 4), 0b1010 ^ area.At(0, 0));
  EXPECT_EQ(screen_.PixelAt(5, 4), underneath ^ area.At(2, 0));
}

TEST_F(CapturedPicture, PartsOffTheSurfaceReadAsZeroAndAreNotWritten) {
  // The capture spans −5 to 4, so it is 10 wide, and surface pixel (0, 0) sits at (5, 5) in it.
  const CapturedArea corner = CaptureArea(screen_, -5, -5, 4, 4);
  ASSERT_EQ(corner.width, 10);
  EXPECT_EQ(corner.At(0, 0), 0);
  screen_.SetPixel(0, 0, 11);
  EXPECT_EQ(CaptureArea(screen_, -5, -5, 4, 4).At(5, 5), 11);

  // The left edge of the colour 1 ellipse, written so that only its top left 5 by 5
  // pixels land on the surface.
  const CapturedArea area = CaptureArea(screen_, 59, 108, 79, 128);
  const auto before = screen_.Pixels();
  // Of the 21 by 21 area, only columns 635 to 639 and rows 345 to 349 land on the surface; the
  // rest is dropped.
  RestoreXor(screen_, 635, 345, area);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const int was = before[static_cast<std::size_t>(y) * kGraphicsWidth + x];
      const int expected = x >= 635 && y >= 345 ? was ^ area.At(x - 635, y - 345) : was;
      ASSERT_EQ(screen_.PixelAt(x, y), expected) << x << "," << y;
    }
  }
  // Proves the write changed something, so the loop above did not pass by doing nothing.
  EXPECT_NE(screen_.Pixels(), before);
}

}  // namespace
}  // namespace keyfox
