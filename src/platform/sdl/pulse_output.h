#pragma once
// Sound through a PulseAudio server (or PipeWire's, which speaks its protocol): one
// playback stream fed by a thread of its own from the tone feed.
//
// The stream is written only as far as sounds are queued, never ahead with silence.
// While sounds follow each other the server holds up to kBufferSeconds of them, a margin
// against this thread or the server being held up, and against the program queueing a
// sound late. When the last one has been written the stream runs dry and the server
// stops playing it: a sound queued later plays as soon as it reaches the server, without
// a buffer of silence in front of it, and while nothing sounds neither side does any work.

#include <pulse/pulseaudio.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/tone_feed.h"

namespace keyfox {

class PulseOutput {
 public:
  // What the server holds at most while a sending goes on.
  static constexpr double kBufferSeconds = 0.100;
  // How much it asks for at a time: the feeding thread wakes about this often.
  static constexpr double kRequestSeconds = 0.010;
  // Silence written in front of a sound that follows a silence in which the stream ran
  // dry. The server then rewrites what its sink had already mixed ahead, and a listener
  // to the sink's monitor may have taken some of that already: this is what it loses.
  static constexpr double kPrerollSeconds = 0.005;

  // Connects to the server libpulse finds (PULSE_SERVER, the desktop session's) without
  // starting one; null, with the reason in `error`, when there is none or it fails.
  static std::unique_ptr<PulseOutput> Open(ToneFeed& feed, std::string& error);
  ~PulseOutput();
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  // Tells the feeding thread that a sound was queued.
  void Wake();
  // The connection failed after opening (server gone); the feed is then no longer rendered.
  bool Failed() const { return failed_.load(std::memory_order_acquire); }
  std::string Describe() const;

 private:
  explicit PulseOutput(ToneFeed& feed);
  bool Connect(std::string& error);
  // The feeding thread: raises itself, says so, and runs the main loop.
  void Run(std::promise<void>& raised);
  void RaisePriority();
  void Feed();
  void Fail();
  static void OnWritable(pa_stream* stream, size_t bytes, void* self);
  static void OnWake(pa_mainloop_api* api, pa_io_event* event, int fd, pa_io_event_flags_t flags, void* self);
  static void OnStreamState(pa_stream* stream, void* self);
  static void OnContextState(pa_context* context, void* self);

  void WritePreroll();

  ToneFeed& feed_;
  // When what has been written will have played (SDL performance counter seconds).
  double writtenUntil_ = 0;
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_io_event* wakeEvent_ = nullptr;
  int wakeFd_ = -1;
  const char* priority_ = "at normal priority";  // how the feeding thread was raised
  pa_buffer_attr attr_{};                          // as the server set it
  double sinkLatencySeconds_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

}  // namespace keyfox
