#!/usr/bin/env bash
# Another program holding the scores file's lock: the desktop program under Xvfb is asked
# to erase the scores (F3, y, Enter) while `flock` holds the lock of Scores, and so waits;
# it must still end within 3 s with status 0 when closed, once by the termination signal
# and once by the window's close button, and leave the scores file as it was.
#
#   tests/e2e/scores_lock_e2e.sh BUILD/keyfox
#
# Exit status 0 passed, 77 skipped (no Xvfb, xdotool or flock), anything else failed.
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 KEYFOX" >&2
  exit 2
fi
KEYFOX=$(realpath "$1")
HERE=$(dirname "$(realpath "$0")")
DATA=$(realpath "$HERE/../../data")
TOOL="$HERE/e2e_tool.py"

say() { echo "scores lock e2e: $*"; }
skip() { say "SKIPPED: $*"; exit 77; }
fail() { say "FAILED: $*"; exit 1; }

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "needs Xvfb and xdotool"
command -v flock >/dev/null || skip "needs flock (util-linux)"

source "$HERE/x_session.sh"
open_scratch
start_xvfb

# The holder: flock, and the sleep it runs with the lock's file open.
HOLDER_PID=""
stop_holder() {
  if [[ -n "$HOLDER_PID" ]]; then
    kill $(pgrep -P "$HOLDER_PID") "$HOLDER_PID" 2>/dev/null || true
    wait "$HOLDER_PID" 2>/dev/null || true
  fi
  HOLDER_PID=""
}
trap 'stop_holder; close_scratch' EXIT

mkdir "$WORK/run"
cp "$DATA"/* "$WORK/run/"
# Two records of 72 bytes each: what the erase would delete.
head -c 144 /dev/urandom >"$WORK/run/Scores"
cp "$WORK/run/Scores" "$WORK/scores.before"

for how in TERM close; do
  (cd "$WORK/run" && SDL_AUDIODRIVER=dummy exec "$KEYFOX" >"$WORK/keyfox.out" 2>"$WORK/keyfox.err") &
  KEYFOX_PID=$!
  find_window "$KEYFOX_PID" "$WORK/keyfox.err"
  flock "$WORK/run/Scores" sleep 300 &
  HOLDER_PID=$!
  xdotool key --delay 150 space  # the title screen's key: the main menu
  sleep 1
  xdotool key --delay 150 F3
  xdotool type --delay 150 y
  xdotool key --delay 150 Return
  # The erase now waits for the lock; it gives up after 5 s, so close it well before.
  sleep 1
  kill -0 "$KEYFOX_PID" 2>/dev/null || { cat "$WORK/keyfox.err"; fail "keyfox ended while waiting"; }
  if [[ $how == TERM ]]; then
    close_program "$KEYFOX_PID" "$WORK/keyfox.err" TERM
  else
    python3 "$TOOL" close "$WINDOW" || fail "could not ask the window to close"
    await_clean_end "$KEYFOX_PID" "$WORK/keyfox.err" "its close button while waiting for the lock"
  fi
  KEYFOX_PID=""
  stop_holder
  cmp -s "$WORK/run/Scores" "$WORK/scores.before" ||
    fail "the scores file changed after closing ($how) while the lock was held"
  say "closed ($how) while waiting for the lock: status 0, the scores file as it was"
done
say "passed"
