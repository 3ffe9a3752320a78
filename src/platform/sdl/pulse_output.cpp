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
  if (context_ == nullptr || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    error = "no PulseAudio server";
    return false;
  }
  for (pa_context_state_t state; (state = pa_context_get_state(context_)) != PA_CONTEXT_READY;) {
    if (!PA_CONTEXT_IS_GOOD(state) || pa_mainloop_iterate(loop_, 1, nullptr) < 0) {
      error = std::string("no PulseAudio server (") + pa_strerror(pa_context_errno(context_)) + ")";
      return false;
    }
  }

  const int rate = feed_.SampleRate();
  const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(rate), 1};
  stream_ = pa_stream_new(context_, "Morse", &sampleFormat, nullptr);
  if (stream_ == nullptr) {
    error = "cannot make a PulseAudio stream";
    return false;
  }
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = BytesOf(kBufferSeconds, rate);
  attr.minreq = BytesOf(kRequestSeconds, rate);
  // Play as soon as anything has come: at the start of a sound after a silence the
  // server must not wait for a buffer's worth of it.
  attr.prebuf = sizeof(float);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
    error = std::string("cannot connect a PulseAudio stream (") + pa_strerror(pa_context_errno(context_)) + ")";
    return false;
  }
  for (pa_stream_state_t state; (state = pa_stream_get_state(stream_)) != PA_STREAM_READY;) {
    if (!PA_STREAM_IS_GOOD(state) || pa_mainloop_iterate(loop_, 1, nullptr) < 0) {
      error = std::string("cannot connect a PulseAudio stream (") + pa_strerror(pa_context_errno(context_)) + ")";
      return false;
    }
  }
  attr_ = *pa_stream_get_buffer_attr(stream_);
  pa_stream_set_state_callback(stream_, &PulseOutput::OnStreamState, this);

  pa_context_set_state_callback(context_, &PulseOutput::OnContextState, this);

  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) {
    error = "cannot make an event descriptor";
    return false;
  }
  wakeEvent_ = api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, &PulseOutput::OnWake, this);
  return true;
}

PulseOutput::~PulseOutput() {
  if (thread_.joinable()) {
    stopping_.store(true, std::memory_order_release);
    Wake();
    thread_.join();
  }
  if (wakeEvent_ != nullptr) pa_mainloop_get_api(loop_)->io_free(wakeEvent_);
  if (wakeFd_ >= 0) close(wakeFd_);
  if (stream_ != nullptr) {
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }
  if (context_ != nullptr) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  if (loop_ != nullptr) pa_mainloop_free(loop_);
}

void PulseOutput::Wake() {
  const std::uint64_t one = 1;
  // Never blocks: a counter already set wakes the thread just the same.
  [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
}

std::string PulseOutput::Describe() const {
  const auto ms = [this](std::uint32_t bytes) {
    return std::to_string(static_cast<int>(1000.0 * bytes / sizeof(float) / feed_.SampleRate() + 0.5));
  };
  return std::string("pulseaudio (own stream) ") + std::to_string(feed_.SampleRate()) + " Hz f32 1 ch, stream buffer " +
         ms(attr_.tlength) + " ms, requests of " + ms(attr_.minreq) + " ms, feeding thread " + priority_;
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
  const double seconds = static_cast<double>(NowNanoseconds() - heardOrigin_ns_.load(std::memory_order_acquire)) / 1e9;
  return static_cast<std::int64_t>(std::floor(seconds * feed_.SampleRate()));
}

void PulseOutput::Feed() {
  const std::int64_t queued = feed_.TakeQueued();
  if (queued == 0) return;
  if (HeardPosition() >= writtenEnd_) {
    // The stream ran dry (or is about to): the sound starts it again after a little
    // silence, and the timeline is heard from then on.
    const auto preroll = static_cast<std::int64_t>(kPrerollSeconds * feed_.SampleRate());
    if (!WriteSilence(preroll)) return Fail();
    const std::int64_t first = feed_.Position();
    heardOrigin_ns_.store(NowNanoseconds() + static_cast<std::int64_t>(1e9 * (preroll - first) / feed_.SampleRate()),
                          std::memory_order_release);
    if (!WriteQueued(queued)) return Fail();
    // Start even where the server was told to wait for more first (PULSE_LATENCY_MSEC).
    if (pa_operation* operation = pa_stream_trigger(stream_, nullptr, nullptr)) pa_operation_unref(operation);
  } else if (!WriteQueued(queued)) {
    return Fail();
  }
  writtenEnd_ = feed_.Position();
}

bool PulseOutput::WriteSilence(std::int64_t frames) {
  void* data = nullptr;
  size_t bytes = static_cast<size_t>(frames) * sizeof(float);
  if (pa_stream_begin_write(stream_, &data, &bytes) < 0 || data == nullptr) return false;
  std::fill_n(static_cast<float*>(data), bytes / sizeof(float), 0.0f);
  return pa_stream_write(stream_, data, bytes, nullptr, 0, PA_SEEK_RELATIVE) == 0;
}

bool PulseOutput::WriteQueued(std::int64_t frames) {
  while (frames > 0) {
    void* data = nullptr;
    size_t bytes = static_cast<size_t>(frames) * sizeof(float);
    if (pa_stream_begin_write(stream_, &data, &bytes) < 0 || data == nullptr) return false;
    const auto count = std::min(bytes / sizeof(float), static_cast<size_t>(frames));
    feed_.Render(std::span<float>(static_cast<float*>(data), count));
    if (pa_stream_write(stream_, data, count * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) < 0) return false;
    frames -= static_cast<std::int64_t>(count);
  }
  return true;
}

void PulseOutput::Fail() {
  failed_.store(true, std::memory_order_release);
  pa_mainloop_quit(loop_, 1);
}

void PulseOutput::OnWake(pa_mainloop_api* api, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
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
  if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) static_cast<PulseOutput*>(self)->Fail();
}

void PulseOutput::OnContextState(pa_context* context, void* self) {
  if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) static_cast<PulseOutput*>(self)->Fail();
}

}  // namespace keyfox
