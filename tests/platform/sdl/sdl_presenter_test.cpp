#include "platform/sdl/sdl_presenter.h"

#include <gtest/gtest.h>

#include <cstdint>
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
      {0.0, true, true},     {7.9 / 60, true, true},  {8.0 / 60, true, false}, {15.9 / 60, true, false},
      {16.0 / 60, false, true}, {24.0 / 60, false, false}, {32.0 / 60, true, true},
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
      {0, 0, 1, 1},    {7, 13, 1, 1},     {8, 0, 1, 2},      {7, 14, 2, 1},
      {639, 0, 1, 80}, {0, 349, 25, 1},   {639, 349, 25, 80}, {324, 181, 13, 41},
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
  screen.Print("A");     // 'E' becomes 'A'
  screen.Locate(3, 12);
  screen.Print("N");     // the same glyph in the same colours: nothing to redraw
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
      {"same span in three rows", OnlyCells({{5, 2}, {5, 3}, {6, 2}, {6, 3}, {7, 2}, {7, 3}}), {rect(8, 56, 16, 42)}},
      {"different spans", OnlyCells({{5, 2}, {6, 2}, {6, 3}}), {rect(8, 56, 8, 14), rect(8, 70, 16, 14)}},
      {"same span, rows apart", OnlyCells({{5, 2}, {7, 2}}), {rect(8, 56, 8, 14), rect(8, 84, 8, 14)}},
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
const std::pair<int, int> kWindowSizes[] = {{960, 720},  {640, 480},  {1280, 1024}, {1920, 1080}, {3840, 2160},
                                            {1366, 768}, {701, 900},  {2560, 1600}, {320, 240}};

TEST(SdlPresenterTest, ScalingShowsEveryPicturePixelEvenlyOverThe4To3Area) {
  for (const auto& [width, height] : kWindowSizes) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const PictureScaling scaling = ScalingFor(width, height);
    const SDL_Rect area = FourThreeArea(width, height);
    EXPECT_EQ(scaling.area.x, area.x);
    EXPECT_EQ(scaling.area.w, area.w);
    ASSERT_EQ(static_cast<int>(scaling.sourceColumn.size()), area.w);
    ASSERT_EQ(static_cast<int>(scaling.sourceRow.size()), area.h);
    auto checkLine = [](const std::vector<int>& sources, int pictureLength) {
      std::vector<int> shown(static_cast<std::size_t>(pictureLength));
      for (std::size_t i = 0; i < sources.size(); ++i) {
        ASSERT_GE(sources[i], 0);
        ASSERT_LT(sources[i], pictureLength);
        if (i > 0) {
          ASSERT_GE(sources[i], sources[i - 1]);
        }
        ++shown[static_cast<std::size_t>(sources[i])];
      }
      // Sharp and even: every picture pixel as wide as the others or one window pixel less.
      const int least = static_cast<int>(sources.size()) / pictureLength;
      for (const int times : shown) {
        EXPECT_GE(times, least);
        EXPECT_LE(times, least + 1);
      }
    };
    checkLine(scaling.sourceColumn, kGraphicsWidth);
    checkLine(scaling.sourceRow, kGraphicsHeight);
  }
}

TEST(SdlPresenterTest, TheMiddleOfEachPicturePixelsWindowAreaShowsIt) {
  // The end-to-end test reads each emulated pixel at this point of a screenshot.
  for (const auto& [width, height] : kWindowSizes) {
    const PictureScaling scaling = ScalingFor(width, height);
    if (scaling.area.w < kGraphicsWidth || scaling.area.h < kGraphicsHeight) continue;
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const int column = (2 * x + 1) * scaling.area.w / (2 * kGraphicsWidth);
      ASSERT_EQ(scaling.sourceColumn[static_cast<std::size_t>(column)], x);
    }
    for (int y = 0; y < kGraphicsHeight; ++y) {
      const int row = (2 * y + 1) * scaling.area.h / (2 * kGraphicsHeight);
      ASSERT_EQ(scaling.sourceRow[static_cast<std::size_t>(row)], y);
    }
  }
}

TEST(SdlPresenterTest, AWindowAreaCoversExactlyTheWindowPixelsThatShowThePictureArea) {
  const SDL_Rect pictureAreas[] = {{0, 0, 8, 14}, {632, 336, 8, 14}, {24, 168, 536, 14}, {0, 0, 640, 350},
                                   {8, 56, 16, 42}, {317, 99, 3, 1}};
  for (const auto& [width, height] : kWindowSizes) {
    const PictureScaling scaling = ScalingFor(width, height);
    for (const SDL_Rect& picture : pictureAreas) {
      SCOPED_TRACE(testing::Message() << width << "x" << height << " picture area " << picture.x << "," << picture.y
                                      << " " << picture.w << "x" << picture.h);
      const SDL_Rect window = WindowAreaOf(picture, scaling);
      for (int column = 0; column < scaling.area.w; ++column) {
        const int source = scaling.sourceColumn[static_cast<std::size_t>(column)];
        const bool inside = column >= window.x - scaling.area.x && column < window.x - scaling.area.x + window.w;
        ASSERT_EQ(inside, source >= picture.x && source < picture.x + picture.w) << "column " << column;
      }
      for (int row = 0; row < scaling.area.h; ++row) {
        const int source = scaling.sourceRow[static_cast<std::size_t>(row)];
        const bool inside = row >= window.y - scaling.area.y && row < window.y - scaling.area.y + window.h;
        ASSERT_EQ(inside, source >= picture.y && source < picture.y + picture.h) << "row " << row;
      }
    }
  }
  // Shrunk to half, every other picture column is not shown at all.
  const SDL_Rect hidden = WindowAreaOf(SDL_Rect{0, 0, 1, 1}, ScalingFor(320, 240));
  EXPECT_EQ(hidden.w, 0);
}

// A window surface in memory, with rows padded like real surfaces can be.
class WindowImage {
 public:
  WindowImage(int width, int height)
      : scaling_(ScalingFor(width, height)),
        pitchPixels_(width + 3),
        pixels_(static_cast<std::size_t>(pitchPixels_) * height, kUntouched) {}

  void Draw(const std::vector<std::uint32_t>& picture, const SDL_Rect& windowArea) {
    std::uint32_t* corner = &pixels_[static_cast<std::size_t>(windowArea.y) * pitchPixels_ + windowArea.x];
    ScalePicture(picture, scaling_, windowArea, corner, pitchPixels_ * 4, kAlpha);
  }
  void DrawAll(const std::vector<std::uint32_t>& picture) { Draw(picture, scaling_.area); }
  // What the presenter sends when the picture changes from `before` to `after`.
  void DrawChanges(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after) {
    for (const SDL_Rect& area : PictureAreasOf(ChangedCells(before, after))) Draw(after, WindowAreaOf(area, scaling_));
  }

  std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * pitchPixels_ + x]; }
  const PictureScaling& Scaling() const { return scaling_; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

  static constexpr std::uint32_t kUntouched = 0x5A5A5A5A;
  static constexpr std::uint32_t kAlpha = 0xFF000000;

 private:
  PictureScaling scaling_;
  int pitchPixels_;
  std::vector<std::uint32_t> pixels_;
};

TEST(SdlPresenterTest, ScalingDrawsEachWindowPixelFromItsPicturePixelAndNothingOutside) {
  const auto picture = DistinctPicture();
  for (const auto& [width, height] : {std::pair{960, 720}, std::pair{1366, 768}, std::pair{701, 900}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    WindowImage image(width, height);
    image.DrawAll(picture);
    const PictureScaling& scaling = image.Scaling();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width + 3; ++x) {
        const int column = x - scaling.area.x;
        const int row = y - scaling.area.y;
        const bool inArea = column >= 0 && column < scaling.area.w && row >= 0 && row < scaling.area.h;
        const std::uint32_t expected =
            inArea ? picture[static_cast<std::size_t>(scaling.sourceRow[static_cast<std::size_t>(row)]) * kGraphicsWidth +
                             static_cast<std::size_t>(scaling.sourceColumn[static_cast<std::size_t>(column)])] |
                         WindowImage::kAlpha
                   : WindowImage::kUntouched;
        ASSERT_EQ(image.At(x, y), expected) << "window pixel " << x << "," << y;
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
