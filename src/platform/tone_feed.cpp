#include "platform/tone_feed.h"

#include <algorithm>
#include <stdexcept>

namespace keyfox {

ToneFeed::ToneFeed(int sampleRate) : synth_(sampleRate) {}

ToneFeed::Ticket ToneFeed::Queue(double hz, double ticks) {
  const std::uint64_t number = requested_.load(std::memory_order_relaxed) + 1;
  if (number - taken_.load(std::memory_order_acquire) > kMaxWaiting) {
    throw std::logic_error("tone feed: too many sounds waiting");
  }
  requests_[number % kMaxWaiting] = Request{hz, ticks};
  requested_.store(number, std::memory_order_release);
  return Ticket{number};
}

std::int64_t ToneFeed::SamplesBeforeStart(Ticket ticket) const {
  if (Started(ticket) || taken_.load(std::memory_order_acquire) < ticket.number) return 0;
  const std::int64_t first = firstSample_[ticket.number % kMaxWaiting].load(std::memory_order_relaxed);
  return std::max<std::int64_t>(0, first + 1 - position_.load(std::memory_order_relaxed));
}

std::int64_t ToneFeed::QuietSamples() const {
  if (requested_.load(std::memory_order_acquire) != taken_.load(std::memory_order_acquire)) return 0;
  return std::max<std::int64_t>(0, position_.load(std::memory_order_relaxed) -
                                       queuedEnd_.load(std::memory_order_relaxed));
}

std::int64_t ToneFeed::TakeQueued() {
  const std::uint64_t requested = requested_.load(std::memory_order_acquire);
  for (std::uint64_t number = taken_.load(std::memory_order_relaxed) + 1; number <= requested; ++number) {
    const Request& request = requests_[number % kMaxWaiting];
    const SoundSpan span = synth_.Queue(request.hz, request.ticks);
    spans_[number % kMaxWaiting] = span;
    firstSample_[number % kMaxWaiting].store(span.first, std::memory_order_relaxed);
    taken_.store(number, std::memory_order_release);
  }
  Publish();
  return std::max<std::int64_t>(0, synth_.QueuedEnd() - synth_.Position());
}

void ToneFeed::Render(std::span<float> out) {
  synth_.Render(out);
  Publish();
}

void ToneFeed::Skip(std::int64_t samples) {
  synth_.Skip(samples);
  Publish();
}

void ToneFeed::Publish() {
  position_.store(synth_.Position(), std::memory_order_relaxed);
  queuedEnd_.store(synth_.QueuedEnd(), std::memory_order_relaxed);
  // Sounds start in the order they were queued.
  const std::uint64_t taken = taken_.load(std::memory_order_relaxed);
  std::uint64_t started = started_.load(std::memory_order_relaxed);
  while (started < taken && synth_.Started(spans_[(started + 1) % kMaxWaiting])) ++started;
  started_.store(started, std::memory_order_release);
}

}  // namespace keyfox
