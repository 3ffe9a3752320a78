#include "platform/tone_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

namespace keyfox {
namespace {

// At 18200 samples per second one tick is exactly 1000 samples.
constexpr int kThousandPerTick = 18200;

// Renders `count` samples and gives the (first, end) ranges of non-zero ones.
std::vector<std::pair<std::int64_t, std::int64_t>> SoundingRanges(ToneFeed& feed, std::int64_t count) {
  std::vector<float> out(static_cast<std::size_t>(count));
  const std::int64_t origin = feed.Position();
  feed.Render(out);
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
  for (std::int64_t i = 0; i < count; ++i) {
    if (out[static_cast<std::size_t>(i)] == 0.0f) continue;
    if (!ranges.empty() && ranges.back().second == origin + i) {
      ranges.back().second = origin + i + 1;
    } else {
      ranges.emplace_back(origin + i, origin + i + 1);
    }
  }
  return ranges;
}

TEST(ToneFeedTest, SoundQueuedInSilenceStartsAtTheNextSampleRendered) {
  ToneFeed feed(kThousandPerTick);
  std::vector<float> silence(300);
  feed.TakeQueued();
  feed.Render(silence);
  const ToneFeed::Ticket tone = feed.Queue(1000, 1);
  EXPECT_FALSE(feed.Started(tone));
  EXPECT_EQ(feed.TakeQueued(), 1000);
  EXPECT_FALSE(feed.Started(tone));
  std::vector<float> one(1);
  feed.Render(one);
  EXPECT_TRUE(feed.Started(tone));
}

TEST(ToneFeedTest, SoundQueuedBeforeTheLastEndsFollowsWithoutAGap) {
  // A writer that renders only what is queued stops at the end of the silence; the tone
  // queued after that (late, but before the server ran out) goes on from the same sample.
  ToneFeed feed(kThousandPerTick);
  feed.Queue(1000, 1);
  const ToneFeed::Ticket gap = feed.Queue(0, 0.5);
  EXPECT_EQ(feed.TakeQueued(), 1500);
  std::vector<float> first(1500);
  feed.Render(first);
  EXPECT_TRUE(feed.Started(gap));
  EXPECT_EQ(feed.TakeQueued(), 0);
  const ToneFeed::Ticket late = feed.Queue(1000, 1);
  EXPECT_EQ(feed.SamplesBeforeStart(late), 0);  // not on the timeline yet: any moment
  EXPECT_EQ(feed.TakeQueued(), 1000);
  EXPECT_EQ(feed.SamplesBeforeStart(late), 1);
  const auto ranges = SoundingRanges(feed, 1200);
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_EQ(ranges[0].first, 1500);
  EXPECT_EQ(ranges[0].second, 2500);
}

TEST(ToneFeedTest, StartsAreReportedInOrderAndEmptySoundsStartWhenReached) {
  ToneFeed feed(kThousandPerTick);
  const ToneFeed::Ticket tone = feed.Queue(1000, 0.2);
  const ToneFeed::Ticket empty = feed.Queue(0, 0);
  const ToneFeed::Ticket after = feed.Queue(0, 0.3);
  feed.TakeQueued();
  std::vector<float> block(150);
  feed.Render(block);
  EXPECT_TRUE(feed.Started(tone));
  EXPECT_FALSE(feed.Started(empty));
  EXPECT_EQ(feed.SamplesBeforeStart(after), 51);
  block.resize(50);
  feed.Render(block);  // at sample 200: the empty sound is reached, the silence not begun
  EXPECT_TRUE(feed.Started(empty));
  EXPECT_FALSE(feed.Started(after));
  block.resize(1);
  feed.Render(block);
  EXPECT_TRUE(feed.Started(after));
}

TEST(ToneFeedTest, QuietCountsSilenceRenderedAfterTheLastSoundOnly) {
  ToneFeed feed(kThousandPerTick);
  feed.Queue(1000, 0.1);
  EXPECT_EQ(feed.QuietSamples(), 0);
  feed.TakeQueued();
  std::vector<float> block(400);
  feed.Render(block);
  EXPECT_EQ(feed.QuietSamples(), 300);
  feed.Queue(1000, 0.1);  // waiting to be taken: not quiet any more
  EXPECT_EQ(feed.QuietSamples(), 0);
}

TEST(ToneFeedTest, MoreSoundsWaitingThanItHoldsIsAnError) {
  ToneFeed feed(kThousandPerTick);
  for (std::size_t i = 0; i < ToneFeed::kMaxWaiting; ++i) feed.Queue(1000, 0.1);
  EXPECT_THROW(feed.Queue(1000, 0.1), std::logic_error);
  feed.TakeQueued();
  EXPECT_NO_THROW(feed.Queue(1000, 0.1));
}

TEST(ToneFeedTest, ProgramAndRendererThreadsLoseNoSoundAndLeaveNoGap) {
  // The program's side queues each sound once the one before it has started, as the
  // desktop host does; an audio thread renders blocks meanwhile. Every tone must come
  // out whole, at its place on one unbroken timeline.
  constexpr int kSounds = 400;
  constexpr double kTicks = 0.1;  // 100 samples
  ToneFeed feed(kThousandPerTick);
  std::atomic<bool> done{false};
  std::atomic<std::size_t> renderedCount{0};
  std::vector<float> rendered;  // the renderer's until it is joined
  std::thread renderer([&] {
    std::vector<float> block;
    while (!done.load()) {
      // Like the PulseAudio writer: never past what is queued.
      const std::int64_t queued = feed.TakeQueued();
      if (queued == 0) {
        std::this_thread::yield();
        continue;
      }
      block.resize(static_cast<std::size_t>(std::min<std::int64_t>(queued, 37)));
      feed.Render(block);
      rendered.insert(rendered.end(), block.begin(), block.end());
      renderedCount = rendered.size();
    }
  });
  ToneFeed::Ticket last{};
  for (int i = 0; i < kSounds; ++i) {
    last = feed.Queue(i % 2 == 0 ? 1000 : 0, kTicks);
    while (!feed.Started(last)) std::this_thread::yield();
  }
  // The last sound has started; wait until it has been rendered to its end.
  while (renderedCount.load() < static_cast<std::size_t>(kSounds * 100)) std::this_thread::yield();
  done = true;
  renderer.join();
  std::int64_t toneSamples = 0;
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const bool sounding = rendered[i] != 0.0f;
    const bool inTone = i < static_cast<std::size_t>(kSounds * 100) && (i / 100) % 2 == 0;
    if (sounding && !inTone) FAIL() << "sound at sample " << i;
    toneSamples += sounding;
  }
  // A tone's raised-cosine edge may touch zero at a sample or two; none may be missing.
  EXPECT_GE(toneSamples, kSounds / 2 * 100 - kSounds);
}

}  // namespace
}  // namespace keyfox
