// How soon a key typed in send mode is heard, over the desktop's real path: the key
// arrives in the SDL event queue of the real desktop host while send mode waits; the
// program reads it and hands its Morse to the PulseAudio stream. The figure is the time
// from the key's arrival to the moment the server reports the tone's first sample as
// played (its playing position with the sink's latency: the heard clock). Target: 3 ms.
// Without a PulseAudio server there is no heard clock and the bench fails.
//
// Run it under a display (Xvfb) or with SDL_VIDEODRIVER=dummy, with a PulseAudio server:
//
//   build/send_mode_latency_bench [keys]
//
// The first key after the stream opened is typed first, apart, and reported on its own:
// a server may take its time over a new stream's first sound (an idle null sink plays it
// when its long idle block ends, up to a second later), and the keys typed meanwhile
// would wait behind it.
//
// With KEYFOX_BENCH_RAW set it also lists each key's two parts, to tell a slow path from
// a machine that stalled for a while (slow keys then come in runs).

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "morse/settings.h"
#include "morse/state/morse_table.h"
#include "platform/sdl/sdl_host.h"
#include "shell/base/jumps.h"
#include "shell/base/keyfox.h"
#include "shell/top/screen_table.h"
#include "training/send_mode.h"
#include "scratch_folder.h"

namespace {

constexpr int kDefaultKeys = 200;
// "e" at 50 WPM: a tone of one dit and four dits of silence, 100 ms in all; keys come
// after that, at random moments of the device's buffer cycle.
constexpr int kSpeedWpm = 50;
constexpr int kKeyIntervalMs = 160;

double Milliseconds(std::uint64_t counts) {
  return 1000.0 * static_cast<double>(counts) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The desktop host as the program sees it, noting when the first tone after a typed key
// started.
class TimedHost final : public keyfox::Host {
 public:
  // Key 0 is the first key after the stream opened; keys 1 to `keys` are measured.
  TimedHost(keyfox::SdlHost& host, int keys)
      : host_(host), typedAt_(static_cast<std::size_t>(keys) + 1) {}

  void AttachScreen(const keyfox::Screen& screen) override { host_.AttachScreen(screen); }
  std::optional<keyfox::Key> TakeKey() override { return host_.TakeKey(); }
  void Idle() override {
    waiting_.store(true);
    host_.Idle();
  }
  void PlayTone(double hz, double ticks) override { host_.PlayTone(hz, ticks); }
  void PlaySilence(double ticks) override { host_.PlaySilence(ticks); }
  void HandOverSounds(std::span<const keyfox::PlannedSound> sounds, bool continuing) override {
    if (!sounds.empty() && sounds.front().hz > 0) handedAt_.push_back(SDL_GetPerformanceCounter());
    host_.HandOverSounds(sounds, continuing);
    if (!sounds.empty()) tonesAhead_.insert(tonesAhead_.end(), sounds.begin(), sounds.end());
  }
  void WithdrawSounds() override { host_.WithdrawSounds(); }
  void PlayHandedSound() override {
    const bool tone = !tonesAhead_.empty() && tonesAhead_.front().hz > 0;
    if (!tonesAhead_.empty()) tonesAhead_.pop_front();
    host_.PlayHandedSound();
    if (!tone) return;
    // Each "e" is one tone, so the n-th tone is the n-th key's, however late it comes.
    const std::size_t key = tonesHeard_.fetch_add(1);
    if (key >= typedAt_.size() || key >= handedAt_.size()) return;
    const std::uint64_t typed = typedAt_[key].load();
    const std::uint64_t heard = host_.LastSoundHeardCounter();
    if (key == 0) {
      firstKey_ms_ = Milliseconds(heard - typed);
      return;
    }
    latencies_.push_back(Milliseconds(heard - typed));
    toRequest_.push_back(Milliseconds(handedAt_[key] - typed));
    toDevice_.push_back(Milliseconds(heard - handedAt_[key]));
  }
  keyfox::ClockReading Now() override { return host_.Now(); }
  std::int64_t FreeTextMemory() override { return host_.FreeTextMemory(); }

  // Called by the typist just before the key enters the event queue.
  void KeyTyped(int key, std::uint64_t counter) {
    typedAt_[static_cast<std::size_t>(key)].store(counter);
  }
  bool Waiting() const { return waiting_.load(); }
  std::size_t TonesHeard() const { return tonesHeard_.load(); }
  double FirstKeyMilliseconds() const { return firstKey_ms_; }
  const std::vector<double>& Latencies() const { return latencies_; }
  const std::vector<double>& ToRequest() const { return toRequest_; }
  const std::vector<double>& ToDevice() const { return toDevice_; }

 private:
  // Send mode prints nothing; the printer reaches only print jobs, so none is offered here.
  keyfox::PrinterStatus PrintLine(std::string_view) override {
    return keyfox::PrinterStatus::kNotReady;
  }
  keyfox::PrinterStatus SendPrintJob() override { return keyfox::PrinterStatus::kNotReady; }
  void DiscardPrintJob() override {}

  keyfox::SdlHost& host_;
  // When each key entered the queue, by the key's number; a stamp is written before its key
  // is pushed, so the program never reads a key whose stamp is missing.
  std::vector<std::atomic<std::uint64_t>> typedAt_;
  std::atomic<std::size_t> tonesHeard_{0};
  double firstKey_ms_ = 0;
  std::deque<keyfox::PlannedSound> tonesAhead_;  // handed over and not yet requested
  std::vector<std::uint64_t> handedAt_;          // when each key's Morse was handed over
  std::atomic<bool> waiting_{false};
  std::vector<double> latencies_;
  std::vector<double> toRequest_;  // key arrives to the hand-over: the program's part
  std::vector<double> toDevice_;   // hand-over to heard: the sound path's part
};

void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
  SDL_PushEvent(&event);
}

void PushKey(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&event);
}

// Types "e" once and waits until it is heard, then types "e" at random moments, then F12
// to leave send mode.
void Typist(TimedHost& host, int keys) {
  while (!host.Waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  host.KeyTyped(0, SDL_GetPerformanceCounter());
  PushText("e");
  while (host.TonesHeard() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::uint32_t random = 2024;
  for (int i = 1; i <= keys; ++i) {
    random = random * 1664525u + 1013904223u;
    std::this_thread::sleep_for(std::chrono::milliseconds(kKeyIntervalMs) +
                                std::chrono::microseconds((random >> 8) % 6000));
    host.KeyTyped(i, SDL_GetPerformanceCounter());
    PushText("e");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(kKeyIntervalMs));
  PushKey(SDLK_F12);
}

void PrintFigures(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto percentile = [&](double p) {
    return values[static_cast<std::size_t>(p * (values.size() - 1))];
  };
  std::printf("%s: median %.2f ms, 90 %% %.2f ms, worst %.2f ms over %zu keys\n", what,
              percentile(0.5), percentile(0.9), values.back(), values.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int keys = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultKeys;
  int status = 0;
  try {
    const ScratchFolder scratch;
    keyfox::SdlHost desktop;
    if (!desktop.Audio().HearsThroughServer()) {
      std::printf("FAIL: no PulseAudio stream, so nothing reports when a tone is heard: %s\n",
                  desktop.Audio().Describe().c_str());
      return 1;
    }
    constexpr double kTarget_ms = 3;
    std::printf("video driver: %s\n", SDL_GetCurrentVideoDriver());
    std::printf("audio output: %s\n", desktop.Audio().Describe().c_str());
    std::printf("target: median at most %.0f ms\n", kTarget_ms);

    TimedHost host(desktop, keys);
    keyfox::Keyfox k{host, keyfox::KeyfoxTables()};
    keyfox::BuildMorseTable(k.morseTable);
    keyfox::LoadSettings(k);
    k.settings.speed = kSpeedWpm;
    std::thread typist(Typist, std::ref(host), keys);
    try {
      keyfox::RunSendMode(k);
    } catch (const keyfox::Jump&) {
      // F12: send mode is left for the main menu.
    }
    typist.join();
    if (host.Latencies().empty()) {
      std::printf("no key was heard\n");
      status = 1;
    } else {
      if (std::getenv("KEYFOX_BENCH_RAW") != nullptr) {
        for (std::size_t i = 0; i < host.Latencies().size(); ++i)
          std::printf("%zu %.2f %.2f\n", i, host.ToRequest()[i], host.ToDevice()[i]);
      }
      std::printf("first key after the stream opened: tone heard %.2f ms after it\n",
                  host.FirstKeyMilliseconds());
      PrintFigures("key arrives to tone heard (server's playing position)", host.Latencies());
      PrintFigures("  of that, key arrives to Morse handed over         ", host.ToRequest());
      PrintFigures("  and handed over to heard                          ", host.ToDevice());
      const auto over = std::count_if(host.Latencies().begin(), host.Latencies().end(),
                                      [&](double ms) { return ms > kTarget_ms; });
      std::printf("over %.0f ms: %td of %zu\n", kTarget_ms, over, host.Latencies().size());
    }
  } catch (const std::exception& error) {
    std::printf("cannot run: %s\n", error.what());
    status = 1;
  }
  return status;
}
