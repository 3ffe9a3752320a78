#include "platform/tone_synth.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/host.h"

namespace keyfox {
namespace {

// The rising raised-cosine edge of a given length at one of its samples, taken at the
// sample's middle so that rise and fall are mirror images within the tone.
float RaisedCosine(std::int64_t index, int length) {
  const double x = (static_cast<double>(index) + 0.5) / length;
  return static_cast<float>(0.5 * (1.0 - std::cos(std::numbers::pi * x)));
}

}  // namespace

ToneSynth::ToneSynth(int sampleRate)
    : sampleRate_(sampleRate),
      nominalEdge_(std::max(1, static_cast<int>(std::lround(kEdgeSeconds * sampleRate)))) {
  if (sampleRate <= 0) throw std::invalid_argument("sample rate must be positive");
  edgeRamp_.resize(static_cast<std::size_t>(nominalEdge_));
  for (int i = 0; i < nominalEdge_; ++i)
    edgeRamp_[static_cast<std::size_t>(i)] = RaisedCosine(i, nominalEdge_);
}

int ToneSynth::EdgeSamples(std::int64_t toneLength) const {
  // Rise and fall share the tone between them when it is shorter than two edges.
  const std::int64_t half = toneLength / 2;
  return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(nominalEdge_, half)));
}

std::int64_t ToneSynth::BoundaryAt(long double ticks) const {
  return anchor_ + std::llround(ticks * sampleRate_ / static_cast<long double>(kTicksPerSecond));
}

SoundSpan ToneSynth::Queue(double hz, double ticks) {
  DropFinished();
  if (count_ == kCapacity) throw std::logic_error("tone generator queue is full");
  if (queuedEnd_ < position_) {
    // Everything queued has played and time went on: start again from rest, here.
    anchor_ = position_;
    ticksSinceAnchor_ = 0;
    queuedEnd_ = position_;
  }
  const SoundSpan span{queuedEnd_,
                       std::max(queuedEnd_, BoundaryAt(ticksSinceAnchor_ + std::max(ticks, 0.0)))};
  ticksSinceAnchor_ += std::max(ticks, 0.0);
  queuedEnd_ = span.end;
  sounds_[(head_ + count_) % kCapacity] = Sound{span, hz > 0 ? hz : 0};
  ++count_;
  return span;
}

void ToneSynth::DropFinished() {
  while (count_ > 0 && sounds_[head_].span.end <= position_) {
    head_ = (head_ + 1) % kCapacity;
    --count_;
  }
}

const ToneSynth::Sound* ToneSynth::SoundAt(std::int64_t sample) const {
  for (std::size_t i = 0; i < count_; ++i) {
    const Sound& sound = sounds_[(head_ + i) % kCapacity];
    if (sample >= sound.span.first && sample < sound.span.end) return &sound;
  }
  return nullptr;
}

float ToneSynth::Envelope(std::int64_t offset, std::int64_t length) const {
  const int edge = EdgeSamples(length);
  const std::int64_t fromNearerEnd = std::min(offset, length - 1 - offset);
  if (fromNearerEnd >= edge) return 1.0f;
  if (edge == nominalEdge_) return edgeRamp_[static_cast<std::size_t>(fromNearerEnd)];
  return RaisedCosine(fromNearerEnd, edge);
}

float ToneSynth::ToneSample(const Sound& sound, std::int64_t sample) {
  const float envelope = Envelope(sample - sound.span.first, sound.span.Length());
  const float value =
      kAmplitude * envelope * static_cast<float>(std::sin(2 * std::numbers::pi * phase_));
  // The oscillator runs on only while it sounds, so every tone continues the phase of
  // the one before it.
  phase_ += sound.hz / sampleRate_;
  phase_ -= std::floor(phase_);
  return value;
}

void ToneSynth::Render(std::span<float> out) {
  for (float& sample : out) {
    DropFinished();
    const Sound* sound = SoundAt(position_);
    sample = (sound != nullptr && sound->hz > 0) ? ToneSample(*sound, position_) : 0.0f;
    ++position_;
  }
  DropFinished();
}

void ToneSynth::Skip(std::int64_t samples) {
  position_ += std::max<std::int64_t>(samples, 0);
  DropFinished();
}

}  // namespace keyfox
