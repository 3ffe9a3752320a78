// Measures the desktop's audio path inside the program: how long from a tone request to
// its start (for an SDL device, the callback that renders its first sample; through
// PulseAudio, its being written whole to the server), over 200 requests made at random
// moments, and for the first request after a long silence (after which an SDL device has
// rested). It uses the program's own choice of output: its PulseAudio stream where a
// server runs, else SDL's driver (KEYFOX_AUDIO=sdl forces SDL's). Where there is no sound
// device run it with SDL_AUDIODRIVER=dummy or SDL_AUDIODRIVER=disk.
//
// Through SDL's PulseAudio driver on a server whose only sink is a null sink, worst cases
// of 1 to 2 s are no fault of this bench: a null sink without streams works in blocks of
// two seconds, and a stream that connects meanwhile is not asked for its first samples
// before the rest of that block has passed (once it waited 2.00 s after every reopening).
// That hits the bench's first requests after it opens the device, and any reopening after
// a rest, the program's too. With a recorder on the sink's monitor keeping the sink busy
// it mostly goes. Keyfox's own stream stays connected, so the sink never falls back to
// such blocks while the program runs.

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
constexpr int kReopenings = 3;
constexpr double kToneTicks = 0.1;  // 5.5 ms

double Milliseconds(std::uint64_t counts) {
  return 1000.0 * static_cast<double>(counts) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Requests a short tone and waits for its start; the time from the request to the
// rendering of its first sample (seen within a tenth of a millisecond), in milliseconds.
double OneRequest(keyfox::SdlAudio& audio) {
  const std::uint64_t requested = SDL_GetPerformanceCounter();
  const keyfox::ToneFeed::Ticket tone = audio.Queue(1100, kToneTicks);
  while (!audio.Started(tone)) std::this_thread::sleep_for(std::chrono::microseconds(100));
  const double latency = Milliseconds(SDL_GetPerformanceCounter() - requested);
  // Let the tone end, so the next request finds nothing queued.
  SDL_Delay(static_cast<Uint32>(1000 * kToneTicks / keyfox::kTicksPerSecond) + 20);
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
  std::printf("audio output: %s\n", audio.Describe().c_str());

  std::vector<double> latencies;
  std::uint32_t random = 2024;
  for (int i = 0; i < kRequests; ++i) {
    // Requests come at any moment of the callback's cycle.
    random = random * 1664525u + 1013904223u;
    SDL_Delay(1 + (random >> 16) % 7);
    latencies.push_back(OneRequest(audio));
  }
  PrintFigures("request to first sample rendered", latencies);

  // After a long silence an SDL device has rested (closed), and the request opens it again.
  std::vector<double> afterSilence;
  for (int i = 0; i < kReopenings; ++i) {
    for (int waited_ms = 0; waited_ms < 1000 * (keyfox::SdlAudio::kRestAfterSeconds + 1); waited_ms += 100) {
      SDL_Delay(100);
      audio.RestWhenQuiet();
    }
    afterSilence.push_back(OneRequest(audio));
  }
  PrintFigures("first request after a long silence", afterSilence);
  return 0;
}
