#include "platform/sdl/sdl_presenter.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace keyfox
