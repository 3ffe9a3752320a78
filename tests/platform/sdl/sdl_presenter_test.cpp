#include "platform/sdl/sdl_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render.h"
#include "platform/screen.h"

namespace keyfox {
namespace {

TEST(SdlPresenterTest, PictureFillsTheLargest4To3AreaCentred) {
  struct AreaCase {
    int width, height;
    SDL_Rect expected;
  };
  const AreaCase cases[] = {
      {960, 720, {0, 0, 960, 720}},
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {800, 900, {0, 150, 800, 600}},      // tall: bars above and below
      {641, 480, {0, 0, 640, 480}},        // an odd pixel stays unused
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const SDL_Rect area = FourThreeArea(c.width, c.height);
    EXPECT_EQ(area.x, c.expected.x);
    EXPECT_EQ(area.y, c.expected.y);
    EXPECT_EQ(area.w, c.expected.w);
    EXPECT_EQ(area.h, c.expected.h);
  }
}

TEST(SdlPresenterTest, CursorAndCharactersBlinkAtTheAdaptersRate) {
  // 60 frames a second: the cursor changes every 8 frames, blinking text every 16.
  struct PhaseCase {
    double seconds;
    bool blinkOn, cursorOn;
  };
  const PhaseCase cases[] = {
      {0.0, true, true},        {7.9 / 60, true, true},   {8.0 / 60, true, false},
      {15.9 / 60, true, false}, {16.0 / 60, false, true}, {24.0 / 60, false, false},
      {32.0 / 60, true, true},
  };
  for (const PhaseCase& c : cases) {
    SCOPED_TRACE(c.seconds);
    const RenderPhase phase = BlinkPhaseAt(c.seconds);
    EXPECT_EQ(phase.blinkOn, c.blinkOn);
    EXPECT_EQ(phase.cursorOn, c.cursorOn);
  }
}

TEST(SdlPresenterTest, NextBlinkChangeIsTheNextEighthFrame) {
  EXPECT_DOUBLE_EQ(NextBlinkChangeAfter(0), 8.0 / 60);
  EXPECT_DOUBLE_EQ(NextBlinkChangeAfter(0.1), 8.0 / 60);
  EXPECT_DOUBLE_EQ(NextBlinkChangeAfter(8.0 / 60 + 1e-9), 16.0 / 60);
  // Nothing changes between now and the next change.
  for (double t = 0; t < 2; t += 0.01) {
    const double next = NextBlinkChangeAfter(t);
    ASSERT_GT(next, t);
    const RenderPhase now = BlinkPhaseAt(t);
    const RenderPhase before = BlinkPhaseAt(next - 1e-6);
    EXPECT_EQ(now.cursorOn, before.cursorOn);
    EXPECT_EQ(now.blinkOn, before.blinkOn);
    EXPECT_NE(BlinkPhaseAt(next).cursorOn, now.cursorOn);
  }
}

// --- which cells changed -----------------------------------------------------------------

std::vector<std::uint32_t> DistinctPicture() {
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint32_t>(i);
  return picture;
}

CellSet OnlyCells(std::initializer_list<std::pair<int, int>> cells) {
  CellSet set;
  for (const auto& [row, col] : cells) set.set(CellIndex(row, col));
  return set;
}

TEST(SdlPresenterTest, AChangedPixelMarksTheCellItLiesIn) {
  struct PixelCase {
    int x, y, row, col;
  };
  const PixelCase cases[] = {
      {0, 0, 1, 1},    {7, 13, 1, 1},   {8, 0, 1, 2},       {7, 14, 2, 1},
      {639, 0, 1, 80}, {0, 349, 25, 1}, {639, 349, 25, 80}, {324, 181, 13, 41},
  };
  const auto before = DistinctPicture();
  EXPECT_TRUE(ChangedCells(before, before).none());
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
    auto after = before;
    after[static_cast<std::size_t>(c.y) * kGraphicsWidth + c.x] ^= 0x10101;
    EXPECT_EQ(ChangedCells(before, after), OnlyCells({{c.row, c.col}}));
  }
}

TEST(SdlPresenterTest, ChangedCellsOfRenderedScreensAreTheCellsTheProgramChanged) {
  Screen screen;
  screen.Color(15, 1);
  screen.Cls();
  screen.Locate(3, 10);
  screen.Print("MENU");
  const auto before = RenderScreen(screen);

  screen.Locate(3, 11);
  screen.Print("A");  // 'E' becomes 'A'
  screen.Locate(3, 12);
  screen.Print("N");  // the same glyph in the same colours: nothing to redraw
  screen.Locate(20, 80);
  screen.Print("X");
  EXPECT_EQ(ChangedCells(before, RenderScreen(screen)), OnlyCells({{3, 11}, {20, 80}}));

  // A palette change shows in every cell that uses the colour.
  screen.SetPalette(1, 4);
  EXPECT_TRUE(ChangedCells(before, RenderScreen(screen)).all());
}

class BlinkingScreenTest : public testing::Test {
 protected:
  BlinkingScreenTest() {
    screen.Locate(2, 5);
    screen.Color(16 + 14, 1);  // blinking yellow on blue
    screen.Print("HI");
    screen.Color(7, 0);
    screen.Locate(24, 79);
    screen.Print("x");
    screen.Locate(10, 40);
    screen.SetCursorVisible(true);
  }
  Screen screen;
};

TEST_F(BlinkingScreenTest, ABlinkTouchesTheCursorCellAndTheBlinkingCharacters) {
  const RenderPhase on{true, true};
  EXPECT_EQ(CellsTouchedByBlink(screen, on, {true, false}), OnlyCells({{10, 40}}));
  EXPECT_EQ(CellsTouchedByBlink(screen, on, {false, true}), OnlyCells({{2, 5}, {2, 6}}));
  EXPECT_EQ(CellsTouchedByBlink(screen, on, {false, false}), OnlyCells({{2, 5}, {2, 6}, {10, 40}}));
  EXPECT_TRUE(CellsTouchedByBlink(screen, on, on).none());

  screen.SetCursorVisible(false);
  EXPECT_TRUE(CellsTouchedByBlink(screen, on, {true, false}).none());
  screen.SetMode(DisplayMode::kGraphics);
  EXPECT_TRUE(CellsTouchedByBlink(screen, on, {false, false}).none());
}

TEST_F(BlinkingScreenTest, TheCursorBlinksWhereItIsPlacedNotWhereLineOutputStands) {
  screen.PlaceCursor(20, 3);
  EXPECT_EQ(CellsTouchedByBlink(screen, {true, true}, {true, false}), OnlyCells({{20, 3}}));
}

TEST_F(BlinkingScreenTest, EveryPixelABlinkChangesLiesInTheCellsItTouches) {
  screen.SetCursorShape(0, 8);  // the full block covers the whole cell
  for (int from = 0; from < 4; ++from) {
    for (int to = 0; to < 4; ++to) {
      const RenderPhase a{(from & 1) != 0, (from & 2) != 0};
      const RenderPhase b{(to & 1) != 0, (to & 2) != 0};
      SCOPED_TRACE(testing::Message() << "phase " << from << " to " << to);
      const CellSet changed = ChangedCells(RenderScreen(screen, a), RenderScreen(screen, b));
      const CellSet touched = CellsTouchedByBlink(screen, a, b);
      EXPECT_TRUE((changed & ~touched).none());
      EXPECT_EQ(changed.any(), touched.any());
    }
  }
}

TEST(SdlPresenterTest, ChangedCellsBecomeOneSpanPerRowJoinedDownwards) {
  auto rect = [](int x, int y, int w, int h) { return SDL_Rect{x, y, w, h}; };
  struct AreasCase {
    const char* name;
    CellSet cells;
    std::vector<SDL_Rect> expected;
  };
  CellSet wholeScreen;
  wholeScreen.set();
  const AreasCase cases[] = {
      {"nothing", {}, {}},
      {"one cell", OnlyCells({{1, 1}}), {rect(0, 0, 8, 14)}},
      {"last cell", OnlyCells({{25, 80}}), {rect(632, 336, 8, 14)}},
      {"two apart in a row", OnlyCells({{13, 4}, {13, 70}}), {rect(24, 168, 536, 14)}},
      {"same span in three rows",
       OnlyCells({{5, 2}, {5, 3}, {6, 2}, {6, 3}, {7, 2}, {7, 3}}),
       {rect(8, 56, 16, 42)}},
      {"different spans",
       OnlyCells({{5, 2}, {6, 2}, {6, 3}}),
       {rect(8, 56, 8, 14), rect(8, 70, 16, 14)}},
      {"same span, rows apart",
       OnlyCells({{5, 2}, {7, 2}}),
       {rect(8, 56, 8, 14), rect(8, 84, 8, 14)}},
      {"whole screen", wholeScreen, {rect(0, 0, 640, 350)}},
  };
  for (const AreasCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto areas = PictureAreasOf(c.cells);
    ASSERT_EQ(areas.size(), c.expected.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
      EXPECT_EQ(areas[i].x, c.expected[i].x);
      EXPECT_EQ(areas[i].y, c.expected[i].y);
      EXPECT_EQ(areas[i].w, c.expected[i].w);
      EXPECT_EQ(areas[i].h, c.expected[i].h);
    }
  }
}

// --- scaling into the window ---------------------------------------------------------------

// Window sizes in pixels: the default, exact multiples, wide and tall screens, HiDPI, sizes
// that scale by odd factors, and the smallest window, which shrinks the picture.
const std::pair<int, int> kWindowSizes[] = {{960, 720},   {640, 480},   {1280, 1024},
                                            {1920, 1080}, {3840, 2160}, {1366, 768},
                                            {701, 900},   {2560, 1600}, {320, 240}};

// How much of picture pixel p (of `length`) window pixel i of a line of `windowLength`
// covers, in window pixels: the overlap of [i, i + 1) and [p * s, (p + 1) * s).
double Coverage(int i, int p, int windowLength, int length) {
  const double scale = static_cast<double>(windowLength) / length;
  return std::max(0.0,
                  std::min(i + 1.0, (p + 1) * scale) - std::max(static_cast<double>(i), p * scale));
}

// The weight window pixel i of the line gives picture pixel p, 0 when it does not show it.
int WeightOf(const LineScaling& line, int i, int p) {
  const auto at = static_cast<std::size_t>(i);
  const int k = p - line.first[at];
  if (k < 0 || k >= line.count[at]) return 0;
  return line.weights[static_cast<std::size_t>(line.offset[at] + k)];
}

TEST(SdlPresenterTest, EveryWindowPixelAveragesThePicturePixelsItCovers) {
  for (const auto& [width, height] : kWindowSizes) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const PictureScaling scaling = ScalingFor(width, height);
    const SDL_Rect area = FourThreeArea(width, height);
    EXPECT_EQ(scaling.area.x, area.x);
    EXPECT_EQ(scaling.area.w, area.w);
    for (const auto& [line, windowLength, length] :
         {std::tuple{&scaling.columns, area.w, kGraphicsWidth},
          std::tuple{&scaling.rows, area.h, kGraphicsHeight}}) {
      ASSERT_EQ(static_cast<int>(line->first.size()), windowLength);
      for (int i = 0; i < windowLength; ++i) {
        int sum = 0;
        for (int p = 0; p < length; ++p) {
          const int weight = WeightOf(*line, i, p);
          sum += weight;
          // Each weight is the covered share, rounded; a picture pixel it barely touches may
          // round to nothing.
          ASSERT_NEAR(weight, Coverage(i, p, windowLength, length) * kFullWeight, 1.0)
              << "window pixel " << i << ", picture pixel " << p;
        }
        ASSERT_EQ(sum, kFullWeight) << "window pixel " << i;
      }
    }
  }
}

TEST(SdlPresenterTest, EveryPicturePixelWeighsTheSameAndNoneVanishes) {
  // What a screenshot of one-pixel lines measures: the sum of a picture pixel's weights
  // over the window. Evenly scaled, each is (window length / picture length) pixels.
  for (const auto& [width, height] : kWindowSizes) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const PictureScaling scaling = ScalingFor(width, height);
    for (const auto& [line, length] :
         {std::pair{&scaling.columns, kGraphicsWidth}, std::pair{&scaling.rows, kGraphicsHeight}}) {
      const int windowLength = static_cast<int>(line->first.size());
      const double even = static_cast<double>(windowLength) / length * kFullWeight;
      for (int p = 0; p < length; ++p) {
        int weight = 0;
        for (int i = 0; i < windowLength; ++i) weight += WeightOf(*line, i, p);
        ASSERT_NEAR(weight, even, 0.02 * even + 2) << "picture pixel " << p;
      }
    }
  }
}

TEST(SdlPresenterTest, AreaScalingIsSharpInsideEachPicturePixel) {
  // From one-to-one up, only a window pixel that lies across the border of two picture
  // pixels mixes them: at most one per border, and exact whole multiples mix none.
  for (const auto& [width, height] : kWindowSizes) {
    const PictureScaling scaling = ScalingFor(width, height);
    if (scaling.area.w < kGraphicsWidth || scaling.area.h < kGraphicsHeight) continue;
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    for (const auto& [line, length] :
         {std::pair{&scaling.columns, kGraphicsWidth}, std::pair{&scaling.rows, kGraphicsHeight}}) {
      const auto mixed = std::ranges::count_if(line->count, [](int count) { return count > 1; });
      EXPECT_LE(mixed, length - 1);
      EXPECT_EQ(line->mostPixels, mixed > 0 ? 2 : 1);
      if (static_cast<int>(line->first.size()) % length == 0) {
        EXPECT_EQ(mixed, 0);
      }
    }
  }
}

TEST(SdlPresenterTest, TheMiddleOfEachPicturePixelsWindowAreaShowsItAlone) {
  // The end-to-end tests read each emulated pixel at this point of a screenshot of the
  // window at its default size. From twice the picture's size up every picture pixel
  // holds whole window pixels; between once and twice some have only mixed ones.
  for (const auto& [width, height] : kWindowSizes) {
    const PictureScaling scaling = ScalingFor(width, height);
    const bool twice =
        scaling.area.w >= 2 * kGraphicsWidth && scaling.area.h >= 2 * kGraphicsHeight;
    if (!twice && !(width == 960 && height == 720)) continue;
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    for (const auto& [line, length] :
         {std::pair{&scaling.columns, kGraphicsWidth}, std::pair{&scaling.rows, kGraphicsHeight}}) {
      const int windowLength = static_cast<int>(line->first.size());
      for (int p = 0; p < length; ++p) {
        const int middle = (2 * p + 1) * windowLength / (2 * length);
        ASSERT_EQ(WeightOf(*line, middle, p), kFullWeight) << "picture pixel " << p;
      }
    }
  }
}

TEST(SdlPresenterTest, NearestScalingTakesThePicturePixelUnderEachWindowPixelsMiddle) {
  const PictureScaling scaling = ScalingFor(1366, 768, ScalingFilter::kNearest);
  ASSERT_EQ(scaling.columns.mostPixels, 1);
  ASSERT_EQ(scaling.rows.mostPixels, 1);
  const int windowWidth = scaling.area.w;
  for (int i = 0; i < windowWidth; ++i) {
    const double middle = (i + 0.5) * kGraphicsWidth / windowWidth;
    ASSERT_EQ(scaling.columns.first[static_cast<std::size_t>(i)], static_cast<int>(middle)) << i;
  }
}

TEST(SdlPresenterTest, AWindowAreaCoversExactlyTheWindowPixelsThatShowThePictureArea) {
  const SDL_Rect pictureAreas[] = {{0, 0, 8, 14},    {632, 336, 8, 14}, {24, 168, 536, 14},
                                   {0, 0, 640, 350}, {8, 56, 16, 42},   {317, 99, 3, 1}};
  for (const ScalingFilter filter : {ScalingFilter::kArea, ScalingFilter::kNearest}) {
    for (const auto& [width, height] : kWindowSizes) {
      const PictureScaling scaling = ScalingFor(width, height, filter);
      for (const SDL_Rect& picture : pictureAreas) {
        SCOPED_TRACE(testing::Message()
                     << width << "x" << height << " picture area " << picture.x << "," << picture.y
                     << " " << picture.w << "x" << picture.h);
        const SDL_Rect window = WindowAreaOf(picture, scaling);
        auto shows = [](const LineScaling& line, int i, int from, int to) {
          for (int p = from; p < to; ++p) {
            if (WeightOf(line, i, p) > 0) return true;
          }
          return false;
        };
        for (int column = 0; column < scaling.area.w; ++column) {
          const bool inside =
              column >= window.x - scaling.area.x && column < window.x - scaling.area.x + window.w;
          ASSERT_EQ(inside, shows(scaling.columns, column, picture.x, picture.x + picture.w))
              << "column " << column;
        }
        for (int row = 0; row < scaling.area.h; ++row) {
          const bool inside =
              row >= window.y - scaling.area.y && row < window.y - scaling.area.y + window.h;
          ASSERT_EQ(inside, shows(scaling.rows, row, picture.y, picture.y + picture.h))
              << "row " << row;
        }
      }
    }
  }
  // Shrunk to half, every picture column still shows.
  const SDL_Rect shrunk = WindowAreaOf(SDL_Rect{1, 0, 1, 1}, ScalingFor(320, 240));
  EXPECT_EQ(shrunk.w, 1);
}

// A window surface in memory, with rows padded like real surfaces can be.
class WindowImage {
 public:
  WindowImage(int width, int height)
      : scaling_(ScalingFor(width, height)),
        pitchPixels_(width + 3),
        pixels_(static_cast<std::size_t>(pitchPixels_) * height, kUntouched) {}

  void Draw(const std::vector<std::uint32_t>& picture, const SDL_Rect& windowArea) {
    std::uint32_t* corner =
        &pixels_[static_cast<std::size_t>(windowArea.y) * pitchPixels_ + windowArea.x];
    ScalePicture(picture, scaling_, windowArea, corner, pitchPixels_ * 4, kAlpha);
  }
  void DrawAll(const std::vector<std::uint32_t>& picture) { Draw(picture, scaling_.area); }
  // What the presenter sends when the picture changes from `before` to `after`.
  void DrawChanges(const std::vector<std::uint32_t>& before,
                   const std::vector<std::uint32_t>& after) {
    for (const SDL_Rect& area : PictureAreasOf(ChangedCells(before, after)))
      Draw(after, WindowAreaOf(area, scaling_));
  }

  std::uint32_t At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * pitchPixels_ + x];
  }
  const PictureScaling& Scaling() const { return scaling_; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

  static constexpr std::uint32_t kUntouched = 0x5A5A5A5A;
  static constexpr std::uint32_t kAlpha = 0xFF000000;

 private:
  PictureScaling scaling_;
  int pitchPixels_;
  std::vector<std::uint32_t> pixels_;
};

// The colour a window pixel should have, worked out channel by channel from the covered
// shares in floating point.
std::uint32_t ExpectedColour(const std::vector<std::uint32_t>& picture,
                             const PictureScaling& scaling, int column, int row) {
  double channels[3] = {};
  // Only picture pixels near the window pixel's place can be covered by it.
  const int firstY = std::max(row * kGraphicsHeight / scaling.area.h - 1, 0);
  const int firstX = std::max(column * kGraphicsWidth / scaling.area.w - 1, 0);
  for (int y = firstY; y < std::min(firstY + 5, kGraphicsHeight); ++y) {
    const double down = Coverage(row, y, scaling.area.h, kGraphicsHeight);
    if (down == 0) continue;
    for (int x = firstX; x < std::min(firstX + 5, kGraphicsWidth); ++x) {
      const double across = Coverage(column, x, scaling.area.w, kGraphicsWidth);
      if (across == 0) continue;
      const std::uint32_t colour =
          picture[static_cast<std::size_t>(y) * kGraphicsWidth + static_cast<std::size_t>(x)];
      for (int c = 0; c < 3; ++c) channels[c] += down * across * ((colour >> (16 - 8 * c)) & 0xFF);
    }
  }
  // The coverages of a window pixel add up to one window pixel.
  std::uint32_t colour = 0;
  for (int c = 0; c < 3; ++c)
    colour |= static_cast<std::uint32_t>(std::lround(channels[c])) << (16 - 8 * c);
  return colour;
}

bool CloseColours(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        tolerance) {
      return false;
    }
  }
  return true;
}

TEST(SdlPresenterTest, ScalingDrawsEachWindowPixelFromThePicturePixelsItCoversAndNothingOutside) {
  // Few colours with sharp edges, as the program's screens have, and a band of one-pixel
  // stripes; every window pixel within a step of rounding of the exact average.
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight,
                                     0x0000AA);
  for (int y = 100; y < 140; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      picture[static_cast<std::size_t>(y) * kGraphicsWidth + static_cast<std::size_t>(x)] =
          (x + y) % 2 == 0 ? 0xFFFFFF : (x % 3 == 0 ? 0xAA5500 : 0x000000);
    }
  }
  for (const auto& [width, height] :
       {std::pair{960, 720}, std::pair{1366, 768}, std::pair{701, 900}, std::pair{320, 240}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    WindowImage image(width, height);
    image.DrawAll(picture);
    const PictureScaling& scaling = image.Scaling();
    for (int y = 0; y < height; ++y) {
      const int row = y - scaling.area.y;
      const bool bandRow = row >= 0 && row < scaling.area.h &&
                           (row + 1) * 350 >= 99 * scaling.area.h &&
                           row * 350 <= 141 * scaling.area.h;
      for (int x = 0; x < width + 3; ++x) {
        const int column = x - scaling.area.x;
        const bool inArea =
            column >= 0 && column < scaling.area.w && row >= 0 && row < scaling.area.h;
        if (!inArea) {
          ASSERT_EQ(image.At(x, y), WindowImage::kUntouched) << "window pixel " << x << "," << y;
          continue;
        }
        // Outside the band, one check a few pixels is enough to see the plain colour.
        if (!bandRow && (x % 7 != 0 || y % 5 != 0)) continue;
        const std::uint32_t expected =
            ExpectedColour(picture, scaling, column, row) | WindowImage::kAlpha;
        ASSERT_TRUE(CloseColours(image.At(x, y), expected, 1))
            << "window pixel " << x << "," << y << ": " << std::hex << image.At(x, y) << " for "
            << expected;
      }
    }
  }
}

TEST(SdlPresenterTest, DrawingOnlyTheChangedCellsGivesTheSameWindowAsDrawingItAll) {
  Screen screen;
  screen.Color(15, 1);
  screen.Cls();
  screen.Locate(2, 30);
  screen.Print("MAIN MENU");
  screen.Locate(13, 4);
  screen.SetCursorVisible(true);
  const auto before = RenderScreen(screen, {true, true});

  Screen changed = screen;
  changed.Locate(13, 4);
  changed.Print("KM");
  changed.Locate(25, 1);
  changed.Color(16 + 12, 0);
  changed.Print("PRESS F1");
  changed.Locate(25, 80);
  changed.Print("!");
  const auto after = RenderScreen(changed, {true, false});
  ASSERT_TRUE(ChangedCells(before, after).any());

  for (const auto& [width, height] : kWindowSizes) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    WindowImage partly(width, height);
    partly.DrawAll(before);
    partly.DrawChanges(before, after);
    WindowImage whole(width, height);
    whole.DrawAll(after);
    EXPECT_TRUE(partly.Pixels() == whole.Pixels());
  }
}
}  // namespace
}  // namespace keyfox
