#!/usr/bin/env bash
# The virtual X servers of the desktop tests (x_session.sh), started and stopped one after
# the other as the tests do: when stop_xvfb returns, the X server has exited and its socket
# is gone, and the next X server, which may take the same display number, keeps its own
# socket. (An X server removes its socket as it exits: one that is still exiting when the
# next starts on its number takes that one's socket with it.)
#
#   tests/e2e/x_session_test.sh [ROUNDS]
#
# Exit status 0 passed, 77 skipped (no Xvfb), anything else failed.
set -euo pipefail
ROUNDS=${1:-10}
HERE=$(dirname "$(realpath "$0")")

say() { echo "x session test: $*"; }
skip() { say "SKIPPED: $*"; exit 77; }
fail() { say "FAILED: $*"; exit 1; }

command -v Xvfb >/dev/null || skip "needs Xvfb"
source "$HERE/x_session.sh"
open_scratch

socket_of() { echo "/tmp/.X11-unix/X${1#:}"; }

previous=""
for round in $(seq "$ROUNDS"); do
  start_xvfb >/dev/null
  [[ -S $(socket_of "$DISPLAY") ]] || fail "round $round: Xvfb on $DISPLAY has no socket"
  # The socket of the X server before this one was gone when it was stopped; this one's is
  # still there, also when it took the same number.
  if [[ -n $previous && $previous == "$DISPLAY" ]]; then
    sleep 0.2
    [[ -S $(socket_of "$DISPLAY") ]] || fail "round $round: the Xvfb stopped before took the socket of $DISPLAY"
  fi
  pid=$XVFB_PID
  stop_xvfb
  [[ -z "$XVFB_PID" ]] || fail "round $round: stop_xvfb left XVFB_PID set"
  has_exited "$pid" || fail "round $round: Xvfb $pid still runs after stop_xvfb"
  kill -0 "$pid" 2>/dev/null && fail "round $round: Xvfb $pid was not waited for"
  [[ ! -e $(socket_of "$DISPLAY") ]] || fail "round $round: the socket of $DISPLAY is still there after stop_xvfb"
  previous=$DISPLAY
done
say "passed: $ROUNDS X servers stopped, each gone with its socket before the next started"
