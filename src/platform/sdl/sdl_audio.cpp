#include "platform/sdl/sdl_audio.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <span>
#include <utility>

namespace keyfox {
namespace {

const char* FormatName(SDL_AudioFormat format) {
  switch (format) {
    case AUDIO_F32LSB: return "f32le";
    case AUDIO_F32MSB: return "f32be";
    case AUDIO_S16LSB: return "s16le";
    case AUDIO_S16MSB: return "s16be";
    default: return "other";
  }
}

// The programs of a PulseAudio server (or PipeWire's, which speaks its protocol).
constexpr std::array<const char*, 2> kPulseServerPrograms{"/usr/bin/pulseaudio",
                                                          "/usr/bin/pipewire-pulse"};

// Whether the user's choice of SDL audio driver leaves room for a PulseAudio server.
bool PulseWanted() {
  const char* output = std::getenv(SdlAudio::kOutputVariable);
  if (output != nullptr && std::strcmp(output, "sdl") == 0) return false;
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver == nullptr || *driver == '\0' || std::strcmp(driver, "pulseaudio") == 0 ||
         std::strcmp(driver, "pulse") == 0;
}

// Whether a PulseAudio server may come when none answers at the start: one is named, or the
// system has one that the desktop session starts (PulseAudio's own, or PipeWire's). Sound
// then waits for it, rather than taking ALSA's device, which that server would want.
bool PulseServerExpected() {
  const char* server = std::getenv("PULSE_SERVER");
  if (server != nullptr && *server != '\0') return true;
  return std::ranges::any_of(kPulseServerPrograms,
                             [](const char* program) { return access(program, X_OK) == 0; });
}

}  // namespace

SDL_AudioDeviceID OpenDefaultAudioDevice(const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained,
                                         int allowedChanges) {
  return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, allowedChanges);
}

SdlAudio::SdlAudio(AudioDeviceOpener openDevice)
    : openDevice_(std::move(openDevice)), feed_(std::make_unique<ToneFeed>(kPreferredRate)) {
  std::string pulseError;
  if (PulseWanted()) {
    pulse_ = PulseOutput::Open(*feed_, pulseError, PulseServerExpected());
    if (pulse_ != nullptr) return;
  }
  sdlAudioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  sdlDevice_ = sdlAudioStarted_ && OpenSdlDevice();
  if (!sdlDevice_) KeepTimeByClock(SDL_GetError());
}

bool SdlAudio::OpenSdlDevice() {
  // The first device sets the timeline's rate. One opened again after a rest plays that
  // rate, converted by SDL where the device now has another: the sounds that woke it are
  // on the tone feed already, and a feed made anew would drop them.
  const bool first = !sdlDevice_;
  SDL_AudioSpec wanted{};
  wanted.freq = feed_->SampleRate();
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudio::Callback;
  wanted.userdata = this;
  // The device's own rate and buffer size where it insists: converting them would add delay.
  const int changes =
      SDL_AUDIO_ALLOW_SAMPLES_CHANGE | (first ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0);
  device_ = openDevice_(wanted, spec_, changes);
  if (device_ == 0) return false;
  if (first && feed_->SampleRate() != spec_.freq) feed_ = std::make_unique<ToneFeed>(spec_.freq);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::KeepTimeByClock(const char* why) {
  std::cerr << "keyfox: no sound (" << why << "); running without sound\n";
  pulse_.reset();  // its thread has stopped: the feed is this thread's from here on
  sdlDevice_ = false;
  byClock_ = true;
  const double seconds = static_cast<double>(feed_->Position()) / SampleRate();
  clockOrigin_ =
      SDL_GetPerformanceCounter() -
      static_cast<std::uint64_t>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
}

void SdlAudio::RestWhenQuiet() {
  if (!sdlDevice_ || device_ == 0) return;
  if (feed_->QuietSamples() < static_cast<std::int64_t>(kRestAfterSeconds * feed_->SampleRate()))
    return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

SdlAudio::~SdlAudio() {
  pulse_.reset();
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (sdlAudioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::Describe() const {
  if (pulse_ != nullptr) return pulse_->Describe();
  if (!sdlDevice_) return "none (timed by the clock at " + std::to_string(SampleRate()) + " Hz)";
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::string(driver != nullptr ? driver : "?") + " " + std::to_string(spec_.freq) + " Hz " +
         FormatName(spec_.format) + " " + std::to_string(spec_.channels) + " ch " +
         std::to_string(spec_.samples) + " frames";
}

void SdlAudio::FollowClock() {
  const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - clockOrigin_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
  const auto sample = static_cast<std::int64_t>(std::floor(seconds * SampleRate()));
  feed_->Skip(sample - feed_->Position());
}

void SdlAudio::CheckOutput() {
  if (Resting() && !OpenSdlDevice())
    KeepTimeByClock(SDL_GetError());  // the device went away during the rest
}

ToneFeed::Ticket SdlAudio::Queue(double hz, double ticks) { return feed_->Queue(hz, ticks); }

void SdlAudio::Flush() {
  CheckOutput();
  if (pulse_ != nullptr) pulse_->Wake();
  if (byClock_) FollowClock();
}

std::int64_t SdlAudio::HeardPosition() const {
  return pulse_ != nullptr ? pulse_->HeardPosition() : feed_->Position();
}

bool SdlAudio::Heard(ToneFeed::Ticket sound) {
  CheckOutput();
  if (byClock_) FollowClock();
  if (pulse_ == nullptr) return feed_->Started(sound);
  return feed_->Placed(sound) && HeardPosition() >= feed_->FirstSample(sound);
}

double SdlAudio::SecondsBeforeHeard(ToneFeed::Ticket sound) {
  if (byClock_) FollowClock();
  const std::int64_t first = feed_->Placed(sound) ? feed_->FirstSample(sound) : feed_->QueuedEnd();
  const std::int64_t samples = std::max<std::int64_t>(0, first - HeardPosition());
  return static_cast<double>(samples) / SampleRate();
}

double SdlAudio::SecondsSinceHeard(ToneFeed::Ticket sound) const {
  const std::int64_t samples =
      std::max<std::int64_t>(0, HeardPosition() - feed_->FirstSample(sound));
  return static_cast<double>(samples) / SampleRate();
}

void SDLCALL SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
  auto& audio = *static_cast<SdlAudio*>(self);
  // Mono is asked for and not allowed to change, so one float is one frame.
  audio.feed_->Render(std::span<float>(reinterpret_cast<float*>(stream),
                                       static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace keyfox
