#include "platform/sdl/pulse_output.h"

#include <SDL.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <span>

namespace keyfox {
namespace {

// The server's own threads run at this real-time priority; the feeding thread is as urgent.
constexpr int kRealtimePriority = 5;
// The stream is mono floats: the server's byte positions are this many bytes a frame.
constexpr std::int64_t kFrameBytes = sizeof(float);

std::uint32_t BytesOf(double seconds, int rate) {
  return static_cast<std::uint32_t>(seconds * rate) * static_cast<std::uint32_t>(sizeof(float));
}

std::int64_t NowNanoseconds() {
  return static_cast<std::int64_t>(static_cast<double>(SDL_GetPerformanceCounter()) * 1e9 /
                                   static_cast<double>(SDL_GetPerformanceFrequency()));
}

}  // namespace

std::unique_ptr<PulseOutput> PulseOutput::Open(ToneFeed& feed, std::string& error) {
  std::unique_ptr<PulseOutput> output(new PulseOutput(feed));
  if (!output->Connect(error)) return nullptr;
  // Where the feeding thread may not raise itself, SDL asks RealtimeKit: for real-time
  // scheduling with this hint (a choice of the user's in the environment comes first).
  SDL_SetHintWithPriority(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1", SDL_HINT_DEFAULT);
  std::promise<void> raised;
  std::future<void> done = raised.get_future();
  output->thread_ = std::thread([raw = output.get(), &raised] { raw->Run(raised); });
  done.wait();
  return output;
}

PulseOutput::PulseOutput(ToneFeed& feed) : feed_(feed) {}

bool PulseOutput::Connect(std::string& error) {
  loop_ = pa_mainloop_new();
  if (loop_ == nullptr) {
    error = "cannot make a PulseAudio main loop";
    return false;
  }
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
  attr_ = *pa_stream_get_buffer_attr(stream_);
  pa_stream_set_state_callback(stream_, &PulseOutput::OnStreamState, this);
  pa_context_set_state_callback(context_, &PulseOutput::OnContextState, this);
  connected_.store(true, std::memory_order_release);

  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) {
    error = "cannot make an event descriptor";
    return false;
  }
  wakeEvent_ = api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, &PulseOutput::OnWake, this);
  return true;
}

bool PulseOutput::MakeStream() {
  const int rate = feed_.SampleRate();
  const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(rate), 1};
  stream_ = pa_stream_new(context_, "Morse", &sampleFormat, nullptr);
  if (stream_ == nullptr) return false;
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = BytesOf(kBufferSeconds, rate);
  attr.minreq = BytesOf(kRequestSeconds, rate);
  // Play as soon as anything has come: at the start of a sound after a silence the
  // server must not wait for a buffer's worth of it.
  attr.prebuf = sizeof(float);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  pa_stream_set_write_callback(stream_, &PulseOutput::OnWrite, this);
  pa_stream_set_underflow_callback(stream_, &PulseOutput::OnUnderflow, this);
  return pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                    nullptr) == 0;
}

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
  timingRequested_ = false;
  awaitingTiming_ = false;
}

void PulseOutput::LoseServer() {
  if (!connected_.load(std::memory_order_relaxed)) return;
  connected_.store(false, std::memory_order_release);
  // The sound goes on by the clock, in silence: what was written and not heard is lost.
  clockAnchor_ns_ = NowNanoseconds();
  clockAnchorSample_ = feed_.Position();
  writtenEnd_ = feed_.Position();
  StoreHeard(writtenEnd_, false);
  // Not from inside the connection's own callbacks: at the next turn of the loop.
  TryAgainIn(0);
  KeepFeeding();
}

void PulseOutput::TryAgainIn(double seconds) {
  pa_mainloop_api* api = pa_mainloop_get_api(loop_);
  timeval when{};
  pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(seconds * 1e6));
  if (reconnectTimer_ == nullptr) {
    reconnectTimer_ = api->time_new(api, &when, &PulseOutput::OnReconnectTimer, this);
  } else {
    api->time_restart(reconnectTimer_, &when);
  }
}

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

void PulseOutput::Reconnected() {
  attr_ = *pa_stream_get_buffer_attr(stream_);
  // A new stream: its frames count from 0, and it starts from dry.
  streamFrames_ = 0;
  FollowClock();
  writtenEnd_ = feed_.Position();
  StoreHeard(writtenEnd_, false);
  connected_.store(true, std::memory_order_release);
  Feed();
}

void PulseOutput::FollowClock() {
  const double seconds = static_cast<double>(NowNanoseconds() - clockAnchor_ns_) / 1e9;
  const auto sample =
      clockAnchorSample_ + static_cast<std::int64_t>(std::floor(seconds * feed_.SampleRate()));
  feed_.Skip(sample - feed_.Position());
  writtenEnd_ = feed_.Position();
  StoreHeard(writtenEnd_, false);
}

PulseOutput::~PulseOutput() {
  if (thread_.joinable()) {
    stopping_.store(true, std::memory_order_release);
    Wake();
    thread_.join();
  }
  // The connection goes first, its callbacks with it: closing it must not start a
  // reconnection on timers that are about to go.
  connected_.store(false, std::memory_order_release);
  DropConnection();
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
  pa_mainloop_run(loop_, &result);
}

std::int64_t PulseOutput::HeardPosition() const {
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
    const double seconds = static_cast<double>(NowNanoseconds() - at) / 1e9;
    sample += static_cast<std::int64_t>(std::floor(seconds * feed_.SampleRate()));
  }
  return std::min(sample, limit);
}

void PulseOutput::StoreHeard(std::int64_t sample, bool advancing, std::int64_t limit) {
  const std::uint64_t sequence = heardSequence_.load(std::memory_order_relaxed);
  heardSequence_.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  heardAt_ns_.store(NowNanoseconds(), std::memory_order_relaxed);
  heardSample_.store(sample, std::memory_order_relaxed);
  heardLimit_.store(std::min(limit, writtenEnd_), std::memory_order_relaxed);
  heardAdvancing_.store(advancing, std::memory_order_relaxed);
  heardSequence_.store(sequence + 2, std::memory_order_release);
}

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

void PulseOutput::PublishHeard() {
  if (awaitingTiming_ || stream_ == nullptr) return;
  const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
  if (timing == nullptr) return;
  HeardReport heard = HeardFromReport(*timing, ReportAge(*timing), feed_.SampleRate(),
                                      timelineOffset_, writtenEnd_);
  if (heard.advancing && heardAdvancing_.load(std::memory_order_relaxed)) {
    heard.sample = SteadyHeardSample(HeardPosition(), heard.sample, feed_.SampleRate());
  }
  StoreHeard(heard.sample, heard.advancing, heard.limit);
}

void PulseOutput::RequestTiming() {
  if (timingRequested_ || stream_ == nullptr) return;
  pa_operation* operation =
      pa_stream_update_timing_info(stream_, &PulseOutput::OnTimingUpdated, this);
  if (operation != nullptr) {
    pa_operation_unref(operation);
    timingRequested_ = true;
  }
}

void PulseOutput::Feed() {
  if (!connected_.load(std::memory_order_relaxed)) {
    FollowClock();
    if (feed_.Busy()) KeepFeeding();
    return;
  }
  if (!feed_.Busy()) return;
  const std::int64_t heard = HeardPosition();
  // The server says so as soon as the stream has run out, while its sink still plays
  // the end; a sound then has to start the stream again, at once.
  const bool dry = ranDry_ || heard >= writtenEnd_;
  // The sound starts the stream again after a little silence, written with it.
  const std::int64_t lead = dry ? Preroll() : 0;
  if (dry) {
    ranDry_ = false;
    // Until the server reports the stream playing, nothing of it counts as heard.
    timelineOffset_ = streamFrames_ + lead - feed_.Position();
    awaitingTiming_ = true;
    StoreHeard(feed_.Position() - 1, false);
  }
  // Keep kAheadSeconds written beyond what is heard, and at least what the server asks for.
  const auto ahead = static_cast<std::int64_t>(kAheadSeconds * feed_.SampleRate());
  const std::int64_t wanted = (dry ? feed_.Position() : heard) + ahead - feed_.Position();
  const auto asked = static_cast<std::int64_t>(pa_stream_writable_size(stream_) / sizeof(float));
  if (!WriteAvailable(std::max(wanted, asked), lead)) return LoseServer();
  if (dry) {
    // Start even where the server was told to wait for more first (PULSE_LATENCY_MSEC).
    if (pa_operation* operation = pa_stream_trigger(stream_, nullptr, nullptr))
      pa_operation_unref(operation);
  }
  RequestTiming();
  KeepFeeding();
}

void PulseOutput::KeepFeeding() {
  pa_mainloop_api* api = pa_mainloop_get_api(loop_);
  timeval when{};
  pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(kFeedIntervalSeconds * 1e6));
  if (feedTimer_ == nullptr) {
    feedTimer_ = api->time_new(api, &when, &PulseOutput::OnFeedTimer, this);
  } else {
    api->time_restart(feedTimer_, &when);
  }
}

void PulseOutput::OnFeedTimer(pa_mainloop_api* api, pa_time_event* event, const timeval*,
                              void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  // Idle once everything written is heard: the timer rests until the next sound.
  api->time_restart(event, nullptr);
  if (output.feed_.Busy() || !output.connected_.load(std::memory_order_relaxed)) {
    return output.Feed();
  }
  if (output.HeardPosition() < output.writtenEnd_) {
    output.RequestTiming();
    output.KeepFeeding();
  }
}

std::int64_t PulseOutput::Preroll() const {
  return static_cast<std::int64_t>(kPrerollSeconds * feed_.SampleRate());
}

bool PulseOutput::WriteAvailable(std::int64_t frames, std::int64_t leadingSilence) {
  while (frames > 0 || leadingSilence > 0) {
    void* data = nullptr;
    size_t bytes = static_cast<size_t>(leadingSilence + frames) * sizeof(float);
    if (pa_stream_begin_write(stream_, &data, &bytes) < 0 || data == nullptr) return false;
    const auto room = std::min(bytes / sizeof(float), static_cast<size_t>(leadingSilence + frames));
    const auto silence = std::min(room, static_cast<size_t>(leadingSilence));
    std::fill_n(static_cast<float*>(data), silence, 0.0f);
    const std::span<float> buffer(static_cast<float*>(data) + silence, room - silence);
    const std::size_t count = buffer.empty() ? 0 : feed_.RenderAvailable(buffer);
    if (silence + count == 0) {
      pa_stream_cancel_write(stream_);
      break;
    }
    if (pa_stream_write(stream_, data, (silence + count) * sizeof(float), nullptr, 0,
                        PA_SEEK_RELATIVE) < 0)
      return false;
    streamFrames_ += static_cast<std::int64_t>(silence + count);
    writtenEnd_ = feed_.Position();
    leadingSilence -= static_cast<std::int64_t>(silence);
    frames -= static_cast<std::int64_t>(count);
    if (count == 0 && !buffer.empty()) break;  // all that was handed over is written
  }
  return true;
}

bool UnderflowMeansRanDry(std::int64_t underflowIndex, std::int64_t writtenBytes) {
  return underflowIndex < 0 || underflowIndex >= writtenBytes;
}

void PulseOutput::OnUnderflow(pa_stream* stream, void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  if (UnderflowMeansRanDry(pa_stream_get_underflow_index(stream),
                           output.streamFrames_ * kFrameBytes)) {
    output.ranDry_ = true;
  }
}

void PulseOutput::OnWrite(pa_stream*, size_t, void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  output.Feed();
  // The server asks for more as it plays: the clock is refreshed as often.
  if (output.HeardPosition() < output.writtenEnd_) output.RequestTiming();
}

void PulseOutput::OnTimingUpdated(pa_stream*, int success, void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  output.timingRequested_ = false;
  if (!success || output.stream_ == nullptr) return;
  const pa_timing_info* timing = pa_stream_get_timing_info(output.stream_);
  if (timing == nullptr) return;
  // After a start from dry the report counts once the server plays the stream; until
  // then it is asked again.
  if (output.awaitingTiming_ && timing->playing == 0 && timing->read_index < timing->write_index) {
    return output.RequestTiming();
  }
  output.awaitingTiming_ = false;
  output.PublishHeard();
}

void PulseOutput::OnWake(pa_mainloop_api* api, pa_io_event*, int fd, pa_io_event_flags_t,
                         void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  std::uint64_t count = 0;
  [[maybe_unused]] const auto read_ = read(fd, &count, sizeof count);
  if (output.stopping_.load(std::memory_order_acquire)) {
    api->quit(api, 0);
    return;
  }
  output.Feed();
}

void PulseOutput::OnStreamState(pa_stream* stream, void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  const pa_stream_state_t state = pa_stream_get_state(stream);
  if (state == PA_STREAM_READY && !output.connected_.load(std::memory_order_relaxed)) {
    return output.Reconnected();
  }
  if (PA_STREAM_IS_GOOD(state)) return;
  if (output.connected_.load(std::memory_order_relaxed)) return output.LoseServer();
  output.TryAgainIn(kReconnectIntervalSeconds);
}

void PulseOutput::OnContextState(pa_context* context, void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  const pa_context_state_t state = pa_context_get_state(context);
  if (state == PA_CONTEXT_READY && !output.connected_.load(std::memory_order_relaxed) &&
      output.stream_ == nullptr) {
    // Back: a stream of our own again.
    if (!output.MakeStream()) return output.TryAgainIn(kReconnectIntervalSeconds);
    pa_stream_set_state_callback(output.stream_, &PulseOutput::OnStreamState, self);
    return;
  }
  if (PA_CONTEXT_IS_GOOD(state)) return;
  if (output.connected_.load(std::memory_order_relaxed)) return output.LoseServer();
  output.TryAgainIn(kReconnectIntervalSeconds);
}

}  // namespace keyfox
