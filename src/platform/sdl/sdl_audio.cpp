#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace keyfox {
namespace {

// Holds the device lock, which the callback holds while it runs, for one scope.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

const char* FormatName(SDL_AudioFormat format) {
  switch (format) {
    case AUDIO_F32LSB: return "f32le";
    case AUDIO_F32MSB: return "f32be";
    case AUDIO_S16LSB: return "s16le";
    case AUDIO_S16MSB: return "s16be";
    default: return "other";
  }
}

}  // namespace

SdlAudio::SdlAudio(std::uint32_t startEvent) : startEvent_(startEvent) {
  hasDevice_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenDevice();
  if (!hasDevice_) {
    std::cerr << "keyfox: no sound (" << SDL_GetError() << "); running without sound\n";
    synth_.emplace(rate_);
    clockOrigin_ = SDL_GetPerformanceCounter();
  }
}

bool SdlAudio::OpenDevice() {
  SDL_AudioSpec wanted{};
  wanted.freq = kPreferredRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudio::Callback;
  wanted.userdata = this;
  // The device's own rate and buffer size where it insists: converting them would add delay.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) return false;
  // A device opened again after a rest may be another one: the timeline starts afresh,
  // which is safe because nothing is queued during a rest.
  if (!synth_ || rate_ != spec_.freq) {
    rate_ = spec_.freq;
    synth_.emplace(rate_);
  }
  bufferFrames_ = spec_.samples;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::RestWhenQuiet() {
  if (device_ == 0) return;
  {
    DeviceLock lock(device_);
    const std::int64_t quietSamples = synth_->Position() - synth_->QueuedEnd();
    if (quietSamples < static_cast<std::int64_t>(kRestAfterSeconds * rate_)) return;
  }
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::Describe() const {
  if (!hasDevice_) return "none (timed by the clock at " + std::to_string(rate_) + " Hz)";
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::string(driver != nullptr ? driver : "?") + " " + std::to_string(spec_.freq) + " Hz " +
         FormatName(spec_.format) + " " + std::to_string(spec_.channels) + " ch " + std::to_string(spec_.samples) +
         " frames";
}

void SdlAudio::FollowClock() {
  if (hasDevice_) return;
  const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - clockOrigin_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
  const auto sample = static_cast<std::int64_t>(std::floor(seconds * rate_));
  synth_->Skip(sample - synth_->Position());
}

SoundSpan SdlAudio::Queue(double hz, double ticks) {
  if (Resting() && !OpenDevice()) {
    // The device went away during the rest: keep time with the clock from here on.
    std::cerr << "keyfox: sound device lost (" << SDL_GetError() << "); running without sound\n";
    hasDevice_ = false;
    synth_.emplace(rate_);
    clockOrigin_ = SDL_GetPerformanceCounter();
  }
  DeviceLock lock(device_);
  FollowClock();
  const SoundSpan span = synth_->Queue(hz, ticks);
  awaited_ = span;
  return span;
}

bool SdlAudio::Started(const SoundSpan& sound) {
  DeviceLock lock(device_);
  FollowClock();
  return synth_->Started(sound);
}

double SdlAudio::SecondsUntil(std::int64_t sample) {
  DeviceLock lock(device_);
  FollowClock();
  return static_cast<double>(std::max<std::int64_t>(0, sample - synth_->Position())) / rate_;
}

void SDLCALL SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
  auto& audio = *static_cast<SdlAudio*>(self);
  audio.Fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * audio.spec_.channels));
}

void SdlAudio::Fill(float* out, int frames) {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  // Mono is asked for and not allowed to change, so one float is one frame.
  synth_->Render(std::span<float>(out, static_cast<std::size_t>(frames)));
  if (awaited_ && synth_->Started(*awaited_)) {
    awaited_.reset();
    startCounter_.store(now);
    if (startEvent_ != 0) {
      SDL_Event event{};
      event.type = startEvent_;
      SDL_PushEvent(&event);
    }
  }
}

}  // namespace keyfox
