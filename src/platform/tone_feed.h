#pragma once
// The tone synthesis shared between the program's thread, which queues sounds, and an
// audio thread, which renders them. The two meet only through atomics: the audio thread
// never waits for a lock that the program's thread could hold while the scheduler has
// put it aside, and the program never waits for the audio thread.
//
// A queued sound is taken onto the timeline by the renderer, right before it renders.
// When everything queued before has been rendered, the sound therefore starts at the
// next sample rendered; otherwise it follows the sound before it without a gap.

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

#include "platform/tone_synth.h"

namespace keyfox {

class ToneFeed {
 public:
  // A sound queued by the program, in queueing order from 1.
  struct Ticket {
    std::uint64_t number = 0;
  };

  explicit ToneFeed(int sampleRate);

  // Fixed when the synthesizer is made, so either side may read it.
  int SampleRate() const { return synth_.SampleRate(); }

  // ---- the program's side
  // Queues a tone (hz > 0) or a silence. At most kMaxWaiting sounds may wait to be taken
  // onto the timeline (std::logic_error beyond); the program keeps one sound ahead.
  Ticket Queue(double hz, double ticks);
  // Whether the sound's first sample has been rendered (an empty sound: reached).
  bool Started(Ticket ticket) const { return started_.load(std::memory_order_acquire) >= ticket.number; }
  // How many sounds have had their first sample rendered.
  std::uint64_t StartedCount() const { return started_.load(std::memory_order_acquire); }
  // Samples the renderer still has to render before the sound starts; 0 when it has
  // started or is not on the timeline yet (the renderer takes it at its next turn).
  std::int64_t SamplesBeforeStart(Ticket ticket) const;
  // The sound's first sample on the timeline, once it has started.
  std::int64_t FirstSample(Ticket ticket) const {
    return firstSample_[ticket.number % kMaxWaiting].load(std::memory_order_relaxed);
  }
  // Samples rendered since the last sound queued ended (0 while one is queued or sounds).
  std::int64_t QuietSamples() const;

  // ---- the renderer's side (one thread at a time; a new thread takes over only after
  // the one before has stopped, e.g. through a thread join)
  // Takes the waiting sounds onto the timeline; returns the samples queued and not yet
  // rendered.
  std::int64_t TakeQueued();
  // Renders the next samples, silence beyond what is queued.
  void Render(std::span<float> out);
  // Moves the timeline on without samples (time kept by the clock).
  void Skip(std::int64_t samples);
  // The next sample to render.
  std::int64_t Position() const { return synth_.Position(); }

  static constexpr std::size_t kMaxWaiting = 4;

 private:
  struct Request {
    double hz = 0;
    double ticks = 0;
  };
  void Publish();

  ToneSynth synth_;  // the renderer's
  std::array<SoundSpan, kMaxWaiting> spans_{};  // the renderer's: of the sounds taken, by number
  std::array<Request, kMaxWaiting> requests_{};
  std::array<std::atomic<std::int64_t>, kMaxWaiting> firstSample_{};  // of each taken sound, by number
  std::atomic<std::uint64_t> requested_{0};            // tickets handed out
  std::atomic<std::uint64_t> taken_{0};                // sounds taken onto the timeline
  std::atomic<std::uint64_t> started_{0};              // sounds whose first sample is rendered
  std::atomic<std::int64_t> position_{0};              // the next sample to render
  std::atomic<std::int64_t> queuedEnd_{0};             // the end of everything taken
};

}  // namespace keyfox
