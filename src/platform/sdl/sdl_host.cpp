#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <future>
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
// A wait for a sound's start looks again at least this often.
constexpr double kShortestSoundWait = 0.001;

// While a request to the print server runs, the window is looked after this often.
constexpr double kPrintServerWatch = 0.01;

// Set to see on standard error which audio device and sample format Keyfox plays on.
constexpr const char* kAudioInfoVariable = "KEYFOX_AUDIO_INFO";

// SDL's video drivers that show nothing on any screen and take no keys from a person.
constexpr std::array<std::string_view, 3> kInvisibleVideoDrivers{"offscreen", "dummy", "evdev"};

// The window's class (X11's WM_CLASS, Wayland's app id), by which a dock matches the window
// with the menu entry's StartupWMClass; SDL would take the executable's name, whatever the
// file is called. A class set in the environment is honoured.
constexpr const char* kWindowClass = "keyfox";

constexpr std::string_view kHowToRun =
    "run keyfox in a desktop session (X11 or Wayland), or name a video driver in SDL_VIDEODRIVER";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool IsInvisible(std::string_view driver) {
  return std::ranges::any_of(kInvisibleVideoDrivers, [driver](std::string_view invisible) {
    return std::ranges::equal(driver, invisible, [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) ==
             std::tolower(static_cast<unsigned char>(b));
    });
  });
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

DisplayEnvironment DisplayEnvironment::FromProcess() {
  return DisplayEnvironment{Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
                            Variable("SDL_VIDEODRIVER")};
}

std::optional<std::string> NoDisplayReason(const DisplayEnvironment& environment,
                                           std::string_view startedDriver) {
  if (!environment.videoDriver.empty()) return std::nullopt;
  if (startedDriver.empty()) {
    if (!environment.display.empty() || !environment.waylandDisplay.empty()) return std::nullopt;
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set; " + std::string(kHowToRun);
  }
  if (!IsInvisible(startedDriver)) return std::nullopt;
  return "cannot reach the display (DISPLAY \"" + environment.display + "\", WAYLAND_DISPLAY \"" +
         environment.waylandDisplay + "\"); " + std::string(kHowToRun);
}

SdlHost::SdlVideo::SdlVideo() {
  const DisplayEnvironment environment = DisplayEnvironment::FromProcess();
  if (const auto reason = NoDisplayReason(environment)) throw std::runtime_error(*reason);
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start the display: ") + SDL_GetError());
  }
  // With the display out of reach SDL falls back to a driver nobody can see.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (const auto reason = NoDisplayReason(environment, driver == nullptr ? "dummy" : driver)) {
    SDL_Quit();
    throw std::runtime_error(*reason);
  }
  SDL_StartTextInput();
}

SdlHost::SdlVideo::~SdlVideo() { SDL_Quit(); }

SdlHost::SdlHost() : origin_(SDL_GetPerformanceCounter()), presenter_(RememberedWindowPlace()) {
  // The program's thread queues each sound while the one before it plays, and answers
  // keys: raised a little (a nice level, from RealtimeKit for a normal user), other
  // busy programs hold it up less. Where that is not allowed it runs as it is.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  if (std::getenv(kAudioInfoVariable) != nullptr)
    std::cerr << "keyfox: audio " << audio_.Describe() << '\n';
}

SdlHost::~SdlHost() { RememberWindowPlace(presenter_.Place()); }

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
        ++fullScreenToggles_;
      } else if (event.key.repeat != 0 && audio_.Busy()) {
        // A key held down repeats faster than a tune (the viewer's end of file) plays:
        // the repeats that come while one plays are dropped, so letting go stops it.
      } else if (const auto key = KeyFromKeyPress(event.key.keysym)) {
        keys_.Push(*key);
      }
      break;
    case SDL_TEXTINPUT:
      for (const Key key : KeysFromText(event.text.text)) keys_.Push(key);
      break;
    default: break;
  }
}

bool SdlHost::PollEvents() {
  bool fetched = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    HandleEvent(event);
    fetched = true;
  }
  // A switch waits for the window system to answer (with no window manager, SDL gives it a
  // tenth of a second): presses that came together are one switch or none, and none once
  // the window is closed, so a flood of them cannot hold up a close or the keys behind it.
  if (fullScreenToggles_ % 2 == 1 && !closed_) presenter_.ToggleFullScreen();
  fullScreenToggles_ = 0;
  lastEventFetch_ = Seconds();
  return fetched;
}

void SdlHost::WaitUntil(double seconds) {
  for (;;) {
    const bool fetched = PollEvents();
    const double wait = seconds - lastEventFetch_;
    if (fetched || wait <= 0) return;
    eventWait_.For(wait);
  }
}

void SdlHost::PresentIfDue() {
  presenter_.ShowSoundMissing(!audio_.Sounding());
  const double now = Seconds();
  presenter_.Present(now);
  lastPresent_ = now;
}

std::optional<Key> SdlHost::TakeKey() {
  if (StopForClose()) return std::nullopt;
  if (Seconds() - lastEventFetch_ >= kShortestEventFetchInterval) PollEvents();
  if (StopForClose()) return std::nullopt;
  // A program busy between its waits still shows what it draws, a frame at a time. Not
  // while handed-over sound is still to be rendered: the program then soon waits for it
  // and shows the frame there, and a present held up by a busy window system would hold
  // up whatever the program hands over next.
  if (presenter_.Stale() && Seconds() - lastPresent_ >= kFrameInterval && !audio_.Busy())
    PresentIfDue();
  return keys_.Pop();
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
  // A request of its own: sounds handed over and begun play out before it; nothing else
  // of theirs is waited for any more.
  handed_.clear();
  const ToneFeed::Ticket sound = audio_.Queue(hz, ticks);
  audio_.Flush();
  AwaitHeard(sound);
}

void SdlHost::HandOverSounds(std::span<const PlannedSound> sounds, bool continuing) {
  // Sounds begun before a withdrawal are still here, at the front: they are the first
  // ones of the rest handed over again.
  const std::size_t begun = continuing ? std::min(handed_.size(), sounds.size()) : 0;
  if (!continuing) handed_.clear();
  for (const PlannedSound& sound : sounds.subspan(begun)) handed_.push_back({sound, {}});
  FeedHandedSounds();
}

void SdlHost::FeedHandedSounds() {
  bool fed = false;
  for (HandedSound& handed : handed_) {
    if (handed.ticket.number != 0) continue;
    if (audio_.Room() == 0) break;
    handed.ticket = audio_.Queue(handed.sound.hz, handed.sound.ticks);
    fed = true;
  }
  if (fed) audio_.Flush();
}

void SdlHost::PlayHandedSound() {
  if (handed_.empty()) throw std::logic_error("no sound handed over to play");
  if (StopForClose()) return;
  if (handed_.front().ticket.number == 0) FeedHandedSounds();
  const ToneFeed::Ticket sound = handed_.front().ticket;
  handed_.pop_front();
  FeedHandedSounds();
  AwaitHeard(sound);
}

void SdlHost::WithdrawSounds() {
  const std::uint64_t lastKept = audio_.Withdraw();
  std::erase_if(handed_, [lastKept](const HandedSound& handed) {
    return handed.ticket.number == 0 || handed.ticket.number > lastKept;
  });
}

void SdlHost::AwaitHeard(ToneFeed::Ticket sound) {
  // What the program drew before this request shows at once, also when the program is
  // late and the sound is heard already: the logo's colours change right after a sound
  // begins and belong to it.
  PresentIfDue();
  // The audio thread does not wake this wait (waking it would take locks the program's
  // thread may hold): it ends when the sound should be heard, or a millisecond on, and
  // looks again.
  while (!audio_.Heard(sound)) {
    PresentIfDue();
    const double now = Seconds();
    const double start = now + std::max(kShortestSoundWait, audio_.SecondsBeforeHeard(sound));
    WaitUntil(std::min(start, presenter_.NextChangeAfter(now)));
    if (StopForClose()) return;
  }
  const auto since = static_cast<std::uint64_t>(audio_.SecondsSinceHeard(sound) *
                                                static_cast<double>(SDL_GetPerformanceFrequency()));
  lastHeardCounter_ = SDL_GetPerformanceCounter() - since;
}

PrinterStatus SdlHost::WhileWindowAnswers(
    const std::function<PrinterStatus(const CancelFlag&)>& request) {
  if (StopForClose()) return PrinterStatus::kOtherError;
  CancelFlag cancel{false};
  std::future<PrinterStatus> answer =
      std::async(std::launch::async, [&request, &cancel] { return request(cancel); });
  while (answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    PresentIfDue();
    WaitUntil(Seconds() + kPrintServerWatch);
    if (closed_) cancel = true;
  }
  const PrinterStatus status = answer.get();
  if (StopForClose()) return PrinterStatus::kOtherError;
  return status;
}

PrinterStatus SdlHost::PrintLine(std::string_view line) {
  if (!printer_.AsksServerAtNextLine()) return printer_.PrintLine(line);
  return WhileWindowAnswers(
      [this, line](const CancelFlag& cancel) { return printer_.PrintLine(line, cancel); });
}

PrinterStatus SdlHost::SendPrintJob() {
  return WhileWindowAnswers([this](const CancelFlag& cancel) { return printer_.SendJob(cancel); });
}

}  // namespace keyfox
