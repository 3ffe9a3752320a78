#!/usr/bin/env bash
# The session ending: the desktop program, on its main menu under Xvfb, gets SIGHUP and must
# end as closing its window (SIGTERM) does, with status 0 and its files whole, not be killed
# by the signal.
#
#   tests/e2e/hangup_e2e.sh BUILD/keyfox
#
# Exit status 0 passed, 77 skipped (no Xvfb or xdotool), anything else failed.
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 KEYFOX" >&2
  exit 2
fi
KEYFOX=$(realpath "$1")
HERE=$(dirname "$(realpath "$0")")
DATA=$(realpath "$HERE/../../data")

say() { echo "hang-up e2e: $*"; }
skip() { say "SKIPPED: $*"; exit 77; }
fail() { say "FAILED: $*"; exit 1; }

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "needs Xvfb and xdotool"

source "$HERE/x_session.sh"
open_scratch
start_xvfb

mkdir "$WORK/run"
cp "$DATA"/* "$WORK/run/"
# Started with SIGHUP at its default: a test run under nohup would otherwise hand keyfox a
# hang-up that is ignored, and keyfox rightly keeps ignoring it.
(cd "$WORK/run" && SDL_AUDIODRIVER=dummy exec env --default-signal=HUP "$KEYFOX" \
  >"$WORK/keyfox.out" 2>"$WORK/keyfox.err") &
KEYFOX_PID=$!
find_window "$KEYFOX_PID" "$WORK/keyfox.err"
xdotool key --delay 150 space  # the title screen's key: the main menu
for _ in $(seq 50); do
  [[ -s "$WORK/run/TONE" ]] && break
  sleep 0.1
done

close_program "$KEYFOX_PID" "$WORK/keyfox.err" HUP
KEYFOX_PID=""
for setting in WPM TONE DELAY; do
  size=$(stat -c %s "$WORK/run/$setting" 2>/dev/null || echo 0)
  [[ $size -eq 2 ]] || fail "the settings file $setting is not whole ($size bytes)"
done
say "passed: SIGHUP ended keyfox with status 0"
