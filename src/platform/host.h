#pragma once
// What the program needs of its machine: a keyboard to read, a tone generator queued one
// request deep, a clock with the date, and a printer. The desktop host and the headless
// host implement it; the program's logic never sees which one it runs on.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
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

// A tone (hz > 0) or a silence (hz 0) for the tone generator, in (fractional) ticks.
struct PlannedSound {
  double hz = 0;
  double ticks = 0;
  constexpr bool operator==(const PlannedSound&) const = default;
};

// kNoPrinter: no printer is set up at all, as opposed to one that is there but off or
// out of paper. kOtherError is any failure of the printer besides those a user can put
// right (a time-out, a print service that refuses the job, ...).
enum class PrinterStatus { kReady, kNotReady, kOutOfPaper, kNoPrinter, kOtherError };

// The text memory a host offers: about what the PC left a program for holding its texts,
// enough for thousands of lines of the files the program shows.
inline constexpr std::int64_t kTextMemoryBudgetBytes = 4 * 1024 * 1024;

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
  // Called when a program that is busy (the logo spelling its title) looked for a key,
  // found none and goes on at once: the host must not hold it up. A host that runs the
  // program in turns with a driver may hand the turn over here.
  virtual void KeyCheckedWhileBusy() {}

  // Each request waits until the sound requested before it has finished, starts its own
  // sound and returns at once, so the program is never more than one sound ahead.
  virtual void PlayTone(double hz, double ticks) = 0;
  virtual void PlaySilence(double ticks) = 0;

  // A whole text's sounds handed over at once, so that a host with a sound thread of its
  // own plays them on while the program's thread is held up. PlayHandedSound then requests
  // them one at a time, in order, as PlayTone and PlaySilence do: it returns once the
  // sound is heard to begin. `continuing` hands over the rest of a text after a
  // withdrawal; the sounds that had begun by then stay and are not handed over again.
  // These defaults, for a host that plays each request as it comes, keep the sounds and
  // pass each one to PlayTone or PlaySilence when it is requested.
  virtual void HandOverSounds(std::span<const PlannedSound> sounds, bool continuing);
  // The next sound handed over, as a request; std::logic_error when none is left.
  virtual void PlayHandedSound();
  // Drops the sounds handed over that have not begun: a function key's action is about
  // to run. Sounds begun play to their end.
  virtual void WithdrawSounds() { handedOver_.clear(); }

  virtual ClockReading Now() = 0;

  // Bytes of memory available for holding text. The host does not see what the program
  // stores: a store counts what it holds against this reading.
  virtual std::int64_t FreeTextMemory() = 0;

 private:
  // The printer is used through a PrintJob only, so that every job ends.
  friend class PrintJob;
  // One line of at most 80 characters, without its line end, for the current job. A line
  // the printer refuses is not part of the job.
  virtual PrinterStatus PrintLine(std::string_view line) = 0;
  // Hands the lines of the current job to the printer as one job; an empty job sends
  // nothing. kOtherError when the printer could not take the job.
  virtual PrinterStatus SendPrintJob() = 0;
  // Drops the lines of the current job.
  virtual void DiscardPrintJob() = 0;

  std::deque<PlannedSound> handedOver_;  // of the defaults above
};

// Printer line width: a longer line goes on in a further printed line.
inline constexpr std::size_t kPrinterLineWidth = 80;

// One print job. Lines given to it go to the printer together when Send is called.
// A job that ends without Send, as when a jump (an exception) leaves the printing
// loop, discards its lines: nothing of it goes out, and none of its lines go out with
// the next job. A printing loop stopped on purpose (Esc at a printer message) still
// calls Send for what it printed so far.
class PrintJob {
 public:
  explicit PrintJob(Host& host) : host_(host) {}
  ~PrintJob() { host_.DiscardPrintJob(); }
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Prints the line, broken after every 80th character into further printed lines. Stops
  // at the first printed line the printer refuses and returns its status; that line and
  // the rest of the text are not printed.
  PrinterStatus PrintLine(std::string_view line);
  // Hands what was printed so far to the printer; lines printed afterwards form a new job.
  PrinterStatus Send() { return host_.SendPrintJob(); }

 private:
  Host& host_;
};

}  // namespace keyfox
