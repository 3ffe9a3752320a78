// Renders a 100-character lesson at 5, 20 and 50 WPM through the tone synthesis, the way
// the desktop host plays it (each request queued as soon as the one before it has
// started, samples written in blocks of 256 at 48 kHz), and prints how exact and how
// clean the sound is.
//
//   tone_render_bench [FILE]   also writes the 20 WPM rendering to FILE (raw 32-bit
//                              float samples, mono, 48000 Hz)

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "morse/state/morse_table.h"
#include "morse/sender.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/tone_synth.h"
#include "shell/top/screen_table.h"
#include "shell/base/keyfox.h"

namespace {

using keyfox::SoundRequest;
using keyfox::SoundSpan;
using keyfox::ToneSynth;

constexpr int kRate = 48000;
constexpr int kBlockFrames = 256;
constexpr int kToneHz = 1100;
constexpr int kSpaceMultiplier = 3;
constexpr int kSegment = 16384;  // spectrum segment: 0.34 s, bins of 2.9 Hz

// 100 characters as a lesson sends them: groups of five from letters and digits, each
// group followed by a blank, drawn with a fixed generator so every run is the same.
std::string LessonText() {
  constexpr std::string_view kCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uint32_t state = 12345;
  std::string text;
  while (text.size() < 100) {
    if (text.size() % 6 == 5) {
      text += ' ';
      continue;
    }
    state = state * 1664525u + 1013904223u;
    text += kCharacters[(state >> 8) % kCharacters.size()];
  }
  return text;
}

// The sound requests the real sender makes for the text.
std::vector<SoundRequest> SenderRequests(int wpm, const std::string& text) {
  keyfox::HeadlessHost host;
  keyfox::Keyfox k(host, keyfox::KeyfoxTables());
  keyfox::BuildMorseTable(k.morseTable);
  k.settings.speed = static_cast<std::int16_t>(wpm);
  k.settings.tone = kToneHz;
  k.settings.spaceMultiplier = kSpaceMultiplier;
  k.settings.display = "OFF";
  k.settings.logo = "OFF";
  keyfox::SendMorse(k, text);
  return host.TakeSounds();
}

struct Rendering {
  std::vector<float> samples;
  std::vector<SoundSpan> spans;
  std::vector<double> hz;
};

Rendering Render(const std::vector<SoundRequest>& requests) {
  ToneSynth synth(kRate);
  Rendering out;
  std::vector<float> block(kBlockFrames);
  auto renderBlock = [&] {
    synth.Render(block);
    out.samples.insert(out.samples.end(), block.begin(), block.end());
  };
  for (const SoundRequest& request : requests) {
    const SoundSpan span = synth.Queue(request.isTone ? request.hz : 0, request.ticks);
    out.spans.push_back(span);
    out.hz.push_back(request.isTone ? request.hz : 0);
    while (!synth.Started(span)) renderBlock();
  }
  while (synth.Position() < synth.QueuedEnd()) renderBlock();
  return out;
}

void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const double angle = -2 * std::numbers::pi / static_cast<double>(length);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += length) {
      std::complex<double> w(1);
      for (std::size_t k = 0; k < length / 2; ++k) {
        const auto u = a[i + k];
        const auto v = a[i + k + length / 2] * w;
        a[i + k] = u + v;
        a[i + k + length / 2] = u - v;
        w *= step;
      }
    }
  }
}

// Averaged power spectrum (Hann-windowed segments, half overlapping), as a spectrum
// analyser with a few hertz of resolution shows a keyed signal.
std::vector<double> AveragedSpectrum(const std::vector<float>& samples) {
  std::vector<double> window(kSegment);
  for (int i = 0; i < kSegment; ++i)
    window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / kSegment);
  std::vector<double> power(kSegment / 2 + 1, 0.0);
  std::vector<std::complex<double>> buffer(kSegment);
  for (std::size_t start = 0; start + kSegment <= samples.size(); start += kSegment / 2) {
    for (int i = 0; i < kSegment; ++i) buffer[i] = samples[start + i] * window[i];
    Fft(buffer);
    for (std::size_t bin = 0; bin < power.size(); ++bin) power[bin] += std::norm(buffer[bin]);
  }
  return power;
}

double Decibels(double powerRatio) { return 10 * std::log10(std::max(powerRatio, 1e-30)); }

// The strongest component 1 to 2 kHz either side of the tone, against the tone.
double SidebandLevel(const std::vector<double>& power) {
  const double binHz = static_cast<double>(kRate) / kSegment;
  const auto bin = [binHz](double hz) { return static_cast<std::size_t>(std::lround(hz / binHz)); };
  double carrier = 0;
  for (std::size_t b = bin(kToneHz - 20); b <= bin(kToneHz + 20); ++b)
    carrier = std::max(carrier, power[b]);
  double sideband = 0;
  // Below the tone the band ends at 0 Hz.
  const std::pair<double, double> bands[] = {{std::max(0, kToneHz - 2000), kToneHz - 1000},
                                             {kToneHz + 1000, kToneHz + 2000}};
  for (const auto& [low, high] : bands) {
    if (high <= low) continue;
    for (std::size_t b = bin(low); b <= bin(high); ++b) sideband = std::max(sideband, power[b]);
  }
  return Decibels(sideband / carrier);
}

struct EdgeSteps {
  float largestStep = 0;        // full scale 1
  float largestEdgeSample = 0;  // the first and last samples of tones
};

EdgeSteps MeasureEdges(const Rendering& r) {
  EdgeSteps steps;
  const ToneSynth shape(kRate);
  for (std::size_t i = 0; i < r.spans.size(); ++i) {
    if (r.hz[i] <= 0 || r.spans[i].Length() == 0) continue;
    const SoundSpan span = r.spans[i];
    const std::int64_t edge = shape.EdgeSamples(span.Length());
    // The rise from the silence before, and the fall into the silence after.
    for (const auto& [from, to] :
         {std::pair{span.first, span.first + edge}, std::pair{span.end - edge, span.end + 1}}) {
      for (std::int64_t n = std::max<std::int64_t>(from, 1);
           n < std::min<std::int64_t>(to, r.samples.size()); ++n) {
        steps.largestStep = std::max(steps.largestStep, std::abs(r.samples[n] - r.samples[n - 1]));
      }
    }
    steps.largestEdgeSample = std::max({steps.largestEdgeSample, std::abs(r.samples[span.first]),
                                        std::abs(r.samples[span.end - 1])});
  }
  return steps;
}

void Report(int wpm, const std::string& text, const char* writePath) {
  const auto requests = SenderRequests(wpm, text);
  const Rendering r = Render(requests);
  // Boundaries against the exact running time of the requests, from the first start.
  long double exactTicks = 0;
  double largestBoundaryError = 0;
  const std::int64_t origin = r.spans.front().first;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const long double exact = exactTicks * kRate / keyfox::kTicksPerSecond;
    largestBoundaryError = std::max(
        largestBoundaryError, static_cast<double>(std::abs(r.spans[i].first - origin - exact)));
    exactTicks += std::max(requests[i].ticks, 0.0);
  }
  const long double exactLength = exactTicks * kRate / keyfox::kTicksPerSecond;
  const double lengthError = static_cast<double>((r.spans.back().end - origin) - exactLength);
  const EdgeSteps edges = MeasureEdges(r);
  const double sineStep = ToneSynth::kAmplitude * 2 * std::numbers::pi * kToneHz / kRate;
  const double sideband = SidebandLevel(AveragedSpectrum(r.samples));
  std::printf("%2d WPM: %zu sounds, %.3f s\n", wpm, requests.size(),
              static_cast<double>(exactLength / kRate));
  std::printf("  largest element boundary error  %.3f samples   (target: within 1 sample)\n",
              largestBoundaryError);
  std::printf(
      "  total length error              %+.3f samples = %+.4f ms   (target: within 1 sample, no drift)\n",
      lengthError, lengthError * 1000 / kRate);
  std::printf(
      "  largest step at tone edges      %.5f of full scale = %.3f x the sine's own step; "
      "first/last sample of a tone at most %.6f\n",
      edges.largestStep, edges.largestStep / sineStep, edges.largestEdgeSample);
  std::printf("  sideband level 1-2 kHz off      %.1f dB   (target: under -90 dB)\n", sideband);
  if (writePath != nullptr) {
    std::ofstream out(writePath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(r.samples.data()),
              static_cast<std::streamsize>(r.samples.size() * sizeof(float)));
    std::printf("  written to %s (f32le mono %d Hz)\n", writePath, kRate);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string text = LessonText();
  std::printf("tone synthesis: %d Hz tone, raised-cosine edges of %.1f ms, %d Hz, blocks of %d\n",
              kToneHz, ToneSynth::kEdgeSeconds * 1000, kRate, kBlockFrames);
  std::printf(
      "sidebands: Hann-windowed segments of %d samples (%.1f Hz bins), half overlapping, power averaged\n",
      kSegment, static_cast<double>(kRate) / kSegment);
  std::printf("lesson text (%zu characters): %s\n", text.size(), text.c_str());
  for (const int wpm : {5, 20, 50}) Report(wpm, text, wpm == 20 && argc > 1 ? argv[1] : nullptr);
  return 0;
}
