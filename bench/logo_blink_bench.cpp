// How soon the logo's blinking reaches the desktop window. The logo screen runs on the
// real desktop host (window and audio device) and spells its title; every change of the
// palette that FlashLogo makes is followed to the window update that shows it.
//
// Two figures per change:
//   - from the palette change to the window update. The change is timed at the return of
//     the host call before it (it comes right after, with no waiting in between), so the
//     figure is, if anything, a little long;
//   - from the moment the sound the change belongs to is heard to begin, by the PulseAudio
//     server's report of the stream's playing position (with its sink's latency), to the
//     window update: how far the eye trails the ear (negative: the picture is early).
// The target for both is one display frame (16.7 ms). Without a PulseAudio server there is
// no heard clock and the bench fails.
//
// It needs a display and a PulseAudio server: run it under Xvfb where there is none, e.g.
//   xvfb-run -a build/logo_blink_bench

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <span>
#include <vector>

#include "morse/state/morse_table.h"
#include "platform/host.h"
#include "platform/sdl/sdl_host.h"
#include "screens/logo_screen.h"
#include "shell/base/keyfox.h"
#include "shell/top/screen_table.h"

namespace {

using namespace keyfox;

constexpr int kRounds = 4;                                       // of the whole title
constexpr int kElementsPerRound = 19;                            // dits and dahs of TAPWELL
constexpr int kChangesWanted = kRounds * kElementsPerRound * 2;  // dark, then lit again

double Milliseconds(std::uint64_t counts) {
  return 1000.0 * static_cast<double>(counts) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The desktop host, watched: it notes each palette change at the first host call after
// it, and the window update that shows it after each call. Once enough changes have been
// measured it hands the program a key, which ends the logo.
class WatchedDesktop final : public Host {
 public:
  explicit WatchedDesktop(SdlHost& desktop) : desktop_(desktop) {}

  void AttachScreen(const Screen& screen) override {
    screen_ = &screen;
    palette_ = screen.Palette();
    desktop_.AttachScreen(screen);
  }
  std::optional<Key> TakeKey() override {
    Before();
    if (Done() && !keyGiven_) {
      keyGiven_ = true;
      return Key::Char(' ');
    }
    const auto key = desktop_.TakeKey();
    After();
    return key;
  }
  void Idle() override {
    Before();
    desktop_.Idle();
    After();
  }
  void PlayTone(double hz, double ticks) override {
    Before();
    desktop_.PlayTone(hz, ticks);
    soundStart_ = desktop_.LastSoundHeardCounter();
    After();
  }
  void PlaySilence(double ticks) override {
    Before();
    desktop_.PlaySilence(ticks);
    soundStart_ = desktop_.LastSoundHeardCounter();
    After();
  }
  void HandOverSounds(std::span<const PlannedSound> sounds, bool continuing) override {
    desktop_.HandOverSounds(sounds, continuing);
  }
  void WithdrawSounds() override { desktop_.WithdrawSounds(); }
  void PlayHandedSound() override {
    Before();
    desktop_.PlayHandedSound();
    soundStart_ = desktop_.LastSoundHeardCounter();
    After();
  }
  ClockReading Now() override { return desktop_.Now(); }
  std::int64_t FreeTextMemory() override { return desktop_.FreeTextMemory(); }

  bool Done() const { return static_cast<int>(fromChange_.size()) >= kChangesWanted; }
  const std::vector<double>& FromChange() const { return fromChange_; }
  const std::vector<double>& FromSound() const { return fromSound_; }

 private:
  PrinterStatus PrintLine(std::string_view) override { return PrinterStatus::kReady; }
  PrinterStatus SendPrintJob() override { return PrinterStatus::kReady; }
  void DiscardPrintJob() override {}

  struct Change {
    std::uint64_t version;     // the screen's version once the palette had changed
    std::uint64_t changedBy;   // counter: the change came after this
    std::uint64_t soundStart;  // counter: the sound it belongs to started
  };

  void Before() {
    if (screen_->Palette() == palette_) return;
    palette_ = screen_->Palette();
    pending_.push_back({screen_->Version(), lastReturn_, soundStart_});
  }
  void After() {
    lastReturn_ = SDL_GetPerformanceCounter();
    const auto shown = desktop_.Window().LastContentShown();
    while (!pending_.empty() && pending_.front().version <= shown.version) {
      fromChange_.push_back(Milliseconds(shown.counter - pending_.front().changedBy));
      const std::uint64_t heard = pending_.front().soundStart;
      fromSound_.push_back(shown.counter >= heard ? Milliseconds(shown.counter - heard)
                                                  : -Milliseconds(heard - shown.counter));
      pending_.erase(pending_.begin());
    }
  }

  SdlHost& desktop_;
  const Screen* screen_ = nullptr;
  std::array<std::uint8_t, 16> palette_{};
  std::uint64_t lastReturn_ = SDL_GetPerformanceCounter();
  std::uint64_t soundStart_ = 0;
  std::vector<Change> pending_;
  std::vector<double> fromChange_;
  std::vector<double> fromSound_;
  bool keyGiven_ = false;
};

constexpr double kFrame_ms = 1000.0 / 60;

void PrintFigures(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto late =
      std::count_if(values.begin(), values.end(), [](double ms) { return ms > kFrame_ms; });
  std::printf("  %-42s median %6.2f ms, worst %6.2f ms, %zu of %zu later than a frame\n", what,
              values[values.size() / 2], values.back(), static_cast<std::size_t>(late),
              values.size());
}

}  // namespace

int main() try {
  SdlHost desktop;
  if (!desktop.Audio().HearsThroughServer()) {
    std::fprintf(stderr,
                 "logo_blink_bench: FAIL: no PulseAudio stream, so nothing reports when a sound "
                 "is heard (%s)\n",
                 desktop.Audio().Describe().c_str());
    return 1;
  }
  WatchedDesktop host(desktop);
  Keyfox k(host, KeyfoxTables());
  BuildMorseTable(k.morseTable);
  k.screen.SetMode(DisplayMode::kGraphics);
  ShowLogo(k);
  std::printf("logo_blink_bench: %d rounds of the title on the desktop host (%s)\n", kRounds,
              SDL_GetCurrentVideoDriver());
  PrintFigures("palette change -> window update", host.FromChange());
  PrintFigures("sound heard (server) -> window update", host.FromSound());
  std::printf("  target: one display frame, 16.7 ms\n");
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "logo_blink_bench: %s\n", error.what());
  return 1;
}
