// How long the graphics surface takes to draw a picture of the logo's kind: 31 outline
// ellipses, wide and flat to small and round, each filled inside; the logo picture
// itself and its title's letters; and the capture and exclusive-or erase of the title's
// 598 by 130 rectangle. The logo is drawn once before its animation starts, so a picture
// must take far less than a frame (16 ms); a letter is drawn and the title erased between
// two Morse characters, well inside a character gap.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/graphics.h"
#include "platform/screen.h"
#include "screens/logo_letters.h"
#include "screens/logo_picture.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace keyfox;

// 31 ellipses in colour 1 across the lower half of the surface, with radii from 5 to 150
// and aspects from .05 to 1.
std::vector<Ellipse> Shapes() {
  std::vector<Ellipse> shapes;
  for (int i = 0; i < 31; ++i) {
    const double radius = 5 + (i * 29) % 146;
    const double aspect = 0.05 + 0.95 * ((i * 7) % 31) / 30.0;
    shapes.push_back(
        Ellipse{20 + (i * 97) % 600, 200 + (i * 13) % 120, radius, 1, 0, 6.28, aspect});
  }
  return shapes;
}

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  constexpr int kRounds = 200;
  const std::vector<Ellipse> shapes = Shapes();
  std::vector<double> ellipseMicros;
  std::vector<double> fillMicros;
  std::vector<double> pictureMicros;
  std::vector<double> eraseMicros;
  std::vector<double> logoMicros;
  std::vector<double> titleMicros;
  std::vector<double> wholeLogoMicros;
  std::uint64_t changesPerPicture = 0;

  for (int round = 0; round < kRounds; ++round) {
    Screen screen;
    screen.SetMode(DisplayMode::kGraphics);
    GraphicsPen pen;
    const std::uint64_t versionBefore = screen.Version();
    const auto pictureStart = Clock::now();
    auto start = pictureStart;
    for (const Ellipse& ellipse : shapes) DrawEllipse(screen, pen, ellipse);
    ellipseMicros.push_back(MicrosSince(start));
    start = Clock::now();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      FillArea(screen, pen, shapes[i].x, shapes[i].y, 2 + static_cast<int>(i % 3), 1);
    }
    fillMicros.push_back(MicrosSince(start));
    pictureMicros.push_back(MicrosSince(pictureStart));
    changesPerPicture = screen.Version() - versionBefore;

    start = Clock::now();
    const CapturedArea title = CaptureArea(screen, 18, 48, 615, 177);
    RestoreXor(screen, 18, 48, title);
    eraseMicros.push_back(MicrosSince(start));

    Screen logoScreen;
    logoScreen.SetMode(DisplayMode::kGraphics);
    GraphicsPen logoPen;
    start = Clock::now();
    DrawLogoPicture(logoScreen, logoPen);
    logoMicros.push_back(MicrosSince(start));
    const auto titleStart = Clock::now();
    for (std::size_t i = 0; i < logo::kTitle.size(); ++i) DrawTitleLetter(logoScreen, logoPen, i);
    titleMicros.push_back(MicrosSince(titleStart));
    wholeLogoMicros.push_back(MicrosSince(start));
  }

  std::printf("graphics_bench: %d pictures of %zu ellipses and %zu fills, median of each\n",
              kRounds, shapes.size(), shapes.size());
  std::printf("  31 ellipses          %9.1f us\n", Median(ellipseMicros));
  std::printf("  31 fills             %9.1f us\n", Median(fillMicros));
  std::printf("  whole picture        %9.1f us   (%llu pixel changes)\n", Median(pictureMicros),
              static_cast<unsigned long long>(changesPerPicture));
  std::printf("  the logo picture (31 ellipses, 34 strokes, 8 lines, 19 fills)  %9.1f us\n",
              Median(logoMicros));
  std::printf("  the seven title letters (outlines and fills)                  %9.1f us\n",
              Median(titleMicros));
  std::printf(
      "  the finished logo: picture and whole title                    %9.1f us   (a frame: 16667 us)\n",
      Median(wholeLogoMicros));
  std::printf("  capture + XOR erase of the 598x130 title rectangle  %9.1f us\n",
              Median(eraseMicros));
  return 0;
}
