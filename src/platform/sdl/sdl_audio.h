#pragma once
// The tone generator on the desktop: the tone feed rendered by an audio thread. Where a
// PulseAudio server runs (a Debian desktop's, itself or PipeWire's) the feed goes to a
// stream of its own (PulseOutput); elsewhere to an SDL audio device, whose callback
// renders it. Without either the same timeline runs on the clock, so the program keeps
// its timing in silence.

#include <SDL.h>

#include <cstdint>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/pulse_output.h"
#include "platform/tone_feed.h"

namespace keyfox {

class SdlAudio {
 public:
  // The rate asked of the device and used without one.
  static constexpr int kPreferredRate = 48000;
  // Frames per callback of an SDL device: a short buffer keeps a tone request close to the ear.
  static constexpr int kBufferFrames = 256;
  // An open SDL device costs a wake-up every buffer; after this long without sound it is
  // closed, and opened again by the next request. (A PulseAudio stream costs nothing
  // while it has nothing to play, and stays.)
  static constexpr double kRestAfterSeconds = 5;
  // Through PulseAudio a sound counts as started this long before it is heard: the
  // program runs this far ahead of the ear, and the server holds this much more than the
  // sound playing, against the program's thread or the server being held up. With 50 ms
  // the program's thread, held up by busy programs and a busy X server, still came too
  // late about twice a minute; with 100 ms a third as often. (An SDL device renders a
  // sound just before it plays it, and counts it as started when it is rendered.)
  static constexpr double kLeadSeconds = 0.100;
  // Set to "sdl" to play through SDL's device even where a PulseAudio server runs.
  static constexpr const char* kOutputVariable = "KEYFOX_AUDIO";

  // Opens the output. When there is none it says so once on standard error and keeps
  // time with the clock.
  SdlAudio();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Whether sound goes to an output (open, or resting and opened again when needed).
  bool HasDevice() const { return pulse_ != nullptr || sdlDevice_; }
  int SampleRate() const { return feed_->SampleRate(); }
  // A line naming the output and the sample format it plays.
  std::string Describe() const;

  // Queues a tone (hz > 0) or a silence after the sound queued before it.
  ToneFeed::Ticket Queue(double hz, double ticks);
  // Whether the sound has started (see kLeadSeconds).
  bool Started(ToneFeed::Ticket sound);
  // About how long until it starts (0 when it may be any moment).
  double SecondsBeforeStart(ToneFeed::Ticket sound);

  // For measuring how soon a request is heard through an SDL device:
  // SDL_GetPerformanceCounter() in the callback that rendered the first sample of the
  // sound that started last, and the device's frames per callback.
  std::uint64_t StartCounter() const { return startCounter_.load(std::memory_order_acquire); }
  int BufferFrames() const { return spec_.samples; }

  // Closes an SDL device when it has played nothing but silence for kRestAfterSeconds.
  void RestWhenQuiet();
  bool Resting() const { return sdlDevice_ && device_ == 0; }

 private:
  static void SDLCALL Callback(void* self, Uint8* stream, int bytes);
  bool OpenPulse();
  bool OpenSdlDevice();
  // Without an output: moves the timeline to the clock.
  void FollowClock();
  // From now on time is kept by the clock, continuing the timeline where it is.
  void KeepTimeByClock(const char* why);
  void CheckOutput();
  // Of a sound rendered: how far it still is from being heard within kLeadSeconds.
  std::int64_t SamplesBeforeHeardSoon(ToneFeed::Ticket sound) const;

  std::unique_ptr<ToneFeed> feed_;
  std::unique_ptr<PulseOutput> pulse_;
  bool sdlAudioStarted_ = false;
  bool sdlDevice_ = false;  // sound goes to an SDL device
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  bool byClock_ = false;
  std::uint64_t clockOrigin_ = 0;
  std::atomic<std::uint64_t> startCounter_{0};
};

}  // namespace keyfox
