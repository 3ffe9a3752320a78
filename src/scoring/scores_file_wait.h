#pragma once
// Waiting for the scores file while another program holds its lock (another Keyfox
// appending, a backup tool): the program stays alive while it waits. A line on the screen
// says what it waits for, Esc stops the wait, so do the window's close and the end of the
// program, and after a few seconds it gives up. Nothing is written before the lock is
// taken, so a wait stopped in any way leaves the file as it was.

#include <string_view>

#include "platform/errors.h"
#include "platform/screen.h"
#include "scoring/records/scores_file.h"

namespace keyfox {

struct Keyfox;

// The line about the wait stands on the last row, over what is there for the while.
inline constexpr int kScoresFileWaitRow = 25;

// How long the program waits for the lock before it gives up.
inline constexpr double kScoresFileWait_s = 5.0;

inline constexpr std::string_view kScoresFileInUseLine =
    "The scores file is in use by another program ... (Esc: stop waiting)";

// The wait was given up (its time ran out, or Esc): the scores file was not touched.
class ScoresFileInUse : public RunTimeError {
 public:
  ScoresFileInUse()
      : RunTimeError(error_code::kPermissionDenied,
                     "the scores file is in use by another program") {}
};

// One wait for the scores file's lock; the line is shown on `row` at the first moment the
// lock is found held, and the row is put back as it was when the object goes.
class ScoresFileWait {
 public:
  ScoresFileWait(Keyfox& k, int row);
  ~ScoresFileWait();
  ScoresFileWait(const ScoresFileWait&) = delete;
  ScoresFileWait& operator=(const ScoresFileWait&) = delete;

  // For ScoresFileAppend and EraseScoresFile; refers to this object.
  ScoresLockWait AsLockWait() {
    return [this] { WaitAMoment(); };
  }

 private:
  // Throws ScoresFileInUse once the time is up or Esc is pressed; the window's close and
  // the end of the program come out of the key reading and the host's idling.
  void WaitAMoment();
  double SecondsWaited();

  Keyfox& k_;
  int row_;
  bool shown_ = false;
  double started_s_ = 0;
  Cell coveredRow_[kScreenCols];
};

}  // namespace keyfox
