// Measures the desktop's real audio path: how long from a tone request to the audio
// callback that writes the tone's first sample, over 200 requests made at random moments
// while the device plays silence, and the size of the device's buffer. It uses SDL's
// own driver choice; where there is no sound device run it with SDL_AUDIODRIVER=dummy
// or SDL_AUDIODRIVER=disk.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/host.h"
#include "platform/sdl/sdl_audio.h"

namespace {

constexpr int kRequests = 200;
constexpr int kReopenings = 3;
constexpr double kToneTicks = 0.1;  // 5.5 ms

double Milliseconds(std::uint64_t counts) {
  return 1000.0 * static_cast<double>(counts) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Requests a short tone and waits for its start; the time from the request to the
// callback that wrote its first sample, in milliseconds.
double OneRequest(keyfox::SdlAudio& audio) {
  const std::uint64_t requested = SDL_GetPerformanceCounter();
  const keyfox::SoundSpan tone = audio.Queue(1100, kToneTicks);
  while (!audio.Started(tone)) SDL_Delay(1);
  const double latency = Milliseconds(audio.StartCounter() - requested);
  // Let the tone end, so the next request finds the device playing silence.
  while (audio.SecondsUntil(tone.end) > 0) SDL_Delay(1);
  return latency;
}

void PrintFigures(const char* what, std::vector<double> latencies) {
  std::sort(latencies.begin(), latencies.end());
  std::printf("%s: median %.2f ms, worst %.2f ms over %zu requests\n", what, latencies[latencies.size() / 2],
              latencies.back(), latencies.size());
}

}  // namespace

int main() {
  keyfox::SdlAudio audio;
  if (!audio.HasDevice()) {
    std::printf("no audio device: nothing to measure (try SDL_AUDIODRIVER=dummy)\n");
    return 1;
  }
  std::printf("audio device: %s\n", audio.Describe().c_str());
  std::printf("device buffer: %d frames = %.2f ms   (target for request to device: under 10 ms)\n",
              audio.BufferFrames(), 1000.0 * audio.BufferFrames() / audio.SampleRate());

  std::vector<double> latencies;
  std::uint32_t random = 2024;
  for (int i = 0; i < kRequests; ++i) {
    // Requests come at any moment of the callback's cycle.
    random = random * 1664525u + 1013904223u;
    SDL_Delay(1 + (random >> 16) % 7);
    latencies.push_back(OneRequest(audio));
  }
  PrintFigures("request to first sample written", latencies);

  // After kRestAfterSeconds of silence the device is closed; the next request opens it.
  std::vector<double> reopened;
  for (int i = 0; i < kReopenings; ++i) {
    while (!audio.Resting()) {
      SDL_Delay(100);
      audio.RestWhenQuiet();
    }
    reopened.push_back(OneRequest(audio));
  }
  PrintFigures("first request after a rest (device opened again)", reopened);
  return 0;
}
