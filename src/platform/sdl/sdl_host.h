#pragma once
// The host on a Linux desktop: an SDL window that presents the emulated screen, the
// desktop's keyboard, an SDL audio device for the tone generator, the local clock and a
// CUPS printer. It only presents and collects; the program decides everything.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/key_queue.h"
#include "platform/sdl/cups_printer.h"
#include "platform/sdl/event_wait.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_presenter.h"

namespace keyfox {

// Thrown out of the host's waiting calls once the user has closed the window. It is not
// an std::exception, so the program's error handling lets it pass to main, which ends
// the program at once. Every file is written whole by the operation that writes it, so
// nothing stored is lost.
struct WindowClosed {};

// What decides whether there is a display to show the window on: the environment's
// DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER (empty when not set).
struct DisplayEnvironment {
  std::string display;
  std::string waylandDisplay;
  std::string videoDriver;
  static DisplayEnvironment FromProcess();
};

// Why the window cannot be shown to anyone, as the one line keyfox stops with; nothing when
// it can. Before SDL starts (no driver yet) this asks for a desktop session; after, for a
// video driver a person can see and type into. SDL's offscreen and dummy drivers would
// run the program invisibly, waiting for keys that cannot come. A driver named on purpose
// in SDL_VIDEODRIVER is always honoured.
std::optional<std::string> NoDisplayReason(const DisplayEnvironment& environment,
                                           std::string_view startedDriver = {});

// The clock reading of a moment in local time.
ClockReading LocalClockReading(std::chrono::system_clock::time_point moment);

class SdlHost final : public Host {
 public:
  // Opens the window and the sound; throws std::runtime_error with NoDisplayReason's line,
  // before touching anything else, when there is no display.
  SdlHost();
  // Remembers where the window was, for the next start (platform/sdl/window_place.h).
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void AttachScreen(const Screen& screen) override { presenter_.Attach(screen); }
  std::optional<Key> TakeKey() override;
  void Idle() override;
  void PlayTone(double hz, double ticks) override { Play(hz, ticks); }
  void PlaySilence(double ticks) override { Play(0, ticks); }
  // The sounds go to the audio thread at once (as many as it takes; the rest as it
  // makes room), and each request waits until its sound is heard to begin.
  void HandOverSounds(std::span<const PlannedSound> sounds, bool continuing) override;
  void PlayHandedSound() override;
  void WithdrawSounds() override;
  ClockReading Now() override { return LocalClockReading(std::chrono::system_clock::now()); }
  // A fixed budget: the desktop has memory to spare, and a fixed figure keeps the file
  // viewer's behaviour the same on every machine.
  std::int64_t FreeTextMemory() override { return kTextMemoryBudgetBytes; }

  // For measurements: the window, the audio output, and SDL's performance counter at
  // the moment the last sound requested was heard to begin (by the audio output's heard
  // clock; see SdlAudio::Heard).
  const Presenter& Window() const { return presenter_; }
  const SdlAudio& Audio() const { return audio_; }
  std::uint64_t LastSoundHeardCounter() const { return lastHeardCounter_; }

 private:
  PrinterStatus PrintLine(std::string_view line) override;
  PrinterStatus SendPrintJob() override;
  void DiscardPrintJob() override { printer_.DiscardJob(); }

  // SDL's video and events, started before everything that needs them and ended after.
  struct SdlVideo {
    SdlVideo();
    ~SdlVideo();
  };

  void Play(double hz, double ticks);
  // Hands the sounds not yet with the audio thread over to it, in order, while it has room.
  void FeedHandedSounds();
  // Returns when the sound is heard to begin, keeping the window alive meanwhile.
  void AwaitHeard(ToneFeed::Ticket sound);
  // Fetches the events that are waiting and handles them; whether there were any.
  bool PollEvents();
  void HandleEvent(const SDL_Event& event);
  // Sleeps until an event arrives or the given time (host seconds) comes.
  void WaitUntil(double seconds);
  // Presents the screen when it changed or a blink is due.
  void PresentIfDue();
  // True when the program has to stop here; throws WindowClosed unless it is already
  // on its way out.
  bool StopForClose();
  double Seconds() const;
  // Runs a request to the print server on a thread of its own while this one keeps the
  // window alive and collects keys. Closing the window cancels the request (the server
  // connection gives up within a tenth of a second) and then ends the program.
  PrinterStatus WhileWindowAnswers(const std::function<PrinterStatus(const CancelFlag&)>& request);

  SdlVideo video_;
  std::uint64_t origin_;
  Presenter presenter_;
  EventWait eventWait_{presenter_.Window()};
  SdlAudio audio_;
  CupsPrinter printer_;
  KeyQueue keys_;
  // Sounds handed over and not yet requested, oldest first; a ticket of 0 when the
  // audio thread has not been given the sound yet.
  struct HandedSound {
    PlannedSound sound;
    ToneFeed::Ticket ticket;
  };
  std::deque<HandedSound> handed_;
  bool closed_ = false;
  // Alt+Enter presses among the events fetched together, switched by their parity.
  int fullScreenToggles_ = 0;
  std::uint64_t lastHeardCounter_ = 0;
  double lastPresent_ = -1;
  double lastEventFetch_ = -1;
};

}  // namespace keyfox
