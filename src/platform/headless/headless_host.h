#pragma once
// The host for tests and the headless runner: a virtual clock, scripted keys, a record
// of every tone and silence request, a printer that captures the jobs it sends, and a
// text memory reading a test can set.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace keyfox {

struct SoundRequest {
  double startTicks = 0;  // since the host was made
  bool isTone = false;
  double hz = 0;
  double ticks = 0;
};

// Thrown out of Idle() when the program waits for a key that will never come and no
// handler was set to supply more. Not an std::exception, so the program's own error
// handling lets it through.
struct OutOfInput {};

class HeadlessHost : public Host {
 public:
  // Virtual time starts at 14:05:00 on 1996-03-07.
  HeadlessHost();

  void AttachScreen(const Screen&) override {}
  std::optional<Key> TakeKey() override;
  // Lets the virtual clock run on to the next key, or to the end of the wait when no key is
  // queued, in millisecond steps; once no time is left to pass, hands over (SetOnStarved).
  void Idle() override;
  // Once no time is left to pass, hands over like Idle; otherwise lets the program go on
  // (its sounds move the virtual clock).
  void KeyCheckedWhileBusy() override;
  void PlayTone(double hz, double ticks) override;
  void PlaySilence(double ticks) override;
  // Records each hand-over (HandOvers) and plays the sounds as requested.
  void HandOverSounds(std::span<const PlannedSound> sounds, bool continuing) override;
  void WithdrawSounds() override;
  ClockReading Now() override;
  std::int64_t FreeTextMemory() override { return freeTextMemory_; }

  // --- scripting ---
  void QueueKey(Key key, double delaySeconds = 0);
  void Wait(double seconds);
  void SetTimeOfDay(double secondsSinceMidnight);
  void SetDate(int year, int month, int day);
  // Called when the program waits for a key with nothing queued and no time left to pass.
  void SetOnStarved(std::function<void()> onStarved) { onStarved_ = std::move(onStarved); }
  bool TimeLeftToPass() const;
  bool KeyReady() const;

  // --- reading back ---
  double NowTicks() const { return nowTicks_; }
  std::vector<SoundRequest> TakeSounds();
  const std::vector<SoundRequest>& Sounds() const { return sounds_; }
  // Every hand-over of sounds, and each withdrawal as an empty one marked withdrawn.
  struct HandOver {
    std::vector<PlannedSound> sounds;
    bool continuing = false;
    bool withdrawal = false;
  };
  std::vector<HandOver> TakeHandOvers();
  // The printer answers every line with this status; with kOtherError it refuses to
  // send a job as well.
  void SetPrinterStatus(PrinterStatus status) { printerStatus_ = status; }
  // The lines of the jobs sent since the last call, in order.
  std::vector<std::string> TakePrintout();
  // How many jobs (with at least one line) were sent since the host was made.
  int PrintJobsSent() const { return printJobsSent_; }
  void SetFreeTextMemory(std::int64_t bytes) { freeTextMemory_ = bytes; }

 private:
  PrinterStatus PrintLine(std::string_view line) override;
  PrinterStatus SendPrintJob() override;
  void DiscardPrintJob() override { printJob_.clear(); }

  struct ScheduledKey {
    Key key;
    double availableAtTicks;
  };
  void StartSound(double ticks, bool isTone, double hz);
  void PassTimeUntilSomethingIsDue();

  std::deque<ScheduledKey> keys_;
  std::vector<SoundRequest> sounds_;
  std::vector<HandOver> handOvers_;
  std::vector<std::string> printJob_;  // lines of the job not yet sent
  std::vector<std::string> printout_;
  int printJobsSent_ = 0;
  std::int64_t freeTextMemory_ = kTextMemoryBudgetBytes;
  std::function<void()> onStarved_;
  PrinterStatus printerStatus_ = PrinterStatus::kReady;
  double nowTicks_ = 0;
  double soundEndTicks_ = 0;
  double waitUntilTicks_ = 0;
  // Time of day at tick 0 in seconds, counted from midnight of the start date.
  double clockOffsetSeconds_ = 14 * 3600 + 5 * 60;
  int startYear_ = 1996, startMonth_ = 3, startDay_ = 7;
};

}  // namespace keyfox
