#pragma once
// What the program needs of its machine: a keyboard to read, a tone generator queued one
// request deep, a clock with the date, and a printer. The desktop host and the headless
// host implement it; the program's logic never sees which one it runs on.

#include <optional>
#include <string_view>

#include "platform/keys.h"

namespace keyfox {

class Screen;

// One clock tick is 1/18.2 second; sound durations are given in (fractional) ticks.
inline constexpr double kTicksPerSecond = 18.2;

struct ClockReading {
  int year = 1996;
  int month = 3;
  int day = 7;
  double secondsSinceMidnight = 0;  // with its fraction
};

enum class PrinterStatus { kReady, kNotReady, kOutOfPaper };

class Host {
 public:
  virtual ~Host() = default;

  // The screen the host presents; set once when the program state is made.
  virtual void AttachScreen(const Screen& screen) = 0;

  // The next key event, without waiting.
  virtual std::optional<Key> TakeKey() = 0;
  // Called when a read of the keyboard found nothing: the host may let time pass (and
  // on the desktop sleep until an event or the next frame is due).
  virtual void Idle() = 0;

  // Each request waits until the sound requested before it has finished, starts its own
  // sound and returns at once, so the program is never more than one sound ahead.
  virtual void PlayTone(double hz, double ticks) = 0;
  virtual void PlaySilence(double ticks) = 0;

  virtual ClockReading Now() = 0;

  // One line of at most 80 characters, without its line end.
  virtual PrinterStatus PrintLine(std::string_view line) = 0;
  // The lines sent so far form one print job; this hands it to the printer.
  virtual void EndPrintJob() = 0;
};

}  // namespace keyfox
