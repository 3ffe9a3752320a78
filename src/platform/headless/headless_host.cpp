#include "platform/headless/headless_host.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/calendar.h"

namespace keyfox {
namespace {
constexpr double kSecondsPerDay = 86400;
constexpr double kIdleStepTicks = kTicksPerSecond / 1000;  // one millisecond
// Sums of millisecond steps carry rounding; a moment this close counts as reached.
constexpr double kSameMomentTicks = 1e-9;
}  // namespace

HeadlessHost::HeadlessHost() = default;

bool HeadlessHost::KeyReady() const {
  return !keys_.empty() && keys_.front().availableAtTicks <= nowTicks_ + kSameMomentTicks;
}

bool HeadlessHost::TimeLeftToPass() const {
  const double now = nowTicks_ + kSameMomentTicks;
  return waitUntilTicks_ > now || (!keys_.empty() && keys_.front().availableAtTicks > now);
}

std::optional<Key> HeadlessHost::TakeKey() {
  if (!KeyReady()) return std::nullopt;
  const Key key = keys_.front().key;
  keys_.pop_front();
  return key;
}

void HeadlessHost::Idle() {
  if (KeyReady()) return;
  if (TimeLeftToPass()) {
    PassTimeUntilSomethingIsDue();
    return;
  }
  if (!onStarved_) throw OutOfInput{};
  onStarved_();
}

// A program that idles has found no key and does nothing else until one comes: nothing can
// happen before the next key is due, or before the wait ends when no key is queued. The clock
// goes there in one call, by the same millisecond steps one call each would take, so every
// time read afterwards is the very same number.
void HeadlessHost::PassTimeUntilSomethingIsDue() {
  const double due = keys_.empty() ? waitUntilTicks_ : keys_.front().availableAtTicks;
  double now = nowTicks_;
  do {
    now += kIdleStepTicks;
  } while (due > now + kSameMomentTicks);
  nowTicks_ = now;
}

void HeadlessHost::KeyCheckedWhileBusy() {
  if (KeyReady() || TimeLeftToPass()) return;
  if (!onStarved_) throw OutOfInput{};
  onStarved_();
}

void HeadlessHost::StartSound(double ticks, bool isTone, double hz) {
  nowTicks_ = std::max(nowTicks_, soundEndTicks_);
  sounds_.push_back(SoundRequest{nowTicks_, isTone, hz, ticks});
  soundEndTicks_ = nowTicks_ + std::max(ticks, 0.0);
}

void HeadlessHost::PlayTone(double hz, double ticks) { StartSound(ticks, true, hz); }
void HeadlessHost::PlaySilence(double ticks) { StartSound(ticks, false, 0); }

void HeadlessHost::HandOverSounds(std::span<const PlannedSound> sounds, bool continuing) {
  handOvers_.push_back(HandOver{{sounds.begin(), sounds.end()}, continuing, false});
  Host::HandOverSounds(sounds, continuing);
}

void HeadlessHost::WithdrawSounds() {
  handOvers_.push_back(HandOver{{}, false, true});
  Host::WithdrawSounds();
}

std::vector<HeadlessHost::HandOver> HeadlessHost::TakeHandOvers() {
  std::vector<HandOver> taken;
  taken.swap(handOvers_);
  return taken;
}

ClockReading HeadlessHost::Now() {
  const double absolute = clockOffsetSeconds_ + nowTicks_ / kTicksPerSecond;
  const double days = std::floor(absolute / kSecondsPerDay);
  const CivilDate date =
      AddDays(CivilDate{startYear_, startMonth_, startDay_}, static_cast<int>(days));
  return ClockReading{date.year, date.month, date.day, absolute - days * kSecondsPerDay};
}

PrinterStatus HeadlessHost::PrintLine(std::string_view line) {
  if (printerStatus_ == PrinterStatus::kReady) printJob_.emplace_back(line);
  return printerStatus_;
}

PrinterStatus HeadlessHost::SendPrintJob() {
  std::vector<std::string> job;
  job.swap(printJob_);
  if (printerStatus_ == PrinterStatus::kOtherError) return PrinterStatus::kOtherError;
  if (job.empty()) return PrinterStatus::kReady;
  printout_.insert(printout_.end(), std::make_move_iterator(job.begin()),
                   std::make_move_iterator(job.end()));
  ++printJobsSent_;
  return PrinterStatus::kReady;
}

void HeadlessHost::QueueKey(Key key, double delaySeconds) {
  const double at = nowTicks_ + delaySeconds * kTicksPerSecond;
  // Keep the queue ordered by the time each key becomes available, in queuing order
  // among keys of the same time.
  const auto place =
      std::upper_bound(keys_.begin(), keys_.end(), at,
                       [](double t, const ScheduledKey& k) { return t < k.availableAtTicks; });
  keys_.insert(place, ScheduledKey{key, at});
}

void HeadlessHost::Wait(double seconds) {
  waitUntilTicks_ = std::max(waitUntilTicks_, nowTicks_ + seconds * kTicksPerSecond);
}

void HeadlessHost::SetTimeOfDay(double secondsSinceMidnight) {
  const ClockReading now = Now();
  // Keep today's date; from now on the clock runs on from the given time.
  const double daysFromStart = DaysBetween(CivilDate{startYear_, startMonth_, startDay_},
                                           CivilDate{now.year, now.month, now.day});
  clockOffsetSeconds_ =
      daysFromStart * kSecondsPerDay + secondsSinceMidnight - nowTicks_ / kTicksPerSecond;
}

void HeadlessHost::SetDate(int year, int month, int day) {
  const ClockReading now = Now();
  startYear_ = year;
  startMonth_ = month;
  startDay_ = day;
  clockOffsetSeconds_ = now.secondsSinceMidnight - nowTicks_ / kTicksPerSecond;
}

std::vector<SoundRequest> HeadlessHost::TakeSounds() {
  std::vector<SoundRequest> taken;
  taken.swap(sounds_);
  return taken;
}

std::vector<std::string> HeadlessHost::TakePrintout() {
  std::vector<std::string> taken;
  taken.swap(printout_);
  return taken;
}

}  // namespace keyfox
