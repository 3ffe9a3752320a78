// The PulseAudio output's decisions against a scripted server, on a clock the test moves:
// how the heard clock follows what the sink plays, a withdrawal, a start from dry, a server
// that stalls and comes back, and time kept by the clock without a server.

#include "platform/sdl/pulse_feeder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <iostream>
#include <optional>
#include <vector>

#include "platform/tone_feed.h"

namespace keyfox {
namespace {

constexpr int kRate = 16000;
constexpr std::int64_t kStepNs = 1'000'000;  // the server runs in steps of 1 ms
constexpr std::int64_t kStepFrames = kRate / 1000;
constexpr std::int64_t kBytesPerFrame = sizeof(float);
constexpr double kBufferSeconds = 0.100;
constexpr double kTicksPerSecond = 18.2;

double Ticks(double seconds) { return seconds * kTicksPerSecond; }

// A server with one sink: it takes kStepFrames of the stream every step (silence past what
// was written, as a sink that plays on does), and they reach the ear kSinkFrames later.
// It answers a timing request with a report made when the request came, `replyDelayNs`
// later; asks for more when less than the buffer is written ahead; and says when the
// stream ran out. It can be stopped (nothing at all), or its sink suspended (it answers,
// but plays nothing).
class ScriptedServer final : public PlaybackStream {
 public:
  static constexpr std::int64_t kSinkFrames = 160;  // 10 ms
  static constexpr std::int64_t kBufferFrames = static_cast<std::int64_t>(kBufferSeconds * kRate);

  std::int64_t now = 1'000'000'000;
  std::int64_t replyDelayNs = 5'000'000;  // shorter than the sink's latency
  bool stopped = false;
  bool suspended = false;
  // A sink that reads nothing of an empty stream (past its end), as a sink that has stopped.
  bool readsOnlyWhatIsWritten = false;
  std::vector<float> stream;  // by stream frame
  std::int64_t readIndex = 0;
  std::int64_t writeIndex = 0;
  std::vector<StreamPlace> places;  // of each write
  std::vector<std::int64_t> writeStarts;
  int requests = 0;
  int drops = 0;
  int starts = 0;

  std::int64_t NowNanoseconds() const override { return now; }
  std::int64_t WritableFrames() const override {
    return std::max<std::int64_t>(0, kBufferFrames - (writeIndex - readIndex));
  }
  bool Write(std::span<const float> frames, StreamPlace place) override {
    const std::int64_t start = place == StreamPlace::kAtReadIndex ? readIndex : writeIndex;
    const auto end = start + static_cast<std::int64_t>(frames.size());
    if (static_cast<std::int64_t>(stream.size()) < end)
      stream.resize(static_cast<std::size_t>(end));
    std::copy(frames.begin(), frames.end(), stream.begin() + start);
    writeIndex = end;
    places.push_back(place);
    if (place == StreamPlace::kAtReadIndex)
      lastSeekAt_ = ++writeCount_;
    else
      ++writeCount_;
    writeStarts.push_back(start);
    underflowSaid_ = false;
    return true;
  }
  void Start() override { ++starts; }
  void Drop() override {
    ++drops;
    if (!stopped)
      writeIndex = readIndex;
    else
      dropWaiting_ = true;
  }
  bool RequestTiming() override {
    ++requests;
    pending_.push_back({now, now + replyDelayNs, false, {}, writeCount_});
    return true;
  }
  const pa_timing_info* Timing() const override { return reported_ ? &timing_ : nullptr; }
  pa_usec_t AgeOf(const pa_timing_info&) const override {
    return static_cast<pa_usec_t>((now - reportMadeAt_) / 1000);
  }
  void FeedAgainIn(double seconds) override {
    timerAt_ = now + static_cast<std::int64_t>(seconds * 1e9);
  }

  // One step of the server and of the feeding thread's timer.
  void Step(StreamFeeder& feeder) {
    now += kStepNs;
    if (!stopped) {
      if (dropWaiting_) writeIndex = readIndex;
      dropWaiting_ = false;
      if (!suspended) Play();
      // Requests are taken as they come (a stopped server's when it goes on): the report
      // is made then.
      for (Pending& request : pending_) {
        if (!request.made) MakeReport(request);
      }
    }
    if (timerAt_ && now >= *timerAt_) {
      timerAt_.reset();
      feeder.OnFeedTimer();
    }
    if (stopped) return;
    if (!pending_.empty() && now >= pending_.front().answerAt) {
      timing_ = pending_.front().timing;
      // As libpulse does: the writes made since the request are added to the server's
      // write index, unless one of them went where the server reads.
      timing_.write_index = writeIndex * kBytesPerFrame;
      timing_.write_index_corrupt = lastSeekAt_ > pending_.front().writesBefore ? 1 : 0;
      reportMadeAt_ = pending_.front().madeAt;
      reported_ = true;
      pending_.pop_front();
      feeder.OnTiming(true);
    }
    if (!suspended && readIndex >= writeIndex && !underflowSaid_ && writeIndex > 0) {
      underflowSaid_ = true;
      feeder.OnUnderflow(writeIndex * kBytesPerFrame);
    }
    if (!suspended && WritableFrames() >= kBufferFrames / 10) feeder.OnWriteRequest();
  }

  // The stream frame the ear hears now.
  std::int64_t EarFrame() const { return readIndex - kSinkFrames; }
  // The first stream frame at or after `from` that is not silent.
  std::int64_t FirstSoundFrom(std::int64_t from) const {
    for (auto i = static_cast<std::size_t>(std::max<std::int64_t>(from, 0)); i < stream.size();
         ++i) {
      if (stream[i] != 0.0f) return static_cast<std::int64_t>(i);
    }
    return -1;
  }
  // Of the frames the sink took, how many were not silent.
  std::int64_t SoundTaken() const { return soundTaken_; }
  // Of the frames in the stream, how many are not silent.
  std::int64_t SoundWritten() const {
    return static_cast<std::int64_t>(
        std::count_if(stream.begin(), stream.end(), [](float v) { return v != 0.0f; }));
  }

 private:
  struct Pending {
    std::int64_t madeAt;
    std::int64_t answerAt;
    bool made;
    pa_timing_info timing{};
    int writesBefore;  // writes made before the request was sent
  };
  void MakeReport(Pending& request) {
    request.timing = pa_timing_info{};
    request.timing.read_index = readIndex * kBytesPerFrame;
    request.timing.write_index = writeIndex * kBytesPerFrame;
    request.timing.sink_usec = static_cast<pa_usec_t>(kSinkFrames * 1'000'000 / kRate);
    request.timing.playing = readIndex < writeIndex && !suspended ? 1 : 0;
    request.madeAt = now;
    request.answerAt = now + replyDelayNs;
    request.made = true;
  }
  void Play() {
    for (std::int64_t i = 0; i < kStepFrames; ++i, ++readIndex) {
      if (readsOnlyWhatIsWritten && readIndex >= writeIndex) return;
      if (readIndex < writeIndex && readIndex < static_cast<std::int64_t>(stream.size()) &&
          stream[static_cast<std::size_t>(readIndex)] != 0.0f) {
        ++soundTaken_;
      }
    }
  }

  std::deque<Pending> pending_;
  pa_timing_info timing_{};
  std::int64_t reportMadeAt_ = 0;
  bool reported_ = false;
  bool underflowSaid_ = false;
  bool dropWaiting_ = false;
  std::optional<std::int64_t> timerAt_;
  std::int64_t soundTaken_ = 0;
  int writeCount_ = 0;
  int lastSeekAt_ = 0;
};

class StreamFeederTest : public ::testing::Test {
 protected:
  ToneFeed feed{kRate};
  ScriptedServer server;
  StreamFeeder feeder{feed, server};

  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 1000)); ++i) server.Step(feeder);
  }
  // The program hands sounds over and wakes the feeding thread.
  ToneFeed::Ticket Hand(double hz, double seconds) { return feed.Queue(hz, Ticks(seconds)); }
  bool Heard(ToneFeed::Ticket sound) const {
    return feed.Placed(sound) && feeder.HeardPosition() >= feed.FirstSample(sound);
  }
  // Runs until the sound is heard by the feeder's clock; the ear's stream frame then.
  std::int64_t RunUntilHeard(ToneFeed::Ticket sound, double limitSeconds = 5) {
    for (int i = 0; i < limitSeconds * 1000 && !Heard(sound); ++i) server.Step(feeder);
    EXPECT_TRUE(Heard(sound));
    return server.EarFrame();
  }
  // A tone's first stream frame (its first sample is a zero of the sine).
  std::int64_t ToneStart(std::int64_t from) const { return server.FirstSoundFrom(from) - 1; }
  // The first frame of every tone in the stream, in order.
  std::vector<std::int64_t> ToneStarts() const {
    std::vector<std::int64_t> starts;
    std::int64_t zeros = kStepFrames;
    for (std::size_t i = 0; i < server.stream.size(); ++i) {
      if (server.stream[i] != 0.0f && zeros >= kStepFrames) {
        starts.push_back(static_cast<std::int64_t>(i) - 1);
      }
      zeros = server.stream[i] == 0.0f ? zeros + 1 : 0;
    }
    return starts;
  }
};

TEST_F(StreamFeederTest, TheHeardClockMeetsTheEarAtEverySoundBetweenReports) {
  feeder.Connected(kBufferSeconds);
  std::vector<ToneFeed::Ticket> tones;
  for (int i = 0; i < 6; ++i) {
    tones.push_back(Hand(1000, 0.0525));
    Hand(0, 0.0575);
  }
  feeder.Feed();
  std::vector<std::int64_t> ears;
  for (const ToneFeed::Ticket tone : tones) ears.push_back(RunUntilHeard(tone));
  const std::vector<std::int64_t> starts = ToneStarts();
  ASSERT_EQ(starts.size(), tones.size());
  for (std::size_t i = 0; i < tones.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "tone " << i << " starts at stream frame " << starts[i]
                                    << ", the ear was at " << ears[i]);
    // Heard within a step of the ear reaching it, neither before nor later.
    EXPECT_GE(ears[i], starts[i]);
    EXPECT_LE(ears[i], starts[i] + 2 * kStepFrames);
  }
}

TEST_F(StreamFeederTest, AWithdrawalKeepsWhatIsWrittenAndTheNextSoundFollowsIt) {
  feeder.Connected(kBufferSeconds);
  std::vector<ToneFeed::Ticket> sounds;
  for (int i = 0; i < 20; ++i) sounds.push_back(Hand(i % 2 == 0 ? 1000 : 0, 0.05));
  feeder.Feed();
  Run(0.1);
  const std::uint64_t lastKept = feed.Withdraw();
  // What is written ahead of the ear (kAheadSeconds) stays; nothing after it is placed.
  ASSERT_GT(lastKept, 0u);
  EXPECT_TRUE(feed.Placed(ToneFeed::Ticket{lastKept}));
  EXPECT_FALSE(feed.Placed(ToneFeed::Ticket{lastKept + 1}));
  EXPECT_GE(feed.FirstSample(ToneFeed::Ticket{lastKept}) + 1,
            feeder.HeardPosition() +
                static_cast<std::int64_t>(StreamFeeder::kAheadSeconds * kRate) - 3 * 800);
  const std::int64_t keptEnd = feed.QueuedEnd();
  const ToneFeed::Ticket next = Hand(1500, 0.05);
  feeder.Feed();
  RunUntilHeard(next);
  EXPECT_EQ(feed.FirstSample(next), keptEnd);
  // Only the tones kept and the new one were written, and the sink took all of them.
  Run(0.5);
  EXPECT_EQ(ToneStarts().size(), (lastKept + 1) / 2 + 1);
  EXPECT_EQ(server.SoundTaken(), server.SoundWritten());
}

TEST_F(StreamFeederTest, ASoundAfterTheStreamRanDryStartsWholeWhereTheServerReads) {
  feeder.Connected(kBufferSeconds);
  Hand(1000, 0.05);
  Hand(0, 0.05);
  feeder.Feed();
  Run(1.0);  // played out long ago: the sink has taken silence since
  const std::size_t writes = server.places.size();
  const int starts = server.starts;
  const ToneFeed::Ticket tone = Hand(1000, 0.1);
  Hand(0, 0.05);
  feeder.Feed();
  ASSERT_GT(server.places.size(), writes);
  EXPECT_EQ(server.places[writes], StreamPlace::kAtReadIndex);
  EXPECT_EQ(server.starts, starts + 1);
  // Not heard until the server says where it went and that it plays it.
  EXPECT_FALSE(Heard(tone));
  const std::int64_t ear = RunUntilHeard(tone);
  const std::int64_t start = ToneStart(server.writeStarts[writes]);
  EXPECT_EQ(start - server.writeStarts[writes],
            static_cast<std::int64_t>(StreamFeeder::kPrerollSeconds * kRate));
  EXPECT_GE(ear, start);
  EXPECT_LE(ear, start + 2 * kStepFrames);
  Run(0.5);
  // The whole tone reached the sink.
  EXPECT_EQ(ToneStarts().size(), 2u);
  EXPECT_EQ(server.SoundTaken(), server.SoundWritten());
}

TEST_F(StreamFeederTest, AStalledServerLeavesTheClockToKeepTimeUntilItPlaysAgain) {
  feeder.Connected(kBufferSeconds);
  std::vector<ToneFeed::Ticket> sounds;
  for (int i = 0; i < 60; ++i) sounds.push_back(Hand(i % 2 == 0 ? 1000 : 0, 0.05));
  feeder.Feed();
  Run(0.5);
  EXPECT_TRUE(feeder.Sounding());
  server.stopped = true;
  const std::int64_t heardAtStop = feeder.HeardPosition();
  // What is written ahead plays on by the clock, then the clock stands for the buffer's length.
  Run(StreamFeeder::kAheadSeconds + kBufferSeconds + 0.02);
  EXPECT_FALSE(feeder.Sounding());
  // From here time goes on by the clock, sounds and all; what waited in the server is
  // dropped once the clock has passed it.
  const std::int64_t heardAtStall = feeder.HeardPosition();
  Run(1.0);
  EXPECT_EQ(server.drops, 1);
  EXPECT_NEAR(feeder.HeardPosition() - heardAtStall, kRate, 2 * 10 * kStepFrames);
  EXPECT_GT(feeder.HeardPosition(), heardAtStop + kRate);
  EXPECT_FALSE(feeder.Sounding());
  // The server goes on: the next sound is written where it reads, and heard as the ear
  // meets it.
  const std::size_t writes = server.writeStarts.size();
  server.stopped = false;
  Run(0.05);
  EXPECT_TRUE(feeder.Sounding());
  ASSERT_GT(server.writeStarts.size(), writes);
  EXPECT_EQ(server.places[writes], StreamPlace::kAtReadIndex);
  ToneFeed::Ticket later{};
  for (const ToneFeed::Ticket sound : sounds) {
    if (sound.number % 2 == 1 && !Heard(sound)) {
      later = sound;
      break;
    }
  }
  ASSERT_NE(later.number, 0u);
  std::int64_t start = -1;
  for (const std::int64_t tone : ToneStarts()) {
    if (tone > server.EarFrame()) {
      start = tone;
      break;
    }
  }
  const std::int64_t ear = RunUntilHeard(later);
  EXPECT_GE(ear, start);
  EXPECT_LE(ear, start + 2 * kStepFrames);
}

TEST_F(StreamFeederTest, AServerHeldUpBrieflyPlaysOnWhatItHasAndNothingIsLost) {
  feeder.Connected(kBufferSeconds);
  for (int i = 0; i < 40; ++i) Hand(i % 2 == 0 ? 1000 : 0, 0.05);
  feeder.Feed();
  Run(0.5);
  server.stopped = true;
  Run(StreamFeeder::kAheadSeconds + kBufferSeconds + 0.02);
  EXPECT_FALSE(feeder.Sounding());
  server.stopped = false;
  Run(0.05);
  EXPECT_TRUE(feeder.Sounding());
  EXPECT_EQ(server.drops, 0);
  Run(2.0);
  // Every tone written reached the sink whole, one after the other in the stream.
  EXPECT_EQ(server.SoundTaken(), server.SoundWritten());
  EXPECT_EQ(ToneStarts().size(), 20u);
}

TEST_F(StreamFeederTest, AServerWhoseSinkIsSuspendedStallsAsOneThatStopped) {
  server.readsOnlyWhatIsWritten = true;
  feeder.Connected(kBufferSeconds);
  for (int i = 0; i < 60; ++i) Hand(i % 2 == 0 ? 1000 : 0, 0.05);
  feeder.Feed();
  Run(0.3);
  server.suspended = true;
  Run(StreamFeeder::kAheadSeconds + kBufferSeconds + 0.02);
  EXPECT_FALSE(feeder.Sounding());
  const std::int64_t heard = feeder.HeardPosition();
  Run(0.5);
  EXPECT_NEAR(feeder.HeardPosition() - heard, kRate / 2, 2 * 10 * kStepFrames);
  // Its answers, which say it still plays nothing, are asked for at the feeding pace only.
  const int requests = server.requests;
  Run(1.0);
  EXPECT_LE(server.requests - requests, 1.0 / StreamFeeder::kFeedIntervalSeconds + 5);
  server.suspended = false;
  Run(0.05);
  EXPECT_TRUE(feeder.Sounding());
}

TEST_F(StreamFeederTest, ASinkSlowToStartIsAskedAgainAtAPaceNotAtOnce) {
  feeder.Connected(kBufferSeconds);
  server.replyDelayNs = 0;
  server.suspended = true;  // a new server's idle sink takes its time to start
  Hand(1000, 0.05);
  feeder.Feed();
  Run(0.08);
  EXPECT_LE(server.requests, 0.08 / 0.005 + 2);
}

TEST_F(StreamFeederTest, WithoutAServerSoundsGoByInTheirTimeFromWhenTheyAreHandedOver) {
  Run(2.0);  // no server from the start, and nothing to play
  EXPECT_FALSE(feeder.Sounding());
  const ToneFeed::Ticket tone = Hand(1000, 0.1);
  const ToneFeed::Ticket gap = Hand(0, 0.1);
  feeder.Feed();
  EXPECT_TRUE(Heard(tone));
  EXPECT_FALSE(Heard(gap));
  Run(0.09);
  EXPECT_FALSE(Heard(gap));
  Run(0.02);
  EXPECT_TRUE(Heard(gap));
  // A server that comes: the rest goes to it, from where the reads are.
  const ToneFeed::Ticket next = Hand(1000, 0.05);
  const std::size_t writes = server.places.size();
  feeder.Connected(kBufferSeconds);
  EXPECT_TRUE(feeder.Sounding());
  ASSERT_GT(server.places.size(), writes);
  EXPECT_EQ(server.places[writes], StreamPlace::kAtReadIndex);
  RunUntilHeard(next);
}

TEST_F(StreamFeederTest, AServerThatGoesAwayLeavesTheSoundsToTheClock) {
  feeder.Connected(kBufferSeconds);
  for (int i = 0; i < 40; ++i) Hand(i % 2 == 0 ? 1000 : 0, 0.05);
  feeder.Feed();
  Run(0.3);
  const std::int64_t heard = feeder.HeardPosition();
  feeder.Lost();
  server.stopped = true;
  EXPECT_FALSE(feeder.Sounding());
  // No jump: what was written and not heard goes by in its time.
  EXPECT_NEAR(feeder.HeardPosition(), heard, kStepFrames);
  Run(0.5);
  EXPECT_NEAR(feeder.HeardPosition() - heard, kRate / 2, 11 * kStepFrames);
}

}  // namespace
}  // namespace keyfox
