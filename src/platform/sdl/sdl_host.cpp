#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "platform/sdl/sdl_keys.h"

namespace keyfox {
namespace {

// Idle sleeps at most this long even when nothing is due, so the program's loop turns over.
constexpr double kLongestIdle = 1.0;
constexpr double kFrameInterval = 1 / kRefreshHz;
// Fetching the window system's events takes several system calls, and the program asks for
// keys in a loop, right after each wait too. Within this time of the last fetch it gets what
// SDL already holds; a key pressed meanwhile comes with the next fetch, a millisecond later.
constexpr double kShortestEventFetchInterval = 0.001;

// Set to see on standard error which audio device and sample format Keyfox plays on.
constexpr const char* kAudioInfoVariable = "KEYFOX_AUDIO_INFO";

std::uint32_t RegisterSoundStartedEvent() {
  const Uint32 type = SDL_RegisterEvents(1);
  return type == static_cast<Uint32>(-1) ? 0 : type;
}

}  // namespace

ClockReading LocalClockReading(std::chrono::system_clock::time_point moment) {
  const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(moment);
  const std::time_t time = std::chrono::system_clock::to_time_t(wholeSeconds);
  std::tm local{};
  localtime_r(&time, &local);
  const double fraction = std::chrono::duration<double>(moment - wholeSeconds).count();
  return ClockReading{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction};
}

SdlHost::SdlVideo::SdlVideo() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start the display: ") + SDL_GetError());
  }
  SDL_StartTextInput();
}

SdlHost::SdlVideo::~SdlVideo() { SDL_Quit(); }

SdlHost::SdlHost()
    : origin_(SDL_GetPerformanceCounter()), soundStartedEvent_(RegisterSoundStartedEvent()), audio_(soundStartedEvent_) {
  if (std::getenv(kAudioInfoVariable) != nullptr) std::cerr << "keyfox: audio " << audio_.Describe() << '\n';
}

double SdlHost::Seconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - origin_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlHost::StopForClose() {
  if (!closed_) return false;
  // A call made while the program is already unwinding must not throw again.
  if (std::uncaught_exceptions() > 0) return true;
  throw WindowClosed{};
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      presenter_.OnWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
      if (IsFullScreenToggle(event.key.keysym)) {
        presenter_.ToggleFullScreen();
      } else if (const auto key = KeyFromKeyPress(event.key.keysym)) {
        keys_.push_back(*key);
      }
      break;
    case SDL_TEXTINPUT:
      for (const Key key : KeysFromText(event.text.text)) keys_.push_back(key);
      break;
    default: break;  // the sound-started wake-up needs no handling
  }
}

void SdlHost::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  lastEventFetch_ = Seconds();
}

void SdlHost::HandleFetchedEvents() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) HandleEvent(event);
}

void SdlHost::WaitUntil(double seconds) {
  const double wait = seconds - Seconds();
  const int milliseconds = std::clamp(static_cast<int>(std::ceil(wait * 1000)), 0, 1000);
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, milliseconds) != 0) HandleEvent(event);
  // The wait has just fetched whatever the window system had; the rest is in SDL's queue.
  HandleFetchedEvents();
  lastEventFetch_ = Seconds();
}

void SdlHost::PresentIfDue() {
  const double now = Seconds();
  presenter_.Present(now);
  lastPresent_ = now;
}

std::optional<Key> SdlHost::TakeKey() {
  if (StopForClose()) return std::nullopt;
  if (Seconds() - lastEventFetch_ >= kShortestEventFetchInterval) PollEvents();
  if (StopForClose()) return std::nullopt;
  // A program busy between its waits still shows what it draws, a frame at a time.
  if (presenter_.Stale() && Seconds() - lastPresent_ >= kFrameInterval) PresentIfDue();
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void SdlHost::Idle() {
  if (StopForClose() || !keys_.empty()) return;
  audio_.RestWhenQuiet();
  PresentIfDue();
  const double now = Seconds();
  WaitUntil(std::min(presenter_.NextChangeAfter(now), now + kLongestIdle));
  PresentIfDue();
  StopForClose();
}

void SdlHost::Play(double hz, double ticks) {
  if (StopForClose()) return;
  const SoundSpan sound = audio_.Queue(hz, ticks);
  // What the program drew before this request shows at once, also when the program is
  // late and the sound has started already: the logo's colours change right after a sound
  // starts and belong to it.
  PresentIfDue();
  // The call returns when the sound's first sample is written; until then the window
  // stays alive and shows what the program drew.
  while (!audio_.Started(sound)) {
    PresentIfDue();
    const double now = Seconds();
    // With a device the callback wakes this wait as it writes the first sample; the
    // timeout, a buffer later, is only a safety net.
    const double margin = audio_.HasDevice() ? static_cast<double>(audio_.BufferFrames()) / audio_.SampleRate() : 0;
    const double start = now + audio_.SecondsUntil(std::min(sound.first + 1, sound.end)) + margin;
    WaitUntil(std::min(start, presenter_.NextChangeAfter(now)));
    if (StopForClose()) return;
  }
}

}  // namespace keyfox
