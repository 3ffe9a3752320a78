#pragma once
// The tone generator on the desktop: the tone synthesis played through an SDL audio
// device, whose callback writes the samples. Without a device the same timeline runs on
// the clock, so the program keeps its timing in silence.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/tone_synth.h"

namespace keyfox {

class SdlAudio {
 public:
  // The rate asked of the device and used without one.
  static constexpr int kPreferredRate = 48000;
  // Frames per callback: a short buffer keeps a tone request close to the ear.
  static constexpr int kBufferFrames = 256;
  // An open device costs a wake-up every buffer; after this long without sound it is
  // closed, and opened again by the next request.
  static constexpr double kRestAfterSeconds = 5;

  // Opens the default output device. When there is none, or it fails to open, it says so
  // once on standard error and keeps time with the clock. `startEvent` is an SDL event
  // type pushed when a sound being waited for starts (0 for none).
  explicit SdlAudio(std::uint32_t startEvent = 0);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Whether sound goes to a device (open, or resting and opened again when needed).
  bool HasDevice() const { return hasDevice_; }
  int SampleRate() const { return rate_; }
  int BufferFrames() const { return bufferFrames_; }
  // A line naming the driver and the sample format the device plays.
  std::string Describe() const;

  // Queues a tone (hz > 0) or a silence after the sound queued before it, and marks it as
  // the sound to wait for.
  SoundSpan Queue(double hz, double ticks);
  bool Started(const SoundSpan& sound);
  // Seconds until the timeline reaches a sample (0 when it has).
  double SecondsUntil(std::int64_t sample);
  // SDL_GetPerformanceCounter() in the callback that wrote the first sample of the
  // sound last waited for.
  std::uint64_t StartCounter() const { return startCounter_.load(); }

  // Closes the device when it has played nothing but silence for kRestAfterSeconds.
  void RestWhenQuiet();
  bool Resting() const { return hasDevice_ && device_ == 0; }

 private:
  static void SDLCALL Callback(void* self, Uint8* stream, int bytes);
  void Fill(float* out, int frames);
  // Without a device: moves the timeline to the clock.
  void FollowClock();
  bool OpenDevice();

  std::uint32_t startEvent_;
  bool hasDevice_ = false;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  int rate_ = kPreferredRate;
  int bufferFrames_ = kBufferFrames;
  std::optional<ToneSynth> synth_;
  std::optional<SoundSpan> awaited_;  // under the device lock
  std::atomic<std::uint64_t> startCounter_{0};
  std::uint64_t clockOrigin_ = 0;
};

}  // namespace keyfox
