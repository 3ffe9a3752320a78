/*
 * Shows a notice on one screen row while another program holds the scores file's lock, and gives
 * up after a time limit or on Esc. Each call of WaitAMoment, made through AsLockWait, is one
 * retry: the first call saves the row, paints the notice and starts the clock, and the destructor
 * puts the saved cells back.
 */
#include "scoring/scores_file_wait.h"

#include <optional>

#include "platform/keys.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"

namespace keyfox {
namespace {

constexpr double kSecondsPerDay = 86400;

}  // namespace

ScoresFileWait::ScoresFileWait(Keyfox& k, int row) : k_(k), row_(row) {}

ScoresFileWait::~ScoresFileWait() {
  if (!shown_) return;
  for (int col = 1; col <= kScreenCols; ++col) k_.screen.PutCell(row_, col, coveredRow_[col - 1]);
}

double ScoresFileWait::SecondsWaited() {
  double waited = k_.host.Now().secondsSinceMidnight - started_s_;
  // Across midnight the clock starts the day again.
  if (waited < 0) waited += kSecondsPerDay;
  return waited;
}

void ScoresFileWait::WaitAMoment() {
  Screen& screen = k_.screen;
  if (!shown_) {
    for (int col = 1; col <= kScreenCols; ++col) coveredRow_[col - 1] = screen.At(row_, col);
    const std::uint8_t attr = MakeAttribute(screen.CurrentForeground(), screen.CurrentBackground());
    screen.FillCells(CellArea{row_, 1, row_, kScreenCols}, Cell{' ', attr});
    screen.PutText(row_, 1, kScoresFileInUseLine, attr);
    started_s_ = k_.host.Now().secondsSinceMidnight;
    shown_ = true;
  }
  if (SecondsWaited() >= kScoresFileWait_s) throw ScoresFileInUse();
  // Other keys typed meanwhile are not meant for what follows the wait.
  if (const std::optional<Key> key = PollKey(k_)) {
    if (key->ch == kEscCode) throw ScoresFileInUse();
    // A polled key skips the idle, so the next retry comes at once.
    return;
  }
  k_.host.Idle();
}

}  // namespace keyfox
