// Measures the desktop's audio path inside the program: how long from a tone request to
// the moment the PulseAudio server reports its first sample as played (the stream's
// playing position with its sink's latency: what the program takes as heard), over 200
// requests made at random moments, and for the first request after 8 s of silence. Without
// a PulseAudio server nothing reports what is heard, and the bench fails.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <cstdio>
#include <vector>

#include "platform/host.h"
#include "platform/sdl/sdl_audio.h"

namespace {

constexpr int kRequests = 200;
constexpr int kAfterSilence = 3;
constexpr double kToneTicks = 0.1;  // 5.5 ms

double Milliseconds(std::uint64_t counts) {
  return 1000.0 * static_cast<double>(counts) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Requests a short tone and waits until it is heard; the time from the request to the
// moment its first sample was heard, in milliseconds.
double OneRequest(keyfox::SdlAudio& audio) {
  const std::uint64_t requested = SDL_GetPerformanceCounter();
  const keyfox::ToneFeed::Ticket tone = audio.Queue(1100, kToneTicks);
  audio.Flush();
  while (!audio.Heard(tone)) std::this_thread::sleep_for(std::chrono::microseconds(100));
  const double latency =
      Milliseconds(SDL_GetPerformanceCounter() - requested) - 1000 * audio.SecondsSinceHeard(tone);
  // Let the tone end, so the next request finds nothing queued.
  SDL_Delay(static_cast<Uint32>(1000 * kToneTicks / keyfox::kTicksPerSecond) + 20);
  return latency;
}

void PrintFigures(const char* what, std::vector<double> latencies) {
  std::sort(latencies.begin(), latencies.end());
  std::printf("%s: median %.2f ms, worst %.2f ms over %zu requests\n", what,
              latencies[latencies.size() / 2], latencies.back(), latencies.size());
}

}  // namespace

int main() {
  keyfox::SdlAudio audio;
  if (!audio.HearsThroughServer()) {
    std::printf("FAIL: no PulseAudio stream, so nothing reports when a tone is heard: %s\n",
                audio.Describe().c_str());
    return 1;
  }
  std::printf("audio output: %s\n", audio.Describe().c_str());

  std::vector<double> latencies;
  std::uint32_t random = 2024;
  for (int i = 0; i < kRequests; ++i) {
    // Requests come at any moment of the callback's cycle.
    random = random * 1664525u + 1013904223u;
    SDL_Delay(1 + (random >> 16) % 7);
    latencies.push_back(OneRequest(audio));
  }
  PrintFigures("request to first sample heard", latencies);

  std::vector<double> afterSilence;
  for (int i = 0; i < kAfterSilence; ++i) {
    SDL_Delay(8000);
    afterSilence.push_back(OneRequest(audio));
  }
  PrintFigures("first request after 8 s of silence", afterSilence);
  return 0;
}
