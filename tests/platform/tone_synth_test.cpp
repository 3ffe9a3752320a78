#include "platform/tone_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/host.h"

namespace keyfox {
namespace {

// At 18200 samples per second one tick is exactly 1000 samples.
constexpr int kThousandPerTick = 18200;

std::vector<float> RenderSamples(ToneSynth& synth, std::int64_t count) {
  std::vector<float> out(static_cast<std::size_t>(count));
  synth.Render(out);
  return out;
}

float LargestStep(const std::vector<float>& samples) {
  float largest = 0;
  for (std::size_t i = 1; i < samples.size(); ++i)
    largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
  return largest;
}

TEST(ToneSynthTest, SoundsFollowEachOtherAtTheirRoundedExactBoundaries) {
  // "E" at 20 WPM with multiplier 3: tone d, silence d, silence 3d, d = 18.1818 / 20.
  const double dit = static_cast<double>(18.1818f / 20);
  ToneSynth synth(kThousandPerTick);
  EXPECT_EQ(synth.Queue(1100, dit), (SoundSpan{0, 909}));
  EXPECT_EQ(synth.Queue(0, dit), (SoundSpan{909, 1818}));
  // 4.54545 ticks end at 4545.45 samples: the last silence takes 2727, not 2728.
  EXPECT_EQ(synth.Queue(0, 3 * dit), (SoundSpan{1818, 4545}));
  EXPECT_EQ(synth.QueuedEnd(), 4545);
}

TEST(ToneSynthTest, RoundingNeverAddsUp) {
  // A third of a tick is 333.33 samples: rounding each length alone would give 333 and
  // lose a sample every three sounds; the boundaries stay on the exact timeline.
  ToneSynth synth(kThousandPerTick);
  for (int k = 1; k <= 3000; ++k) {
    const SoundSpan span = synth.Queue(k % 2 ? 700 : 0, 1.0 / 3.0);
    ASSERT_EQ(span.end, std::llround(k * 1000.0L / 3)) << "sound " << k;
    synth.Skip(span.end - synth.Position());
  }
  EXPECT_EQ(synth.QueuedEnd(), 1'000'000);
}

TEST(ToneSynthTest, LongRunEndsWithinHalfASampleOfItsExactLength) {
  // Float dit lengths as the sender makes them, at a device rate.
  const float dit = 18.1818f / 13;
  const double lengths[] = {dit, dit, 3.0f * dit, dit, 3 * dit};
  ToneSynth synth(48000);
  long double exactTicks = 0;
  for (int round = 0; round < 2000; ++round) {
    for (const double ticks : lengths) {
      synth.Queue(round % 2 ? 1100 : 0, ticks);
      exactTicks += ticks;
      synth.Skip(synth.QueuedEnd() - synth.Position());
    }
  }
  const long double exactSamples = exactTicks * 48000 / kTicksPerSecond;
  EXPECT_LE(std::abs(static_cast<long double>(synth.QueuedEnd()) - exactSamples), 0.5L);
}

TEST(ToneSynthTest, RequestStartsWhenItsFirstSampleIsWritten) {
  ToneSynth synth(kThousandPerTick);
  const SoundSpan first = synth.Queue(1000, 0.1);  // samples 0..99
  EXPECT_FALSE(synth.Started(first));
  RenderSamples(synth, 1);
  EXPECT_TRUE(synth.Started(first));
  // The next request waits behind the first and starts where it ends.
  const SoundSpan second = synth.Queue(0, 0.05);
  EXPECT_EQ(second, (SoundSpan{100, 150}));
  RenderSamples(synth, 99);
  EXPECT_TRUE(synth.Finished(first));
  EXPECT_FALSE(synth.Started(second));
  RenderSamples(synth, 1);
  EXPECT_TRUE(synth.Started(second));
  EXPECT_FALSE(synth.Finished(second));
}

TEST(ToneSynthTest, AfterTheQueueRanDryTheNextSoundStartsAtOnce) {
  ToneSynth synth(kThousandPerTick);
  synth.Queue(800, 0.1);
  RenderSamples(synth, 250);  // the tone ended at 100; silence since
  const SoundSpan late = synth.Queue(800, 0.1);
  EXPECT_EQ(late, (SoundSpan{250, 350}));
  // Exact time now counts from 250: two thirds of a tick more end at 250 + 667.
  EXPECT_EQ(synth.Queue(0, 2.0 / 3.0).end, 350 + 667);
}

TEST(ToneSynthTest, EmptyAndNegativeSoundsTakeNoSamples) {
  ToneSynth synth(kThousandPerTick);
  synth.Queue(0, 0.01);  // 0..9
  const SoundSpan empty = synth.Queue(1000, 0);
  EXPECT_EQ(empty, (SoundSpan{10, 10}));
  EXPECT_EQ(synth.Queue(0, -3), (SoundSpan{10, 10}));
  RenderSamples(synth, 9);
  EXPECT_FALSE(synth.Started(empty));
  RenderSamples(synth, 1);
  EXPECT_TRUE(synth.Started(empty));
  EXPECT_EQ(synth.Queue(1000, 0.01), (SoundSpan{10, 20}));
}

TEST(ToneSynthTest, SilenceIsExactZerosAndTonesAreNot) {
  ToneSynth synth(kThousandPerTick);
  synth.Queue(0, 0.5);
  synth.Queue(1100, 0.5);
  synth.Queue(0, 0.5);
  const auto samples = RenderSamples(synth, 2000);  // 500 past the end
  EXPECT_TRUE(
      std::all_of(samples.begin(), samples.begin() + 500, [](float s) { return s == 0.0f; }));
  EXPECT_TRUE(
      std::all_of(samples.begin() + 1000, samples.end(), [](float s) { return s == 0.0f; }));
  const auto tone = std::vector<float>(samples.begin() + 500, samples.begin() + 1000);
  EXPECT_GT(*std::max_element(tone.begin(), tone.end()), 0.99f * ToneSynth::kAmplitude);
}

TEST(ToneSynthTest, EdgesRiseAndFallInsideTheToneWithoutAClick) {
  const int rate = 48000;
  const double hz = 1100;
  ToneSynth synth(rate);
  const SoundSpan tone = synth.Queue(hz, 1.0);  // 2637 samples
  const int edge = synth.EdgeSamples(tone.Length());
  ASSERT_EQ(edge, 384);  // 8 ms
  const auto samples = RenderSamples(synth, tone.end + 10);
  // The first and last samples of the tone are almost silent, the rise is gradual.
  const float firstGain = 0.5f * (1 - static_cast<float>(std::cos(std::numbers::pi * 0.5 / edge)));
  EXPECT_LE(std::abs(samples[0]), ToneSynth::kAmplitude * firstGain + 1e-7f);
  EXPECT_LE(std::abs(samples[static_cast<std::size_t>(tone.end - 1)]),
            ToneSynth::kAmplitude * firstGain + 1e-7f);
  const float halfWayUp = *std::max_element(samples.begin(), samples.begin() + edge / 2);
  EXPECT_LT(halfWayUp, 0.51f * ToneSynth::kAmplitude);
  // No step anywhere is larger than the sine's own steepest step.
  const float sineStep =
      ToneSynth::kAmplitude * static_cast<float>(2 * std::numbers::pi * hz / rate);
  EXPECT_LE(LargestStep(samples), sineStep);
}

TEST(ToneSynthTest, ShortTonesShareTheirLengthBetweenTheEdges) {
  ToneSynth synth(48000);
  EXPECT_EQ(synth.EdgeSamples(100000), 384);
  EXPECT_EQ(synth.EdgeSamples(768), 384);
  EXPECT_EQ(synth.EdgeSamples(767), 383);
  EXPECT_EQ(synth.EdgeSamples(100), 50);
  EXPECT_EQ(synth.EdgeSamples(1), 1);
  // A 20-sample tone still starts and ends near zero.
  ToneSynth shortSynth(kThousandPerTick);
  shortSynth.Queue(1000, 0.02);
  const auto samples = RenderSamples(shortSynth, 20);
  EXPECT_LT(std::abs(samples.front()), 0.01f);
  EXPECT_LT(std::abs(samples.back()), 0.1f);
}

TEST(ToneSynthTest, ChunkSizesDoNotChangeTheSound) {
  // The audio callback asks for blocks of any size; the result must not depend on them.
  auto render = [](std::initializer_list<int> chunks) {
    ToneSynth synth(44100);
    synth.Queue(1100, 0.7);
    synth.Queue(0, 0.3);
    synth.Queue(700, 0.45);
    std::vector<float> all;
    for (int i = 0; all.size() < 4000; ++i) {
      std::vector<float> block(static_cast<std::size_t>(*(chunks.begin() + i % chunks.size())));
      synth.Render(block);
      all.insert(all.end(), block.begin(), block.end());
    }
    all.resize(4000);
    return all;
  };
  const auto whole = render({4000});
  EXPECT_EQ(render({1}), whole);
  EXPECT_EQ(render({7, 256, 13}), whole);
}

TEST(ToneSynthTest, PhaseRunsOnFromToneToTone) {
  // Two back-to-back tones of one frequency are one continuous sine under their edges.
  const int rate = kThousandPerTick;
  ToneSynth synth(rate);
  synth.Queue(500, 1);  // samples 0..999, full level from 146 to 853
  synth.Queue(500, 1);
  const auto samples = RenderSamples(synth, 2000);
  for (const int n : {300, 700, 1300, 1700}) {
    const double expected =
        ToneSynth::kAmplitude * std::sin(2 * std::numbers::pi * 500.0 * n / rate);
    EXPECT_NEAR(samples[static_cast<std::size_t>(n)], expected, 1e-5) << "sample " << n;
  }
}

TEST(ToneSynthTest, ToneHasTheRequestedFrequency) {
  ToneSynth synth(48000);
  synth.Queue(1234, kTicksPerSecond);  // one second
  const auto samples = RenderSamples(synth, 48000);
  int signChanges = 0;
  for (std::size_t i = 1; i < samples.size(); ++i)
    signChanges += (samples[i - 1] < 0) != (samples[i] < 0);
  EXPECT_NEAR(signChanges, 2 * 1234, 2);
}

TEST(ToneSynthTest, SkippingFollowsTheTimelineWithoutSamples) {
  ToneSynth synth(kThousandPerTick);
  const SoundSpan tone = synth.Queue(1000, 1);
  synth.Skip(999);
  EXPECT_TRUE(synth.Started(tone));
  EXPECT_FALSE(synth.Finished(tone));
  synth.Skip(1);
  EXPECT_TRUE(synth.Finished(tone));
  EXPECT_EQ(synth.Queue(0, 1), (SoundSpan{1000, 2000}));
}

}  // namespace
}  // namespace keyfox
