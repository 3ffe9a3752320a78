#pragma once
// The tone synthesis shared between the program's thread, which hands over sounds, and an
// audio thread, which renders them. The two meet only through atomics: the audio thread
// never waits for a lock that the program's thread could hold while the scheduler has
// put it aside, and the program never waits for the audio thread.
//
// The program hands over a whole text's sounds at once; the renderer takes each onto the
// timeline only when it reaches it, right before it renders it. So a sound follows the
// one before it without a gap however long the program's thread is held up, and the
// program can still withdraw every sound the renderer has not begun. A sound handed over
// when everything before it has been rendered starts at the next sample rendered.

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

#include "platform/tone_synth.h"

namespace keyfox {

class ToneFeed {
 public:
  // A sound handed over by the program, numbered in handing order from 1; a number is
  // never given twice.
  struct Ticket {
    std::uint64_t number = 0;
  };
  // Sounds handed over and not yet taken onto the timeline: a long text's worth.
  static constexpr std::size_t kMaxWaiting = 4096;

  explicit ToneFeed(int sampleRate);

  // Fixed when the synthesizer is made, so either side may read it.
  int SampleRate() const { return synth_.SampleRate(); }

  // ---- the program's side
  // Hands over a tone (hz > 0) or a silence to follow the sounds handed over before it.
  // std::logic_error when kMaxWaiting sounds are waiting already (see Room).
  Ticket Queue(double hz, double ticks);
  // How many more sounds may be handed over now.
  std::size_t Room() const;
  // Withdraws the sounds handed over and not yet taken onto the timeline; returns the
  // number of the last sound that stays (every sound after it is gone for good).
  std::uint64_t Withdraw();
  // Whether the sound is on the timeline (taken by the renderer, not withdrawn before).
  bool Placed(Ticket ticket) const;
  // The sound's first sample on the timeline, once it is placed. A sound placed so long
  // ago that its record was reused reads as having started at 0.
  std::int64_t FirstSample(Ticket ticket) const;
  // Whether the sound's first sample has been rendered (an empty sound: reached).
  bool Started(Ticket ticket) const;
  // Whether something handed over is still to be rendered.
  bool Busy() const;
  // Samples rendered since the last sound handed over ended (0 while one is waiting or sounds).
  std::int64_t QuietSamples() const;
  // The next sample to render.
  std::int64_t Position() const { return position_.load(std::memory_order_acquire); }
  // The end of the sounds on the timeline: a sound not yet placed starts there or later.
  std::int64_t QueuedEnd() const { return queuedEnd_.load(std::memory_order_acquire); }

  // ---- the renderer's side (one thread at a time; a new thread takes over only after
  // the one before has stopped, e.g. through a thread join)
  // Renders the next samples, taking sounds onto the timeline as it reaches them, and
  // stops at the end of everything handed over; returns how many it wrote.
  std::size_t RenderAvailable(std::span<float> out);
  // Renders the next samples, silence beyond what is handed over.
  void Render(std::span<float> out);
  // Moves the timeline on without samples (time kept by the clock).
  void Skip(std::int64_t samples);
  // Whether nothing is left to render now: all handed over is rendered.
  bool Drained();

 private:
  // One handed-over sound. The fields are atomics because the program may reuse a record
  // it withdrew while the renderer is reading it; the renderer then finds out and drops
  // what it read.
  struct Request {
    std::atomic<double> hz{0};
    std::atomic<double> ticks{0};
  };
  struct Placement {
    std::atomic<std::uint64_t> number{0};
    std::atomic<std::int64_t> first{0};
  };
  // Takes sounds onto the timeline until it reaches `target` or nothing is left to take.
  void TakeUntil(std::int64_t target);
  // Takes the next waiting sound onto the timeline; false when none is waiting.
  bool TakeOne();
  bool NextIsEmpty() const;
  void Publish();

  ToneSynth synth_;  // the renderer's
  std::array<Request, kMaxWaiting> requests_{};
  std::array<Placement, kMaxWaiting> placements_{};
  // The renderer's: sounds placed and not yet started, oldest first.
  struct Pending {
    std::uint64_t number = 0;
    SoundSpan span;
  };
  std::array<Pending, ToneSynth::kCapacity> pending_{};
  std::size_t pendingHead_ = 0;
  std::size_t pendingCount_ = 0;
  std::atomic<std::uint64_t> requested_{0};  // the last number handed out
  // The last number taken or withdrawn: the renderer moves it on by one as it takes a
  // sound, the program to requested_ as it withdraws, each by compare-and-swap, so a
  // sound is either taken or withdrawn, never both.
  std::atomic<std::uint64_t> taken_{0};
  std::uint64_t withdrawnThrough_ = 0;      // the program's: the last number withdrawn
  std::uint64_t lastKept_ = 0;              // the program's: the last sound kept by a withdrawal
  std::atomic<std::uint64_t> started_{0};   // the last sound whose first sample is rendered
  std::atomic<std::int64_t> position_{0};   // the next sample to render
  std::atomic<std::int64_t> queuedEnd_{0};  // the end of everything placed
};

}  // namespace keyfox
