/*
 * Plays the feeder's tone stream through a PulseAudio server and serves as the feeder's
 * PlaybackStream, on a libpulse main loop that a thread of its own runs. Open makes the loop and
 * connects on the calling thread, waiting until context and stream are ready, then starts the
 * feeding thread, which raises its priority and runs the loop; from then on every libpulse
 * callback comes on that thread and goes on to the feeder. Other threads reach the loop only
 * through an eventfd: Wake sets it, and OnWake feeds or quits. A lost server drops the connection
 * and arms a reconnect timer; its new context makes a new stream when ready, and the feeder keeps
 * time by the clock meanwhile.
 */
#include "platform/sdl/pulse_output.h"

#include <SDL.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <future>
#include <span>

namespace keyfox {
namespace {

// The server's own threads run at this real-time priority; the feeding thread is as urgent.
constexpr int kRealtimePriority = 5;

// Frames are truncated before being turned to bytes, so the size is always whole frames: 0.05 s at
// 48000 Hz is 2400 frames, 9600 bytes.
std::uint32_t BytesOf(double seconds, int rate) {
  return static_cast<std::uint32_t>(seconds * rate) * static_cast<std::uint32_t>(sizeof(float));
}

// libpulse timers take an absolute wall-clock time: now plus the delay.
timeval SecondsFromNow(double seconds) {
  timeval when{};
  pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(seconds * 1e6));
  return when;
}

}  // namespace

// Returns null, with `error` set, when the loop cannot be made, or when no server answers and
// `keepTrying` is false; with `keepTrying` it returns an output without a server, whose timer
// keeps trying.
std::unique_ptr<PulseOutput> PulseOutput::Open(ToneFeed& feed, std::string& error,
                                               bool keepTrying) {
  std::unique_ptr<PulseOutput> output(new PulseOutput(feed));
  if (!output->MakeLoop(error)) return nullptr;
  if (!output->Connect(error)) {
    if (!keepTrying) return nullptr;
    // A server that starts later is taken as one that comes back.
    output->DropConnection();
    output->TryAgainIn(kReconnectIntervalSeconds);
  }
  // Where the feeding thread may not raise itself, SDL asks RealtimeKit: for real-time
  // scheduling with this hint (a choice of the user's in the environment comes first).
  SDL_SetHintWithPriority(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1", SDL_HINT_DEFAULT);
  std::promise<void> raised;
  std::future<void> done = raised.get_future();
  // The raw pointer holds because the destructor joins the thread before anything it uses goes.
  output->thread_ = std::thread([raw = output.get(), &raised] { raw->Run(raised); });
  // Open returns only after the thread has tried to raise its priority, so `priority_` is settled
  // before Describe reads it, and `raised` lives until set_value.
  done.wait();
  return output;
}

// The feeder gets this object as its stream; while `stream_` is null, its calls write nothing and
// ask nothing.
PulseOutput::PulseOutput(ToneFeed& feed) : feed_(feed), feeder_(feed, *this) {}

bool PulseOutput::MakeLoop(std::string& error) {
  loop_ = pa_mainloop_new();
  if (loop_ == nullptr) {
    error = "cannot make a PulseAudio main loop";
    return false;
  }
  // Non-blocking, so neither Wake's write nor OnWake's read can hold a thread up.
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) {
    error = "cannot make an event descriptor";
    return false;
  }
  pa_mainloop_api* api = pa_mainloop_get_api(loop_);
  wakeEvent_ = api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, &PulseOutput::OnWake, this);
  return true;
}

// Before the thread exists, the loop is iterated here, blocking, until the context and then the
// stream are ready; a state that is no longer good, or a failing iteration, ends it with an error.
bool PulseOutput::Connect(std::string& error) {
  pa_mainloop_api* api = pa_mainloop_get_api(loop_);
  context_ = pa_context_new(api, "Keyfox");
  if (context_ == nullptr ||
      pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    error = "no PulseAudio server";
    return false;
  }
  for (pa_context_state_t state; (state = pa_context_get_state(context_)) != PA_CONTEXT_READY;) {
    if (!PA_CONTEXT_IS_GOOD(state) || pa_mainloop_iterate(loop_, 1, nullptr) < 0) {
      error = std::string("no PulseAudio server (") + pa_strerror(pa_context_errno(context_)) + ")";
      return false;
    }
  }

  if (!MakeStream()) {
    error = std::string("cannot connect a PulseAudio stream (") +
            pa_strerror(pa_context_errno(context_)) + ")";
    return false;
  }
  for (pa_stream_state_t state; (state = pa_stream_get_state(stream_)) != PA_STREAM_READY;) {
    if (!PA_STREAM_IS_GOOD(state) || pa_mainloop_iterate(loop_, 1, nullptr) < 0) {
      error = std::string("cannot connect a PulseAudio stream (") +
              pa_strerror(pa_context_errno(context_)) + ")";
      return false;
    }
  }
  // The state callbacks are set only now, so that nothing during the wait counts as a lost server
  // or arms a reconnect; StreamReady is therefore called directly.
  pa_stream_set_state_callback(stream_, &PulseOutput::OnStreamState, this);
  pa_context_set_state_callback(context_, &PulseOutput::OnContextState, this);
  StreamReady();
  return true;
}

bool PulseOutput::MakeStream() {
  const int rate = feed_.SampleRate();
  // Mono native-endian floats, as the feeder counts four bytes a frame.
  const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(rate), 1};
  stream_ = pa_stream_new(context_, "Morse", &sampleFormat, nullptr);
  if (stream_ == nullptr) return false;
  pa_buffer_attr attr{};
  // -1 leaves maxlength and fragsize to the server.
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = BytesOf(kBufferSeconds, rate);
  attr.minreq = BytesOf(kRequestSeconds, rate);
  // Play as soon as anything has come: at the start of a sound after a silence the
  // server must not wait for a buffer's worth of it.
  attr.prebuf = sizeof(float);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  pa_stream_set_write_callback(stream_, &PulseOutput::OnWrite, this);
  pa_stream_set_underflow_callback(stream_, &PulseOutput::OnUnderflow, this);
  // ADJUST_LATENCY has the server fit its sink's latency to tlength.
  return pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                    nullptr) == 0;
}

void PulseOutput::StreamReady() {
  // The server may grant other sizes than asked for; the granted tlength, 9600 bytes at 48000 Hz
  // for example (0.05 s), becomes how long the feeder lets the server stand still before it counts
  // as stalled.
  attr_ = *pa_stream_get_buffer_attr(stream_);
  const double bufferSeconds =
      static_cast<double>(attr_.tlength) / sizeof(float) / feed_.SampleRate();
  feeder_.Connected(bufferSeconds);
}

// The callbacks go before the disconnect, so the state change it causes reaches neither the feeder
// nor the reconnect logic.
void PulseOutput::DropConnection() {
  if (stream_ != nullptr) {
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }
  if (context_ != nullptr) {
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
}

// The feeder first goes on by the clock, in silence; then the timer tries again.
void PulseOutput::LoseServer() {
  feeder_.Lost();
  TryAgainIn(kReconnectIntervalSeconds);
}

// A single timer is reused: a later call moves it rather than adding another.
void PulseOutput::TryAgainIn(double seconds) {
  pa_mainloop_api* api = pa_mainloop_get_api(loop_);
  const timeval when = SecondsFromNow(seconds);
  if (reconnectTimer_ == nullptr) {
    reconnectTimer_ = api->time_new(api, &when, &PulseOutput::OnReconnectTimer, this);
  } else {
    api->time_restart(reconnectTimer_, &when);
  }
}

// Disarms itself first, so it fires once per TryAgainIn; OnContextState takes it from there,
// making the stream once the context is ready or arming the timer again on failure.
void PulseOutput::OnReconnectTimer(pa_mainloop_api* api, pa_time_event* event, const timeval*,
                                   void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  api->time_restart(event, nullptr);
  output.DropConnection();
  output.context_ = pa_context_new(api, "Keyfox");
  if (output.context_ == nullptr) return output.TryAgainIn(kReconnectIntervalSeconds);
  pa_context_set_state_callback(output.context_, &PulseOutput::OnContextState, self);
  if (pa_context_connect(output.context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    output.TryAgainIn(kReconnectIntervalSeconds);
  }
}

PulseOutput::~PulseOutput() {
  if (thread_.joinable()) {
    // Setting `stopping_` before Wake makes OnWake quit the loop rather than feed, so the thread
    // ends and the join returns.
    stopping_.store(true, std::memory_order_release);
    Wake();
    thread_.join();
  }
  // The connection goes first, its callbacks with it: closing it must not start a
  // reconnection on timers that are about to go.
  DropConnection();
  // `loop_` is null only when MakeLoop failed at its first step.
  if (loop_ == nullptr) return;
  pa_mainloop_api* api = pa_mainloop_get_api(loop_);
  if (wakeEvent_ != nullptr) api->io_free(wakeEvent_);
  if (feedTimer_ != nullptr) api->time_free(feedTimer_);
  if (reconnectTimer_ != nullptr) api->time_free(reconnectTimer_);
  if (wakeFd_ >= 0) close(wakeFd_);
  pa_mainloop_free(loop_);
}

void PulseOutput::Wake() {
  const std::uint64_t one = 1;
  // Never blocks: a counter already set wakes the thread just the same.
  [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
}

std::string PulseOutput::Describe() const {
  if (!Connected()) {
    return "pulseaudio (no server yet: timed by the clock at " +
           std::to_string(feed_.SampleRate()) + " Hz)";
  }
  // Rounds to whole milliseconds: 9600 bytes at 48000 Hz gives 1000 × 2400 / 48000 = 50.
  const auto ms = [this](std::uint32_t bytes) {
    return std::to_string(
        static_cast<int>(1000.0 * bytes / sizeof(float) / feed_.SampleRate() + 0.5));
  };
  return std::string("pulseaudio (own stream) ") + std::to_string(feed_.SampleRate()) +
         " Hz f32 1 ch, stream buffer " + ms(attr_.tlength) + " ms, requests of " +
         ms(attr_.minreq) + " ms, feeding thread " + priority_;
}

void PulseOutput::RaisePriority() {
  // Real-time, as the server's own threads: the busy programs of a desktop, at normal
  // priority, then never hold the feeding up. A normal user gets it from RealtimeKit;
  // failing that a raised nice level, failing that none.
  sched_param param{};
  param.sched_priority = kRealtimePriority;
  // SCHED_RESET_ON_FORK keeps children from inheriting real-time scheduling; each fallback is
  // tried only when the one before it failed.
  if (pthread_setschedparam(pthread_self(), SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0) {
    priority_ = "at real-time priority";
  } else if (SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL) == 0) {
    priority_ = "at real-time priority from RealtimeKit";
  } else if (SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH) == 0) {
    priority_ = "at a raised nice level";
  }
}

void PulseOutput::Run(std::promise<void>& raised) {
  RaisePriority();
  raised.set_value();
  int result = 0;
  // Runs until OnWake quits it; every callback of the loop runs on this thread.
  pa_mainloop_run(loop_, &result);
}

// Counter ticks to nanoseconds: 3e9 ticks at 1e9 per second give 3e9 ns.
std::int64_t PulseOutput::NowNanoseconds() const {
  return static_cast<std::int64_t>(static_cast<double>(SDL_GetPerformanceCounter()) * 1e9 /
                                   static_cast<double>(SDL_GetPerformanceFrequency()));
}

std::int64_t PulseOutput::WritableFrames() const {
  if (stream_ == nullptr) return 0;
  const size_t bytes = pa_stream_writable_size(stream_);
  // (size_t)-1 is libpulse's error result; the feeder then writes only what it wants itself.
  if (bytes == static_cast<size_t>(-1)) return 0;
  return static_cast<std::int64_t>(bytes / sizeof(float));
}

bool PulseOutput::Write(std::span<const float> frames, StreamPlace place) {
  if (stream_ == nullptr) return false;
  const pa_seek_mode_t seek =
      place == StreamPlace::kAtReadIndex ? PA_SEEK_RELATIVE_ON_READ : PA_SEEK_RELATIVE;
  // With no free callback libpulse copies the frames, so the feeder may reuse its scratch buffer
  // at once; at offset 0, RELATIVE_ON_READ writes at the read index and RELATIVE after the last
  // write.
  return pa_stream_write(stream_, frames.data(), frames.size_bytes(), nullptr, 0, seek) == 0;
}

void PulseOutput::Start() {
  if (stream_ == nullptr) return;
  // Nothing waits for the operation, so it is released at once.
  if (pa_operation* operation = pa_stream_trigger(stream_, nullptr, nullptr))
    pa_operation_unref(operation);
}

void PulseOutput::Drop() {
  if (stream_ == nullptr) return;
  if (pa_operation* operation = pa_stream_flush(stream_, nullptr, nullptr))
    pa_operation_unref(operation);
}

bool PulseOutput::RequestTiming() {
  if (stream_ == nullptr) return false;
  pa_operation* operation =
      pa_stream_update_timing_info(stream_, &PulseOutput::OnTimingUpdated, this);
  // False leaves the feeder with no request pending, so its next call asks again.
  if (operation == nullptr) return false;
  pa_operation_unref(operation);
  return true;
}

const pa_timing_info* PulseOutput::Timing() const {
  return stream_ != nullptr ? pa_stream_get_timing_info(stream_) : nullptr;
}

void PulseOutput::FeedAgainIn(double seconds) {
  pa_mainloop_api* api = pa_mainloop_get_api(loop_);
  const timeval when = SecondsFromNow(seconds);
  // One timer, moved by each call: the last call counts.
  if (feedTimer_ == nullptr) {
    feedTimer_ = api->time_new(api, &when, &PulseOutput::OnFeedTimer, this);
  } else {
    api->time_restart(feedTimer_, &when);
  }
}

void PulseOutput::OnFeedTimer(pa_mainloop_api* api, pa_time_event* event, const timeval*,
                              void* self) {
  // Idle until the feeder asks again.
  api->time_restart(event, nullptr);
  // The timer is disarmed before the feeder runs, so a FeedAgainIn from inside the feeder re-arms
  // it and is not undone.
  static_cast<PulseOutput*>(self)->feeder_.OnFeedTimer();
}

void PulseOutput::OnUnderflow(pa_stream* stream, void* self) {
  // libpulse gives -1 when it does not know the index, which the feeder takes as unknown.
  static_cast<PulseOutput*>(self)->feeder_.OnUnderflow(pa_stream_get_underflow_index(stream));
}

void PulseOutput::OnWrite(pa_stream*, size_t, void* self) {
  static_cast<PulseOutput*>(self)->feeder_.OnWriteRequest();
}

void PulseOutput::OnTimingUpdated(pa_stream* stream, int success, void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  // An answer about a stream that is gone says nothing of this one.
  if (stream != output.stream_) return;
  // On failure the feeder only clears its pending request.
  output.feeder_.OnTiming(success != 0);
}

void PulseOutput::OnWake(pa_mainloop_api* api, pa_io_event*, int fd, pa_io_event_flags_t,
                         void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  std::uint64_t count = 0;
  // Reading resets the eventfd's counter; left set, the descriptor would stay readable and the
  // loop would call this at once again.
  [[maybe_unused]] const auto read_ = read(fd, &count, sizeof count);
  if (output.stopping_.load(std::memory_order_acquire)) {
    api->quit(api, 0);
    return;
  }
  output.feeder_.Feed();
}

void PulseOutput::OnStreamState(pa_stream* stream, void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  const pa_stream_state_t state = pa_stream_get_state(stream);
  // A stream that becomes ready while there is no server is the reconnected one.
  if (state == PA_STREAM_READY && !output.Connected()) return output.StreamReady();
  if (PA_STREAM_IS_GOOD(state)) return;
  // A failed or ended stream: with a server that is lost; without one, a reconnect attempt that
  // failed.
  if (output.Connected()) return output.LoseServer();
  output.TryAgainIn(kReconnectIntervalSeconds);
}

void PulseOutput::OnContextState(pa_context* context, void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  const pa_context_state_t state = pa_context_get_state(context);
  // A new context is ready and has no stream yet: it gets one, whose state callback then calls
  // StreamReady.
  if (state == PA_CONTEXT_READY && !output.Connected() && output.stream_ == nullptr) {
    // Back: a stream of our own again.
    if (!output.MakeStream()) return output.TryAgainIn(kReconnectIntervalSeconds);
    pa_stream_set_state_callback(output.stream_, &PulseOutput::OnStreamState, self);
    return;
  }
  if (PA_CONTEXT_IS_GOOD(state)) return;
  if (output.Connected()) return output.LoseServer();
  output.TryAgainIn(kReconnectIntervalSeconds);
}

}  // namespace keyfox
