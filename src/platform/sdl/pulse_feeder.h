#pragma once
// What the PulseAudio output decides, apart from talking to the server: how far ahead the
// stream is fed, where a sound that restarts a dry stream is written, how the heard clock
// follows the server's reports, when a server that stopped answering counts as stalled,
// and how the timeline runs on by the clock while there is no server to hear.
//
// The feeder works on a PlaybackStream, which PulseOutput makes of a libpulse stream and
// its main loop (and a test of a scripted server), on the feeding thread; the program's
// thread only reads the heard clock and the state flags.

#include <pulse/pulseaudio.h>

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/tone_feed.h"

namespace keyfox {

// A report older than this by its timestamp means the wall clock was set meanwhile.
inline constexpr double kLongestReportAgeSeconds = 1.0;

// How long ago the server made a timing report, by its timestamp (0 when implausible).
pa_usec_t ReportAge(const pa_timing_info& timing);

// What a timing report says is heard: the timeline sample heard when it was made plus its
// age, whether that moves on with the clock, and how far it may move.
struct HeardReport {
  std::int64_t sample = 0;
  bool advancing = false;
  std::int64_t limit = 0;
};
// `timelineOffset` is the stream frame of timeline sample 0, `writtenEnd` the timeline
// sample after the last written.
HeardReport HeardFromReport(const pa_timing_info& timing, pa_usec_t age, int rate,
                            std::int64_t timelineOffset, std::int64_t writtenEnd);

// While the sound plays on, what is heard moves on with the clock, and a report mostly
// confirms it. A single report can be off by as long as the server was held up (its sink
// then says nothing is waiting in it, and its read position is behind), and the next
// report puts it right: following each at once would move the screen by that much and
// back. So a report that differs from the running clock by less than kHeardJumpSeconds
// moves it by kLargestHeardStepSeconds at most; a real change of that size (a sink that
// changed its latency) is taken in over a few reports. Larger differences, and every
// report when the clock stood still, are taken as they are.
inline constexpr double kLargestHeardStepSeconds = 0.0005;
inline constexpr double kHeardJumpSeconds = 0.040;
std::int64_t SteadyHeardSample(std::int64_t predicted, std::int64_t reported, int rate);

// Whether the server's word that the stream ran out (at byte `underflowIndex` of the
// stream, negative when it does not say) means that all `writtenBytes` written so far have
// been played. It comes late: when more was written meanwhile, the server plays that as
// soon as it arrives, and the word is about a gap that is over (the end of the run before,
// or a lead of silence played out before the sound behind it came in). Taken as news, it
// would put a second lead of silence into the middle of the sound.
bool UnderflowMeansRanDry(std::int64_t underflowIndex, std::int64_t writtenBytes);

// Where a write goes in the stream.
enum class StreamPlace {
  kAfterWritten,  // right after what was written before: the sound goes on without a seam
  kAtReadIndex,   // where the server reads next: nothing of it falls into what was played
};

// A playback stream of mono float frames as the feeder needs it, with the clock it keeps
// time by. Every call but NowNanoseconds comes from the feeding thread.
class PlaybackStream {
 public:
  virtual ~PlaybackStream() = default;
  // A steady clock; the program's thread reads it too.
  virtual std::int64_t NowNanoseconds() const = 0;
  // How many frames the server asks for now.
  virtual std::int64_t WritableFrames() const = 0;
  // False when the server is gone.
  virtual bool Write(std::span<const float> frames, StreamPlace place) = 0;
  // Starts playing even where the server would wait for more first.
  virtual void Start() = 0;
  // Drops what was written and not yet played.
  virtual void Drop() = 0;
  // Asks for a fresh timing report; the feeder's OnTiming follows with the answer. False
  // when it cannot be asked.
  virtual bool RequestTiming() = 0;
  // The last timing report (null before the first) and how old it is.
  virtual const pa_timing_info* Timing() const = 0;
  virtual pa_usec_t AgeOf(const pa_timing_info& timing) const = 0;
  // Calls the feeder's OnFeedTimer after so many seconds (again: the last call counts).
  virtual void FeedAgainIn(double seconds) = 0;
};

class StreamFeeder {
 public:
  // How far ahead of what is heard the feeding thread keeps the server supplied, looking
  // every kFeedIntervalSeconds: the longest the server's main thread may be held up
  // without a hole. It is also how much of a text still sounds after the program has
  // withdrawn the rest (a function key's action), as that much is rendered already.
  static constexpr double kAheadSeconds = 0.200;
  static constexpr double kFeedIntervalSeconds = 0.010;
  // Silence written in front of a sound that follows a silence in which the stream ran
  // dry. The server then rewrites what its sink had already mixed ahead, and a listener
  // to the sink's monitor may have taken some of that already: this is what it loses.
  // Measured at the monitor, one sample here lost up to 2 ms of the first tone, and 1 ms
  // up to 1.8 ms; 2 ms lost nothing.
  static constexpr double kPrerollSeconds = 0.002;

  // Starts without a server: the timeline runs on the clock until Connected.
  StreamFeeder(ToneFeed& feed, PlaybackStream& stream);

  // ---- the feeding thread
  // A stream is ready: it starts from dry, and a server that stands still for longer than
  // `bufferSeconds` with sound to play counts as stalled.
  void Connected(double bufferSeconds);
  // The server went away: time is kept by the clock from here, in silence.
  void Lost();
  // Keeps the stream supplied (or the timeline on the clock); called when a sound is
  // handed over, when the server asks for more, and on the feeding timer.
  void Feed();
  void OnWriteRequest();
  void OnFeedTimer();
  // The server's word that the stream ran out, at byte `index` (negative: unknown).
  void OnUnderflow(std::int64_t index);
  // The answer to RequestTiming.
  void OnTiming(bool success);

  // ---- any thread
  // The sample of the timeline being heard now: by the server's last report of the
  // stream's playing position (with its sink's latency), carried on by the clock while
  // the stream plays, and never past what was written; by the clock alone while there is
  // no server or it stalls.
  std::int64_t HeardPosition() const;
  bool ServerConnected() const { return connected_.load(std::memory_order_acquire); }
  // Whether the sound is heard: a server is there and it plays.
  bool Sounding() const { return ServerConnected() && !stalled_.load(std::memory_order_acquire); }

 private:
  int Rate() const { return feed_.SampleRate(); }
  std::int64_t Preroll() const;
  // Renders up to `frames` of what is handed over into the stream, after `leadingSilence`
  // frames of silence in the same write (the server must never get the silence alone, or
  // it may play it out and run dry again before the sound arrives). False when the server
  // is gone.
  bool WriteAvailable(std::int64_t frames, std::int64_t leadingSilence, StreamPlace place);
  void RequestTiming();
  void PublishHeard();
  // The clock runs on from `sample` (when advancing) up to `limit` at most, and never
  // past what was written.
  void StoreHeard(std::int64_t sample, bool advancing, std::int64_t limit = INT64_MAX);
  // From now on the timeline follows the clock, from what is heard now.
  void KeepTimeByClock();
  // Moves the timeline on by the clock.
  void FollowClock();
  // Whether the heard clock has stood still, with sound to hear, for longer than the
  // stream's buffer; notes when it last moved.
  bool StoodTooLong(std::int64_t heard);
  void Stall();
  // While stalled: silence for the server to read when it has nothing to play.
  void Probe();
  // A report while stalled: whether the server plays again, its read position having moved
  // since the report before.
  bool PlaysAgain(const pa_timing_info& timing);

  ToneFeed& feed_;
  PlaybackStream& stream_;
  std::vector<float> scratch_;  // one write's frames, made once: the thread is real-time
  double bufferSeconds_ = 0;
  // The feeding thread's: the stream frame of timeline sample 0 (known once a report
  // after a start from dry says where the start went), and the timeline sample after
  // the last written.
  std::int64_t timelineOffset_ = 0;
  std::int64_t writtenEnd_ = 0;
  bool timingRequested_ = false;
  bool ranDry_ = true;           // nothing written plays: the next sound starts the stream
  bool awaitingTiming_ = false;  // started from dry; no report yet says where and that it plays
  // The heard clock as last seen (kNotSeen after a start), and since when it stands.
  static constexpr std::int64_t kNotSeen = INT64_MIN;
  std::int64_t stoodSample_ = kNotSeen;
  std::int64_t stoodSince_ns_ = 0;
  // While stalled: the end of what was written when it stalled, and whether the clock has
  // passed it, so that what waited in the server was dropped.
  std::int64_t stalledWrittenEnd_ = 0;
  bool dropped_ = false;
  // While stalled, the server's read position in its last report (negative before one).
  std::int64_t stalledReadIndex_ = -1;
  std::int64_t clockAnchor_ns_ = 0;     // by the clock: the timeline follows it
  std::int64_t clockAnchorSample_ = 0;  // from this sample at this moment
  bool clockWaiting_ = true;            // by the clock, everything handed over has been heard
  // The heard clock as the feeding thread last took it, read by the program's thread:
  // written under a sequence count (odd while being written) that the reader checks, so
  // neither side ever waits for the other.
  std::atomic<std::uint64_t> heardSequence_{0};
  std::atomic<std::int64_t> heardAt_ns_{0};   // when it was taken
  std::atomic<std::int64_t> heardSample_{0};  // the timeline sample heard then
  std::atomic<std::int64_t> heardLimit_{0};   // the end of what was written then
  std::atomic<bool> heardAdvancing_{false};   // whether it runs on with the clock
  std::atomic<bool> connected_{false};
  std::atomic<bool> stalled_{false};
};

}  // namespace keyfox
