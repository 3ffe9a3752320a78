#pragma once
// The tone generator on the desktop: the tone feed rendered by an audio thread. Where a
// PulseAudio server runs (a Debian desktop's, itself or PipeWire's) the feed goes to a
// stream of its own (PulseOutput); elsewhere to an SDL audio device, whose callback
// renders it. Without either the same timeline runs on the clock, so the program keeps
// its timing in silence.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/pulse_output.h"
#include "platform/tone_feed.h"

namespace keyfox {

// Opens an SDL audio device as SDL_OpenAudioDevice does for the default device: what was
// wanted, what the device plays, and the SDL_AUDIO_ALLOW_* changes it may make.
using AudioDeviceOpener = std::function<SDL_AudioDeviceID(
    const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained, int allowedChanges)>;
SDL_AudioDeviceID OpenDefaultAudioDevice(const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained,
                                         int allowedChanges);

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
  // Set to "sdl" to play through SDL's device even where a PulseAudio server runs.
  static constexpr const char* kOutputVariable = "KEYFOX_AUDIO";

  // Opens the output. When there is none it says so once on standard error and keeps
  // time with the clock.
  explicit SdlAudio(AudioDeviceOpener openDevice = OpenDefaultAudioDevice);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Whether sound goes to an output (open, or resting and opened again when needed).
  bool HasDevice() const { return pulse_ != nullptr || sdlDevice_; }
  int SampleRate() const { return feed_->SampleRate(); }
  // A line naming the output and the sample format it plays.
  std::string Describe() const;

  // Hands over a tone (hz > 0) or a silence to follow the sounds handed over before it;
  // Flush then tells the renderer. At most Room() at a time.
  ToneFeed::Ticket Queue(double hz, double ticks);
  std::size_t Room() const { return feed_->Room(); }
  void Flush();
  // Withdraws the sounds the renderer has not begun; the number of the last that stays.
  std::uint64_t Withdraw() { return feed_->Withdraw(); }
  // Whether the sound is heard to begin: through PulseAudio, by the position the server
  // reports as played; through an SDL device, once its first sample is rendered (just
  // before the device plays it); without an output, by the clock.
  bool Heard(ToneFeed::Ticket sound);
  // About how long until it is heard to begin (0 when it may be any moment).
  double SecondsBeforeHeard(ToneFeed::Ticket sound);
  // Of a sound heard to begin: how long ago that was.
  double SecondsSinceHeard(ToneFeed::Ticket sound) const;
  // Whether Heard reports what the sound server says is played (PulseAudio), rather than
  // what was rendered or the clock.
  bool HearsThroughServer() const { return pulse_ != nullptr; }
  // Whether sound goes out right now: not kept by the clock for want of an output, nor
  // waiting for a PulseAudio server that went away (or stalls, or has not started) to come.
  bool Sounding() const { return !byClock_ && (pulse_ == nullptr || pulse_->Sounding()); }

  // Whether something handed over is still to be rendered.
  bool Busy() const { return feed_->Busy(); }

  // SDL's frames per callback (through an SDL device).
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
  // The timeline sample being heard now.
  std::int64_t HeardPosition() const;

  AudioDeviceOpener openDevice_;
  std::unique_ptr<ToneFeed> feed_;
  std::unique_ptr<PulseOutput> pulse_;
  bool sdlAudioStarted_ = false;
  bool sdlDevice_ = false;  // sound goes to an SDL device
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  bool byClock_ = false;
  std::uint64_t clockOrigin_ = 0;
};

}  // namespace keyfox
