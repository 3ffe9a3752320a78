#pragma once
// The tone generator as a stream of samples: tones and silences laid end to end on a
// sample timeline, and the samples that sound them. It knows nothing of audio devices,
// so the desktop host drives it from its audio callback (or from the clock when there
// is no device) and tests and benchmarks render it offline.
//
// Timing: the boundaries of the sounds are taken from the running exact time in ticks
// since the timeline last started from rest, each rounded to the nearest sample. A
// rounding error therefore never adds up: after any number of sounds the end lies
// within half a sample of its exact place.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace keyfox {

// The samples a sound occupies: first, first + 1, ..., end - 1.
struct SoundSpan {
  std::int64_t first = 0;
  std::int64_t end = 0;
  constexpr std::int64_t Length() const { return end - first; }
  constexpr bool operator==(const SoundSpan&) const = default;
};

class ToneSynth {
 public:
  // Tones rise and fall with raised-cosine edges this long (shorter in very short tones).
  // The rise from 10 % to 90 % takes 4.7 ms of it: crisp to the ear, yet even at 50 WPM
  // the keying puts nothing louder than -90 dB 1 to 2 kHz away from the tone.
  static constexpr double kEdgeSeconds = 0.008;
  // Peak level of a tone, of full scale 1.
  static constexpr float kAmplitude = 0.5f;

  explicit ToneSynth(int sampleRate);

  int SampleRate() const { return sampleRate_; }
  // The next sample Render writes (or Skip passes over).
  std::int64_t Position() const { return position_; }
  // The sample after the last one of everything queued.
  std::int64_t QueuedEnd() const { return queuedEnd_; }
  // The edge length in samples of a tone of the given length.
  int EdgeSamples(std::int64_t toneLength) const;

  // Queues a tone (hz > 0) or a silence (hz <= 0) of the given ticks right after the
  // sound queued before it. When that sound has already ended the timeline starts again
  // from rest at the current position. A duration of 0 or less is an empty sound.
  SoundSpan Queue(double hz, double ticks);

  // Whether rendering has reached the sound: its first sample is written (an empty
  // sound starts when the position reaches it).
  bool Started(const SoundSpan& sound) const {
    return position_ >= std::min(sound.first + 1, sound.end);
  }
  bool Finished(const SoundSpan& sound) const { return position_ >= sound.end; }

  // Whether one more sound fits in the queue now (sounds that have finished leave it).
  bool CanQueue() {
    DropFinished();
    return count_ < kCapacity;
  }
  // Sounds queued and not yet finished at most: the renderer takes sounds as it reaches them.
  static constexpr std::size_t kCapacity = 16;

  // Writes the next samples and moves the position past them.
  void Render(std::span<float> out);
  // Moves the position on without writing samples (a timeline kept by the clock).
  void Skip(std::int64_t samples);

 private:
  struct Sound {
    SoundSpan span;
    double hz = 0;  // 0 for a silence
  };

  std::int64_t BoundaryAt(long double ticks) const;
  void DropFinished();
  const Sound* SoundAt(std::int64_t sample) const;
  float ToneSample(const Sound& sound, std::int64_t sample);
  float Envelope(std::int64_t offset, std::int64_t length) const;

  int sampleRate_;
  int nominalEdge_;
  std::vector<float> edgeRamp_;  // the rising edge of nominal length, sample by sample
  std::array<Sound, kCapacity> sounds_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  std::int64_t position_ = 0;
  std::int64_t queuedEnd_ = 0;
  // The running exact time: ticks queued since the timeline started from rest at anchor_.
  std::int64_t anchor_ = 0;
  long double ticksSinceAnchor_ = 0;
  double phase_ = 0;  // of the oscillator, in turns, kept from tone to tone
};

}  // namespace keyfox
