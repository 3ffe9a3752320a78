#pragma once
// Sound through a PulseAudio server (or PipeWire's, which speaks its protocol): one
// playback stream fed by a thread of its own from the tone feed.
//
// Each sound goes to the server whole as soon as the program queues it, so the server
// always holds everything up to the end of the last sound queued: at least the rest of
// the sound playing and the whole next one. While the server's own main thread, which
// takes the data in, is held up by other busy programs, its playing thread still has
// that much to play. Between sendings the stream runs dry and the server stops playing
// it: a sound queued later plays as soon as it arrives, with no buffer of silence in
// front of it, and while nothing sounds neither side does any work.
//
// The program counts a sound as started a little before it is heard (kLeadSeconds; see
// SdlAudio), so the server holds that much more than the sound playing.

#include <pulse/pulseaudio.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/tone_feed.h"

namespace keyfox {

class PulseOutput {
 public:
  // The buffer asked of the server, which splits it between the stream and its sink; as
  // every sound is written whole it only sets how often the server's threads wake.
  static constexpr double kBufferSeconds = 0.100;
  static constexpr double kRequestSeconds = 0.010;
  // Silence written in front of a sound that follows a silence in which the stream ran
  // dry. The server then rewrites what its sink had already mixed ahead, and a listener
  // to the sink's monitor may have taken some of that already: this is what it loses.
  static constexpr double kPrerollSeconds = 0.010;

  // Connects to the server libpulse finds (PULSE_SERVER, the desktop session's) without
  // starting one; null, with the reason in `error`, when there is none or it fails.
  static std::unique_ptr<PulseOutput> Open(ToneFeed& feed, std::string& error);
  ~PulseOutput();
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  // Tells the feeding thread that a sound was queued.
  void Wake();
  // The sample of the timeline being heard now, as far as the server has been keeping
  // pace since the stream last started from dry.
  std::int64_t HeardPosition() const;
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
  bool WriteSilence(std::int64_t frames);
  bool WriteQueued(std::int64_t frames);
  void Fail();
  static void OnWake(pa_mainloop_api* api, pa_io_event* event, int fd, pa_io_event_flags_t flags, void* self);
  static void OnStreamState(pa_stream* stream, void* self);
  static void OnContextState(pa_context* context, void* self);

  ToneFeed& feed_;
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_io_event* wakeEvent_ = nullptr;
  int wakeFd_ = -1;
  const char* priority_ = "at normal priority";  // how the feeding thread was raised
  pa_buffer_attr attr_{};                          // as the server set it
  // Timeline sample 0 is heard at this moment (nanoseconds of SDL's performance
  // counter): set each time the stream starts from dry.
  std::atomic<std::int64_t> heardOrigin_ns_{0};
  std::int64_t writtenEnd_ = 0;  // the feeding thread's: the timeline sample after the last written
  std::atomic<bool> stopping_{false};
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

}  // namespace keyfox
