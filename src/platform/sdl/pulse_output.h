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

#include "platform/sdl/pulse_feeder.h"
#include "platform/tone_feed.h"

namespace keyfox {

class PulseOutput final : private PlaybackStream {
 public:
  // The buffer asked of the server, which splits it between the stream and its sink: how
  // far ahead of the ear sound is rendered, and so how long the feeding thread or the
  // server's main thread may be held up without a hole.
  static constexpr double kBufferSeconds = 0.100;
  static constexpr double kRequestSeconds = 0.010;
  // When the server has gone away (or was not there), how often a connection is tried.
  static constexpr double kReconnectIntervalSeconds = 0.100;

  // Connects to the server libpulse finds (PULSE_SERVER, the desktop session's) without
  // starting one. When there is none or it fails: null, with the reason in `error`, or,
  // with `keepTrying`, an output that keeps time by the clock and connects once a server
  // answers.
  static std::unique_ptr<PulseOutput> Open(ToneFeed& feed, std::string& error, bool keepTrying);
  ~PulseOutput() override;
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  // Tells the feeding thread that a sound was queued.
  void Wake();
  // The sample of the timeline being heard now (StreamFeeder::HeardPosition).
  std::int64_t HeardPosition() const { return feeder_.HeardPosition(); }
  // Whether the server is there. While it is not, the sounds go by in silence, timed
  // by the clock, and a new connection is tried every kReconnectIntervalSeconds.
  bool Connected() const { return feeder_.ServerConnected(); }
  // Whether the sound is heard: the server is there and has not stalled.
  bool Sounding() const { return feeder_.Sounding(); }
  std::string Describe() const;

 private:
  explicit PulseOutput(ToneFeed& feed);
  bool MakeLoop(std::string& error);
  bool Connect(std::string& error);
  // The feeding thread: raises itself, says so, and runs the main loop.
  void Run(std::promise<void>& raised);
  void RaisePriority();
  bool MakeStream();
  void DropConnection();
  // The stream is ready: the feeder plays on it.
  void StreamReady();
  // The server went away: keep time by the clock and try to connect again.
  void LoseServer();
  void TryAgainIn(double seconds);

  // PlaybackStream, on the libpulse stream.
  std::int64_t NowNanoseconds() const override;
  std::int64_t WritableFrames() const override;
  bool Write(std::span<const float> frames, StreamPlace place) override;
  void Start() override;
  void Drop() override;
  bool RequestTiming() override;
  const pa_timing_info* Timing() const override;
  pa_usec_t AgeOf(const pa_timing_info& timing) const override { return ReportAge(timing); }
  void FeedAgainIn(double seconds) override;

  static void OnReconnectTimer(pa_mainloop_api* api, pa_time_event* event, const timeval* when,
                               void* self);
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
  StreamFeeder feeder_;
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_io_event* wakeEvent_ = nullptr;
  pa_time_event* feedTimer_ = nullptr;
  pa_time_event* reconnectTimer_ = nullptr;
  int wakeFd_ = -1;
  const char* priority_ = "at normal priority";  // how the feeding thread was raised
  pa_buffer_attr attr_{};                        // as the server set it
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace keyfox
