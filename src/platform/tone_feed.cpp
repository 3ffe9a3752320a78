/*
 * Hands tones from the program to the audio rendering side without locks. Queue writes a request
 * into a ring of kMaxWaiting records and publishes it by raising requested_. The renderer claims
 * requests in number order by a compare-exchange on taken_, queues them in synth_, and records
 * each one's first sample in placements_. Pending spans wait in pending_ until synth_ reports them
 * started, and then started_ advances. Publish mirrors synth_'s position and queued end into
 * atomics for Busy and QuietSamples. Withdraw takes back every request the renderer has not
 * claimed by moving taken_ up to requested_.
 */
#include "platform/tone_feed.h"

#include <algorithm>
#include <stdexcept>

namespace keyfox {

ToneFeed::ToneFeed(int sampleRate) : synth_(sampleRate) {}

ToneFeed::Ticket ToneFeed::Queue(double hz, double ticks) {
  // Callers must check Room first; queuing into a full ring is a usage error.
  if (Room() == 0) throw std::logic_error("tone feed: too many sounds waiting");
  const std::uint64_t number = requested_.load(std::memory_order_relaxed) + 1;
  Request& request = requests_[number % kMaxWaiting];
  request.hz.store(hz, std::memory_order_relaxed);
  request.ticks.store(ticks, std::memory_order_relaxed);
  // hz and ticks are stored before this release, so a renderer that acquires requested_ sees them.
  requested_.store(number, std::memory_order_release);
  return Ticket{number};
}

std::size_t ToneFeed::Room() const {
  const std::uint64_t waiting =
      requested_.load(std::memory_order_relaxed) - taken_.load(std::memory_order_acquire);
  // The difference is clamped, so Room never underflows below zero.
  return kMaxWaiting - static_cast<std::size_t>(std::min<std::uint64_t>(waiting, kMaxWaiting));
}

std::uint64_t ToneFeed::Withdraw() {
  const std::uint64_t requested = requested_.load(std::memory_order_relaxed);
  std::uint64_t taken = taken_.load(std::memory_order_acquire);
  // A failed swap reloads `taken`: the renderer took one more, which then stays.
  while (taken < requested &&
         !taken_.compare_exchange_weak(taken, requested, std::memory_order_acq_rel)) {
  }
  // Numbers up to the last withdrawal were taken or withdrawn then; one beyond it was
  // taken by the renderer since, and so were all before it.
  if (taken > withdrawnThrough_) lastKept_ = taken;
  withdrawnThrough_ = requested;
  return lastKept_;
}

bool ToneFeed::Placed(Ticket ticket) const {
  const Placement& placement = placements_[ticket.number % kMaxWaiting];
  // The check is ">=" because a later number in the same record was placed after this ticket,
  // which was placed first.
  return placement.number.load(std::memory_order_acquire) >= ticket.number;
}

std::int64_t ToneFeed::FirstSample(Ticket ticket) const {
  const Placement& placement = placements_[ticket.number % kMaxWaiting];
  const std::int64_t first = placement.first.load(std::memory_order_relaxed);
  // Read the number after the sample: a record reused meanwhile shows a newer number.
  if (placement.number.load(std::memory_order_acquire) != ticket.number) return 0;
  return first;
}

bool ToneFeed::Started(Ticket ticket) const {
  // Sounds start in order, so the highest started number covers every smaller one.
  return Placed(ticket) && started_.load(std::memory_order_acquire) >= ticket.number;
}

bool ToneFeed::Busy() const {
  return requested_.load(std::memory_order_acquire) != taken_.load(std::memory_order_acquire) ||
         position_.load(std::memory_order_acquire) < queuedEnd_.load(std::memory_order_acquire);
}

std::int64_t ToneFeed::QuietSamples() const {
  // Zero while requests still wait. Otherwise it is how many samples have played past the end of
  // the last queued sound.
  if (requested_.load(std::memory_order_acquire) != taken_.load(std::memory_order_acquire))
    return 0;
  return std::max<std::int64_t>(
      0, position_.load(std::memory_order_relaxed) - queuedEnd_.load(std::memory_order_relaxed));
}

bool ToneFeed::TakeOne() {
  // A full pending_ ring stops taking, so no pending entry is overwritten before its start is
  // published.
  if (!synth_.CanQueue() || pendingCount_ == pending_.size()) return false;
  for (;;) {
    std::uint64_t taken = taken_.load(std::memory_order_acquire);
    if (taken >= requested_.load(std::memory_order_acquire)) return false;
    const std::uint64_t number = taken + 1;
    const Request& request = requests_[number % kMaxWaiting];
    const double hz = request.hz.load(std::memory_order_relaxed);
    const double ticks = request.ticks.load(std::memory_order_relaxed);
    // The program may have withdrawn the sound (and reused its record) meanwhile.
    if (!taken_.compare_exchange_strong(taken, number, std::memory_order_acq_rel)) continue;
    const SoundSpan span = synth_.Queue(hz, ticks);
    Placement& placement = placements_[number % kMaxWaiting];
    placement.first.store(span.first, std::memory_order_relaxed);
    // `first` is stored before this release, which FirstSample relies on after its acquire of the
    // number.
    placement.number.store(number, std::memory_order_release);
    pending_[(pendingHead_ + pendingCount_) % pending_.size()] = Pending{number, span};
    ++pendingCount_;
    return true;
  }
}

void ToneFeed::TakeUntil(std::int64_t target) {
  while (synth_.QueuedEnd() < target) {
    if (!TakeOne()) return;
  }
  // An empty sound next is reached already: it starts here, not at the next turn.
  while (synth_.QueuedEnd() <= synth_.Position() && NextIsEmpty() && TakeOne()) {
  }
}

bool ToneFeed::NextIsEmpty() const {
  const std::uint64_t taken = taken_.load(std::memory_order_acquire);
  if (taken >= requested_.load(std::memory_order_acquire)) return false;
  // Only a hint: TakeOne finds out whether the sound is still there.
  return requests_[(taken + 1) % kMaxWaiting].ticks.load(std::memory_order_relaxed) <= 0;
}

std::size_t ToneFeed::RenderAvailable(std::span<float> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    // The target is the current position plus the room left in `out`.
    TakeUntil(synth_.Position() + static_cast<std::int64_t>(out.size() - done));
    const std::int64_t ahead = synth_.QueuedEnd() - synth_.Position();
    // Nothing is queued ahead, so the rest of `out` is left to the caller; Render fills it from
    // synth_.
    if (ahead <= 0) break;
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(ahead, static_cast<std::int64_t>(out.size() - done)));
    synth_.Render(out.subspan(done, count));
    done += count;
    Publish();
  }
  TakeUntil(synth_.Position());
  Publish();
  return done;
}

void ToneFeed::Render(std::span<float> out) {
  const std::size_t done = RenderAvailable(out);
  synth_.Render(out.subspan(done));
  Publish();
}

void ToneFeed::Skip(std::int64_t samples) {
  while (samples > 0) {
    TakeUntil(synth_.Position() + samples);
    const std::int64_t ahead = synth_.QueuedEnd() - synth_.Position();
    // With nothing queued ahead, all the remaining samples are skipped in one step.
    const std::int64_t step = ahead > 0 ? std::min(ahead, samples) : samples;
    synth_.Skip(step);
    samples -= step;
    Publish();
  }
  Publish();
}

bool ToneFeed::Drained() {
  // Adding one takes a sound that would start at the current position, so a waiting request does
  // not count as drained.
  TakeUntil(synth_.Position() + 1);
  return synth_.QueuedEnd() <= synth_.Position();
}

void ToneFeed::Publish() {
  position_.store(synth_.Position(), std::memory_order_release);
  queuedEnd_.store(synth_.QueuedEnd(), std::memory_order_release);
  // Sounds start in the order they were placed.
  while (pendingCount_ > 0 && synth_.Started(pending_[pendingHead_].span)) {
    started_.store(pending_[pendingHead_].number, std::memory_order_release);
    pendingHead_ = (pendingHead_ + 1) % pending_.size();
    --pendingCount_;
  }
}

}  // namespace keyfox
