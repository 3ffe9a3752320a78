#!/usr/bin/env bash
# Closing the window, again and again: opens keyfox under Xvfb CLOSES times (40 unless
# given), each time closes it after a different moment of the title screen, alternately
# as a window manager's close button does (WM_DELETE_WINDOW) and with the termination
# signal, and requires every run to end within 3 s with status 0 and no X error.
#
#   tests/e2e/close_e2e.sh BUILD/keyfox [CLOSES]
#
# Installs Xvfb and xdotool when missing; exit status 0 passed, 77 skipped, else failed.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 KEYFOX [CLOSES]" >&2
  exit 2
fi
KEYFOX=$(realpath "$1")
CLOSES=${2:-40}
HERE=$(dirname "$(realpath "$0")")
REPO=$(realpath "$HERE/../..")
TOOL="$HERE/e2e_tool.py"

say() { echo "close e2e: $*"; }
skip() { say "SKIPPED: $*"; exit 77; }
fail() { say "FAILED: $*"; exit 1; }

source "$REPO/scripts/deps.sh"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  ensure_packages xvfb xdotool python3 >/dev/null || skip "could not install Xvfb and xdotool"
fi

WORK=$(mktemp -d /tmp/keyfox-close-XXXXXX)
export XDG_CONFIG_HOME="$WORK/config"  # the window's place, kept out of the user's own
KEYFOX_PID=""
XVFB_PID=""
cleanup() {
  [[ -n "$KEYFOX_PID" ]] && kill -KILL "$KEYFOX_PID" 2>/dev/null || true
  [[ -z "${XVFB_PID:-}" ]] || stop_xvfb  # x_session.sh
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
source "$HERE/x_session.sh"
start_xvfb

mkdir -p "$WORK/keyfox"
cp "$REPO"/data/Keyfox.* "$WORK/keyfox/"
# start_keyfox ERRORS: starts keyfox and waits for its window (WINDOW). On a loaded machine
# the X server may not take a new client at once, and keyfox then says it cannot reach the
# display: that start is tried again, a few times. Closing is what this test is about.
start_keyfox() {
  local errors=$1 attempt
  for attempt in 1 2 3; do
    (cd "$WORK/keyfox" && SDL_AUDIODRIVER=dummy exec "$KEYFOX") 2>"$errors" &
    KEYFOX_PID=$!
    WINDOW=""
    for _ in $(seq 100); do
      WINDOW=$(xdotool search --onlyvisible --name '^Keyfox$' 2>/dev/null | head -1 || true)
      [[ -n "$WINDOW" ]] && return 0
      kill -0 "$KEYFOX_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$KEYFOX_PID" 2>/dev/null && fail "no window titled Keyfox appeared"
    wait "$KEYFOX_PID" || true
    KEYFOX_PID=""
    grep -q "cannot reach the display" "$errors" ||
      { cat "$errors"; fail "keyfox ended at start-up"; }
    say "the X server did not take keyfox at start-up (attempt $attempt); starting it again"
    sleep 1
  done
  fail "keyfox could not reach the display three times"
}

for run in $(seq "$CLOSES"); do
  errors="$WORK/keyfox-$run.err"
  start_keyfox "$errors"
  # A different moment each time: the title's letters and sounds come and go.
  sleep "0.$((run * 7 % 10))"
  if ((run % 2)); then
    python3 "$TOOL" close "$WINDOW" || fail "run $run: could not ask the window to close"
    how="its close button"
  else
    kill -TERM "$KEYFOX_PID"
    how="the termination signal"
  fi
  for _ in $(seq 30); do
    kill -0 "$KEYFOX_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$KEYFOX_PID" 2>/dev/null && fail "run $run: keyfox did not end within 3 s of $how"
  status=0
  wait "$KEYFOX_PID" || status=$?
  KEYFOX_PID=""
  if ((status != 0)) || grep -q "X Error" "$errors"; then
    grep -v '^ALSA lib' "$errors" || true
    fail "run $run: closed by $how, keyfox ended with status $status"
  fi
done
say "passed: $CLOSES closes, each with status 0"
