#include "platform/tone_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

namespace keyfox {
namespace {

// At 18200 samples per second one tick is exactly 1000 samples.
constexpr int kThousandPerTick = 18200;

TEST(ToneFeedTest, SoundHandedOverInSilenceStartsAtTheNextSampleRendered) {
  ToneFeed feed(kThousandPerTick);
  std::vector<float> silence(300);
  feed.Render(silence);
  const ToneFeed::Ticket tone = feed.Queue(1000, 1);
  EXPECT_FALSE(feed.Placed(tone));
  EXPECT_TRUE(feed.Busy());
  std::vector<float> one(1);
  feed.Render(one);
  EXPECT_TRUE(feed.Placed(tone));
  EXPECT_TRUE(feed.Started(tone));
  EXPECT_EQ(feed.FirstSample(tone), 300);
}

TEST(ToneFeedTest, AWholeTextHandedOverRendersOnOneTimelineAndStopsAtItsEnd) {
  ToneFeed feed(kThousandPerTick);
  feed.Queue(1000, 1);
  feed.Queue(0, 0.5);
  const ToneFeed::Ticket last = feed.Queue(1000, 0.25);
  std::vector<float> out(5000, 1.0f);
  // A writer that renders only what is handed over gets exactly the text.
  EXPECT_EQ(feed.RenderAvailable(out), 1750u);
  EXPECT_EQ(feed.FirstSample(last), 1500);
  EXPECT_FALSE(feed.Busy());
  EXPECT_EQ(feed.RenderAvailable(out), 0u);
}

TEST(ToneFeedTest, SoundsAreTakenOntoTheTimelineOnlyAsTheRendererReachesThem) {
  ToneFeed feed(kThousandPerTick);
  const ToneFeed::Ticket first = feed.Queue(1000, 1);
  const ToneFeed::Ticket second = feed.Queue(0, 1);
  std::vector<float> block(500);
  feed.Render(block);
  EXPECT_TRUE(feed.Placed(first));
  EXPECT_FALSE(feed.Placed(second));
  std::vector<float> rest(501);
  feed.Render(rest);
  EXPECT_TRUE(feed.Started(second));
  EXPECT_EQ(feed.FirstSample(second), 1000);
}

TEST(ToneFeedTest, WithdrawalDropsWhatHasNotBegunAndTheRestFollowsWithoutAGap) {
  struct Case {
    const char* what;
    std::int64_t renderedBefore;  // samples rendered before the withdrawal
    std::uint64_t lastKept;
  };
  // Sounds of 1000 samples each: tone, silence, tone, silence.
  constexpr std::array<Case, 3> kCases{{
      {"nothing begun", 0, 0},
      {"the first tone begun", 10, 1},
      {"the silence after it begun", 1001, 2},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ToneFeed feed(kThousandPerTick);
    for (int i = 0; i < 4; ++i) feed.Queue(i % 2 == 0 ? 1000 : 0, 1);
    std::vector<float> before(static_cast<std::size_t>(c.renderedBefore));
    feed.Render(before);
    EXPECT_EQ(feed.Withdraw(), c.lastKept);
    // What has begun plays to its end, and nothing withdrawn sounds after it.
    const auto keptEnd = static_cast<std::int64_t>(c.lastKept) * 1000;
    std::vector<float> out(4000);
    EXPECT_EQ(feed.RenderAvailable(out), static_cast<std::size_t>(keptEnd - c.renderedBefore));
    // The rest handed over again (a tone now) follows on the same timeline.
    const ToneFeed::Ticket again = feed.Queue(700, 1);
    EXPECT_EQ(feed.RenderAvailable(out), 1000u);
    EXPECT_EQ(feed.FirstSample(again), keptEnd);
  }
}

TEST(ToneFeedTest, StartsAreReportedInOrderAndEmptySoundsStartWhenReached) {
  ToneFeed feed(kThousandPerTick);
  const ToneFeed::Ticket tone = feed.Queue(1000, 0.2);
  const ToneFeed::Ticket empty = feed.Queue(0, 0);
  const ToneFeed::Ticket after = feed.Queue(0, 0.3);
  std::vector<float> block(100);
  feed.Render(block);
  EXPECT_TRUE(feed.Started(tone));
  EXPECT_FALSE(feed.Started(empty));
  feed.Render(block);  // at sample 200: the empty sound is reached, the silence not begun
  EXPECT_TRUE(feed.Started(empty));
  EXPECT_FALSE(feed.Started(after));
  feed.Render(block);
  EXPECT_TRUE(feed.Started(after));
}

TEST(ToneFeedTest, QuietCountsSilenceRenderedAfterTheLastSoundOnly) {
  ToneFeed feed(kThousandPerTick);
  feed.Queue(1000, 0.1);
  EXPECT_EQ(feed.QuietSamples(), 0);
  std::vector<float> block(300);
  feed.Render(block);
  EXPECT_EQ(feed.QuietSamples(), 200);
  feed.Queue(1000, 0.1);  // waiting to be taken: not quiet any more
  EXPECT_EQ(feed.QuietSamples(), 0);
}

TEST(ToneFeedTest, MoreSoundsWaitingThanItHoldsIsAnError) {
  ToneFeed feed(kThousandPerTick);
  for (std::size_t i = 0; i < ToneFeed::kMaxWaiting; ++i) feed.Queue(1000, 0.001);
  EXPECT_EQ(feed.Room(), 0u);
  EXPECT_THROW(feed.Queue(1000, 0.1), std::logic_error);
  std::vector<float> block(1);
  feed.Render(block);
  EXPECT_GT(feed.Room(), 0u);
  EXPECT_NO_THROW(feed.Queue(1000, 0.1));
}

TEST(ToneFeedTest, WithdrawalsWhileTheRendererRunsLoseNoSoundAndDoubleNone) {
  // The program hands a long text over, withdraws it at moments of its own (as a function
  // key's action does) and hands the rest over again from the first sound not begun; an
  // audio thread renders meanwhile. The result must be the text, whole, on one timeline.
  constexpr int kSounds = 600;
  constexpr double kTicks = 0.1;  // 100 samples
  ToneFeed feed(kThousandPerTick);
  std::atomic<bool> done{false};
  std::vector<float> rendered;  // the renderer's until it is joined
  std::thread renderer([&] {
    std::vector<float> block(37);
    while (!done.load()) {
      const std::size_t count = feed.RenderAvailable(block);
      if (count == 0) std::this_thread::yield();
      const auto end = block.begin() + static_cast<std::ptrdiff_t>(count);
      rendered.insert(rendered.end(), block.begin(), end);
    }
  });
  // Which sound of the text each ticket is.
  std::vector<std::pair<std::uint64_t, int>> handed;
  const auto handFrom = [&](int first) {
    for (int i = first; i < kSounds; ++i) {
      handed.emplace_back(feed.Queue(i % 2 == 0 ? 1000 : 0, kTicks).number, i);
    }
  };
  handFrom(0);
  for (int round = 0; round < 40; ++round) {
    std::this_thread::yield();
    const std::uint64_t lastKept = feed.Withdraw();
    int next = kSounds;
    for (const auto& [number, index] : handed) {
      if (number == lastKept) next = index + 1;
    }
    if (lastKept == 0) next = 0;
    if (next >= kSounds) break;
    handFrom(next);
  }
  while (feed.Busy()) std::this_thread::yield();
  done = true;
  renderer.join();
  ASSERT_EQ(rendered.size(), static_cast<std::size_t>(kSounds * 100));
  std::int64_t toneSamples = 0;
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const bool sounding = rendered[i] != 0.0f;
    const bool inTone = (i / 100) % 2 == 0;
    if (sounding && !inTone) FAIL() << "sound at sample " << i;
    toneSamples += sounding;
  }
  // A tone's raised-cosine edge may touch zero at a sample or two; none may be missing.
  EXPECT_GE(toneSamples, kSounds / 2 * 100 - kSounds);
}

}  // namespace
}  // namespace keyfox
