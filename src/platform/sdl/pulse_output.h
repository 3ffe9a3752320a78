#pragma once
// Sound through a PulseAudio server (or PipeWire's, which speaks its protocol): one
// playback stream fed by a thread of its own from the tone feed.
//
// The feeding thread keeps the server's buffer filled from the sounds handed over, a
// buffer's length ahead of what is heard, so the sound goes on however long the program's
// thread is held up; what has not been rendered yet can still be withdrawn. When the last
// sound is written the stream runs dry and the server stops playing it: a sound handed
// over later plays as soon as it arrives, and while nothing sounds neither side works.
//
// What the user hears comes from the server: the position it reports as played, taking in
// its sink's latency, which the program follows (HeardPosition).

#include <pulse/pulseaudio.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>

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

class PulseOutput {
 public:
  // The buffer asked of the server, which splits it between the stream and its sink: how
  // far ahead of the ear sound is rendered, and so how long the feeding thread or the
  // server's main thread may be held up without a hole.
  static constexpr double kBufferSeconds = 0.100;
  static constexpr double kRequestSeconds = 0.010;
  // How far ahead of what is heard the feeding thread keeps the server supplied, looking
  // every kFeedIntervalSeconds: the longest the server's main thread may be held up
  // without a hole. It is also how much of a text still sounds after the program has
  // withdrawn the rest (a function key's action), as that much is rendered already.
  static constexpr double kAheadSeconds = 0.200;
  static constexpr double kFeedIntervalSeconds = 0.010;
  // When the server has gone away, how often a connection is tried again.
  static constexpr double kReconnectIntervalSeconds = 0.100;
  // Silence written in front of a sound that follows a silence in which the stream ran
  // dry. The server then rewrites what its sink had already mixed ahead, and a listener
  // to the sink's monitor may have taken some of that already: this is what it loses.
  // Measured at the monitor, one sample here lost up to 2 ms of the first tone, and 1 ms
  // up to 1.8 ms; 2 ms lost nothing. 10 ms (the old figure) lost nothing either but was 10
  // of the 11 ms from key to tone.
  static constexpr double kPrerollSeconds = 0.002;

  // Connects to the server libpulse finds (PULSE_SERVER, the desktop session's) without
  // starting one; null, with the reason in `error`, when there is none or it fails.
  static std::unique_ptr<PulseOutput> Open(ToneFeed& feed, std::string& error);
  ~PulseOutput();
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  // Tells the feeding thread that a sound was queued.
  void Wake();
  // The sample of the timeline being heard now, by the server's last report of the
  // stream's playing position (with its sink's latency), carried on by the clock while
  // the stream plays, and never past what was written.
  std::int64_t HeardPosition() const;
  // Whether the server is there. While it is not, the sounds go by in silence, timed
  // by the clock, and a new connection is tried every kReconnectIntervalSeconds.
  bool Connected() const { return connected_.load(std::memory_order_acquire); }
  std::string Describe() const;

 private:
  explicit PulseOutput(ToneFeed& feed);
  bool Connect(std::string& error);
  // The feeding thread: raises itself, says so, and runs the main loop.
  void Run(std::promise<void>& raised);
  void RaisePriority();
  void Feed();
  // The silence in front of a sound that starts the stream from dry (kPrerollSeconds).
  std::int64_t Preroll() const;
  // Renders up to `frames` of what is handed over into the stream, after
  // `leadingSilence` frames of silence in the same write: the server must never get the
  // silence alone, or it may play it out and run dry again before the sound arrives.
  bool WriteAvailable(std::int64_t frames, std::int64_t leadingSilence = 0);
  // Takes the server's report of the playing position into the heard clock.
  void PublishHeard();
  // The clock runs on from `sample` (when advancing) up to `limit` at most, and never
  // past what was written.
  void StoreHeard(std::int64_t sample, bool advancing, std::int64_t limit = INT64_MAX);
  // Asks the server for a fresh report (one request at a time).
  void RequestTiming();
  bool MakeStream();
  void DropConnection();
  // The server went away: keep time by the clock and try to connect again.
  void LoseServer();
  void TryAgainIn(double seconds);
  void Reconnected();
  // Without a server: moves the timeline on by the clock.
  void FollowClock();
  static void OnReconnectTimer(pa_mainloop_api* api, pa_time_event* event, const timeval* when,
                               void* self);
  // Runs Feed again after kFeedIntervalSeconds.
  void KeepFeeding();
  static void OnFeedTimer(pa_mainloop_api* api, pa_time_event* event, const timeval* when,
                          void* self);
  static void OnWrite(pa_stream* stream, size_t bytes, void* self);
  static void OnUnderflow(pa_stream* stream, void* self);
  static void OnTimingUpdated(pa_stream* stream, int success, void* self);
  static void OnWake(pa_mainloop_api* api, pa_io_event* event, int fd, pa_io_event_flags_t flags,
                     void* self);
  static void OnStreamState(pa_stream* stream, void* self);
  static void OnContextState(pa_context* context, void* self);

  ToneFeed& feed_;
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_io_event* wakeEvent_ = nullptr;
  pa_time_event* feedTimer_ = nullptr;
  int wakeFd_ = -1;
  const char* priority_ = "at normal priority";  // how the feeding thread was raised
  pa_buffer_attr attr_{};                        // as the server set it
  // The feeding thread's: frames written to the stream since it was made, and the
  // stream frame of timeline sample 0 since the stream last started from dry.
  std::int64_t streamFrames_ = 0;
  std::int64_t timelineOffset_ = 0;
  std::int64_t writtenEnd_ = 0;     // the timeline sample after the last written
  bool timingRequested_ = false;
  bool ranDry_ = false;          // the server said the stream ran out
  bool awaitingTiming_ = false;  // started from dry; the server has not yet said it plays
  // The heard clock as the feeding thread last took it from the server, read by the
  // program's thread: written under a sequence count (odd while being written) that the
  // reader checks, so neither side ever waits for the other.
  std::atomic<std::uint64_t> heardSequence_{0};
  std::atomic<std::int64_t> heardAt_ns_{0};   // when it was taken
  std::atomic<std::int64_t> heardSample_{0};  // the timeline sample heard then
  std::atomic<std::int64_t> heardLimit_{0};   // the end of what was written then
  std::atomic<bool> heardAdvancing_{false};   // whether the server was playing
  std::atomic<bool> stopping_{false};
  std::atomic<bool> connected_{false};
  pa_time_event* reconnectTimer_ = nullptr;
  std::int64_t clockAnchor_ns_ = 0;     // without a server: the timeline follows the clock
  std::int64_t clockAnchorSample_ = 0;  // from this sample at this moment
  std::thread thread_;
};

}  // namespace keyfox
