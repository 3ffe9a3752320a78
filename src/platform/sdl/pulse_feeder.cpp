#include "platform/sdl/pulse_feeder.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace keyfox {
namespace {

// The stream is mono floats: the server's byte positions are this many bytes a frame.
constexpr std::int64_t kFrameBytes = sizeof(float);

// While the server stalls and nothing is to be played, how often it is asked whether it
// plays again.
constexpr double kStalledLookSeconds = 0.100;
// After a start from dry, how soon the server is asked again when it has not begun to play
// yet. Asking again at its answer would keep both sides busy for as long as its sink takes
// to start (a new server's idle sink: up to 2 s).
constexpr double kStartLookSeconds = 0.005;
// While the server stalls, silence of this length is written where it reads whenever it has
// nothing else: a server that plays reads it, and so says that it plays (a sink that had
// stopped, for want of sound or while suspended, may not read an empty stream at all).
constexpr double kProbeSeconds = 0.010;

}  // namespace

pa_usec_t ReportAge(const pa_timing_info& timing) {
  // The timestamp is on the wall clock, which may be set meanwhile: an age beyond what a
  // report can have is taken as none.
  const pa_usec_t age = pa_timeval_age(&timing.timestamp);
  return age <= static_cast<pa_usec_t>(kLongestReportAgeSeconds * 1e6) ? age : 0;
}

HeardReport HeardFromReport(const pa_timing_info& timing, pa_usec_t age, int rate,
                            std::int64_t timelineOffset, std::int64_t writtenEnd) {
  const auto frames = [rate](pa_usec_t usec) {
    return static_cast<std::int64_t>(static_cast<double>(usec) * rate / 1e6);
  };
  const bool playing = timing.playing != 0;
  // A stream that ran dry is no longer played, yet its sink still plays out what it took
  // of it: the clock runs on up to the end of what was written.
  const bool drained = timing.read_index >= timing.write_index;
  HeardReport heard;
  heard.advancing = playing || drained;
  // What the server had read when it made the report still waited in its sink for the
  // sink's latency; and the report is as old as its timestamp says. (The time the request
  // took to reach the server says nothing of that age: a request held up in a busy server
  // and answered at once would move the clock on by the hold-up, and the next report back.)
  std::int64_t streamFrame = timing.read_index / kFrameBytes - frames(timing.sink_usec);
  if (heard.advancing) streamFrame += frames(age);
  heard.sample = streamFrame - timelineOffset;
  // Not past what the server had then: what is written after a report that it ran dry
  // counts once a later report says it plays.
  heard.limit = playing ? writtenEnd : timing.write_index / kFrameBytes - timelineOffset;
  return heard;
}

std::int64_t SteadyHeardSample(std::int64_t predicted, std::int64_t reported, int rate) {
  const auto step = static_cast<std::int64_t>(kLargestHeardStepSeconds * rate);
  const auto jump = static_cast<std::int64_t>(kHeardJumpSeconds * rate);
  const std::int64_t difference = reported - predicted;
  if (difference > jump || difference < -jump) return reported;
  return predicted + std::clamp(difference, -step, step);
}

bool UnderflowMeansRanDry(std::int64_t underflowIndex, std::int64_t writtenBytes) {
  return underflowIndex < 0 || underflowIndex >= writtenBytes;
}

StreamFeeder::StreamFeeder(ToneFeed& feed, PlaybackStream& stream)
    : feed_(feed),
      stream_(stream),
      scratch_(static_cast<std::size_t>((kAheadSeconds + kPrerollSeconds) * feed.SampleRate()) +
               1) {
  clockAnchor_ns_ = stream_.NowNanoseconds();
  clockAnchorSample_ = feed_.Position();
  StoreHeard(feed_.Position(), false);
}

std::int64_t StreamFeeder::Preroll() const {
  return static_cast<std::int64_t>(kPrerollSeconds * Rate());
}

void StreamFeeder::Connected(double bufferSeconds) {
  bufferSeconds_ = bufferSeconds;
  FollowClock();
  // A new stream: it starts from dry, where its first report says.
  ranDry_ = true;
  awaitingTiming_ = false;
  timingRequested_ = false;
  stoodSample_ = kNotSeen;
  stalled_.store(false, std::memory_order_release);
  writtenEnd_ = feed_.Position();
  StoreHeard(writtenEnd_, false);
  connected_.store(true, std::memory_order_release);
  Feed();
}

void StreamFeeder::Lost() {
  if (!connected_.load(std::memory_order_relaxed)) return;
  // What was written and not heard goes by in silence, in its time.
  if (!stalled_.load(std::memory_order_relaxed)) KeepTimeByClock();
  connected_.store(false, std::memory_order_release);
  stalled_.store(false, std::memory_order_release);
  timingRequested_ = false;
  awaitingTiming_ = false;
  FollowClock();
  if (feed_.Busy()) stream_.FeedAgainIn(kFeedIntervalSeconds);
}

void StreamFeeder::KeepTimeByClock() {
  clockAnchor_ns_ = stream_.NowNanoseconds();
  clockAnchorSample_ = HeardPosition();
  clockWaiting_ = false;
}

void StreamFeeder::FollowClock() {
  const std::int64_t now = stream_.NowNanoseconds();
  // Sounds handed over after all before them were heard start now, not when the clock
  // last looked: the time between is nobody's.
  if (clockWaiting_) {
    clockAnchor_ns_ = now;
    clockAnchorSample_ = std::max(clockAnchorSample_, feed_.Position());
  }
  const double seconds = static_cast<double>(now - clockAnchor_ns_) / 1e9;
  const std::int64_t sample =
      clockAnchorSample_ + static_cast<std::int64_t>(std::floor(seconds * Rate()));
  if (sample > feed_.Position()) feed_.Skip(sample - feed_.Position());
  // A sound that starts right now is taken onto the timeline here too.
  const bool drained = feed_.Drained();
  writtenEnd_ = std::max(writtenEnd_, feed_.Position());
  StoreHeard(sample, false);
  clockWaiting_ = drained && sample >= writtenEnd_;
  if (clockWaiting_) clockAnchorSample_ = sample;
}

void StreamFeeder::Feed() {
  if (!connected_.load(std::memory_order_relaxed) || stalled_.load(std::memory_order_relaxed)) {
    FollowClock();
    if (stalled_.load(std::memory_order_relaxed)) {
      // Once the clock has passed what was written, what still waits in the server would
      // sound late when it plays again, over what the clock has moved on to.
      if (!dropped_ && feed_.Position() > stalledWrittenEnd_) {
        stream_.Drop();
        dropped_ = true;
      }
      // Whether the server plays again shows in its reports.
      if (dropped_) Probe();
      RequestTiming();
      stream_.FeedAgainIn(feed_.Busy() ? kFeedIntervalSeconds : kStalledLookSeconds);
    } else if (feed_.Busy()) {
      stream_.FeedAgainIn(kFeedIntervalSeconds);
    }
    return;
  }
  if (!feed_.Busy()) return;
  const std::int64_t heard = HeardPosition();
  // The server says so as soon as the stream has run out, while its sink still plays
  // the end; a sound then has to start the stream again, at once.
  const bool dry = ranDry_ || heard >= writtenEnd_;
  if (!dry && StoodTooLong(heard)) return Stall();
  // The sound starts the stream again after a little silence, written with it where the
  // server reads next: written after the end of the run before, its start could fall where
  // the sink has already played silence, and be cut.
  const std::int64_t lead = dry ? Preroll() : 0;
  if (dry) {
    ranDry_ = false;
    // Until the server reports where it went and that it plays, nothing of it counts as
    // heard.
    awaitingTiming_ = true;
    stoodSample_ = kNotSeen;
    StoreHeard(feed_.Position() - 1, false);
  }
  // Keep kAheadSeconds written beyond what is heard, and at least what the server asks for.
  const auto ahead = static_cast<std::int64_t>(kAheadSeconds * Rate());
  const std::int64_t wanted = (dry ? feed_.Position() : heard) + ahead - feed_.Position();
  const StreamPlace place = dry ? StreamPlace::kAtReadIndex : StreamPlace::kAfterWritten;
  if (!WriteAvailable(std::max(wanted, stream_.WritableFrames()), lead, place)) return Lost();
  // Start even where the server was told to wait for more first (PULSE_LATENCY_MSEC).
  if (dry) stream_.Start();
  RequestTiming();
  stream_.FeedAgainIn(kFeedIntervalSeconds);
}

bool StreamFeeder::WriteAvailable(std::int64_t frames, std::int64_t leadingSilence,
                                  StreamPlace place) {
  while (frames > 0 || leadingSilence > 0) {
    const auto room = static_cast<std::size_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(scratch_.size()), leadingSilence + frames));
    const auto silence = std::min(room, static_cast<std::size_t>(leadingSilence));
    std::fill_n(scratch_.begin(), silence, 0.0f);
    const std::span<float> buffer(scratch_.data() + silence, room - silence);
    const std::size_t count = buffer.empty() ? 0 : feed_.RenderAvailable(buffer);
    if (silence + count == 0) break;
    if (!stream_.Write(std::span<const float>(scratch_.data(), silence + count), place))
      return false;
    place = StreamPlace::kAfterWritten;
    writtenEnd_ = feed_.Position();
    leadingSilence -= static_cast<std::int64_t>(silence);
    frames -= static_cast<std::int64_t>(count);
    if (count == 0 && !buffer.empty()) break;  // all that was handed over is written
  }
  return true;
}

void StreamFeeder::OnFeedTimer() {
  if (!connected_.load(std::memory_order_relaxed) || stalled_.load(std::memory_order_relaxed) ||
      feed_.Busy()) {
    return Feed();
  }
  // Everything is written: the timer looks on until it is heard, then rests until the
  // next sound.
  const std::int64_t heard = HeardPosition();
  if (heard >= writtenEnd_) return;
  if (StoodTooLong(heard)) return Stall();
  RequestTiming();
  stream_.FeedAgainIn(kFeedIntervalSeconds);
}

void StreamFeeder::OnWriteRequest() {
  Feed();
  // The server asks for more as it plays: the clock is refreshed as often.
  if (Sounding() && HeardPosition() < writtenEnd_) RequestTiming();
}

void StreamFeeder::OnUnderflow(std::int64_t index) {
  // Until the first report after a start from dry, the word is about the run before.
  if (!Sounding() || awaitingTiming_) return;
  if (UnderflowMeansRanDry(index, (writtenEnd_ + timelineOffset_) * kFrameBytes)) ranDry_ = true;
}

void StreamFeeder::RequestTiming() {
  if (timingRequested_) return;
  timingRequested_ = stream_.RequestTiming();
}

void StreamFeeder::OnTiming(bool success) {
  timingRequested_ = false;
  if (!success || !connected_.load(std::memory_order_relaxed)) return;
  const pa_timing_info* timing = stream_.Timing();
  if (timing == nullptr) return;
  if (stalled_.load(std::memory_order_relaxed)) {
    if (!PlaysAgain(*timing)) return;
    stalled_.store(false, std::memory_order_release);
    stoodSample_ = kNotSeen;
    if (!dropped_) {
      // Held up, not stopped for long: the stream goes on where it was.
      PublishHeard();
      return Feed();
    }
    // Back: the stream starts again from dry, from where the clock has got to.
    FollowClock();
    ranDry_ = true;
    writtenEnd_ = feed_.Position();
    StoreHeard(writtenEnd_, false);
    return Feed();
  }
  if (awaitingTiming_) {
    // A start from dry counts once the server says where it went (the write's place
    // was the server's to choose) and that it plays it; until then it is asked again.
    if (timing->write_index_corrupt != 0 ||
        (timing->playing == 0 && timing->read_index < timing->write_index)) {
      stream_.FeedAgainIn(kStartLookSeconds);
      return;
    }
    timelineOffset_ = timing->write_index / kFrameBytes - writtenEnd_;
    awaitingTiming_ = false;
  }
  PublishHeard();
}

void StreamFeeder::PublishHeard() {
  if (awaitingTiming_) return;
  const pa_timing_info* timing = stream_.Timing();
  if (timing == nullptr) return;
  HeardReport heard =
      HeardFromReport(*timing, stream_.AgeOf(*timing), Rate(), timelineOffset_, writtenEnd_);
  if (heard.advancing && heardAdvancing_.load(std::memory_order_relaxed)) {
    heard.sample = SteadyHeardSample(HeardPosition(), heard.sample, Rate());
  }
  StoreHeard(heard.sample, heard.advancing, heard.limit);
}

bool StreamFeeder::StoodTooLong(std::int64_t heard) {
  const std::int64_t now = stream_.NowNanoseconds();
  if (heard != stoodSample_) {
    stoodSample_ = heard;
    stoodSince_ns_ = now;
    return false;
  }
  return static_cast<double>(now - stoodSince_ns_) / 1e9 > bufferSeconds_;
}

void StreamFeeder::Stall() {
  // The reports from before say nothing of whether it plays after.
  stalledReadIndex_ = -1;
  stalledWrittenEnd_ = writtenEnd_;
  KeepTimeByClock();
  stalled_.store(true, std::memory_order_release);
  // A server held up for a while plays on what it has; a start it never reported is
  // dropped at once, as where it went is not known.
  dropped_ = awaitingTiming_;
  if (dropped_) stream_.Drop();
  awaitingTiming_ = false;
  Feed();
}

void StreamFeeder::Probe() {
  const pa_timing_info* timing = stream_.Timing();
  if (timing == nullptr || timing->read_index < timing->write_index) return;
  const auto frames = static_cast<std::size_t>(kProbeSeconds * Rate());
  std::fill_n(scratch_.begin(), frames, 0.0f);
  if (!stream_.Write(std::span<const float>(scratch_.data(), frames), StreamPlace::kAtReadIndex))
    return Lost();
  stream_.Start();
}

bool StreamFeeder::PlaysAgain(const pa_timing_info& timing) {
  const bool moved = stalledReadIndex_ >= 0 && timing.read_index > stalledReadIndex_;
  stalledReadIndex_ = timing.read_index;
  return moved;
}

std::int64_t StreamFeeder::HeardPosition() const {
  std::int64_t at = 0;
  std::int64_t sample = 0;
  std::int64_t limit = 0;
  bool advancing = false;
  for (;;) {
    const std::uint64_t before = heardSequence_.load(std::memory_order_acquire);
    if (before % 2 == 0) {
      at = heardAt_ns_.load(std::memory_order_relaxed);
      sample = heardSample_.load(std::memory_order_relaxed);
      limit = heardLimit_.load(std::memory_order_relaxed);
      advancing = heardAdvancing_.load(std::memory_order_relaxed);
      std::atomic_thread_fence(std::memory_order_acquire);
      if (heardSequence_.load(std::memory_order_relaxed) == before) break;
    }
    std::this_thread::yield();
  }
  if (advancing) {
    const double seconds = static_cast<double>(stream_.NowNanoseconds() - at) / 1e9;
    sample += static_cast<std::int64_t>(std::floor(seconds * Rate()));
  }
  return std::min(sample, limit);
}

void StreamFeeder::StoreHeard(std::int64_t sample, bool advancing, std::int64_t limit) {
  const std::uint64_t sequence = heardSequence_.load(std::memory_order_relaxed);
  heardSequence_.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  heardAt_ns_.store(stream_.NowNanoseconds(), std::memory_order_relaxed);
  heardSample_.store(sample, std::memory_order_relaxed);
  heardLimit_.store(std::min(limit, writtenEnd_), std::memory_order_relaxed);
  heardAdvancing_.store(advancing, std::memory_order_relaxed);
  heardSequence_.store(sequence + 2, std::memory_order_release);
}

}  // namespace keyfox
