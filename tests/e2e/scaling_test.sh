#!/usr/bin/env bash
# How evenly the desktop window scales the 640x350 picture, measured on screenshots taken at
# the X server (Xvfb): keyfox-scaling-pattern shows every fourth picture column or row lit,
# in four phases, and e2e_tool.py sums each picture line's coverage in the window. At the
# default 960x720, at 1920x1080 full screen and at 640x480 every line weighs the same within
# 5 %; at sizes from 640x350 up none vanishes (and they stay within 5 % too). As a check on
# the measurement itself, the nearest-pixel scaling of earlier versions must fail it.
#
#   tests/e2e/scaling_test.sh BUILD/keyfox-scaling-pattern
#
# Exit status 0 passed, 77 skipped (with the reason), anything else failed.
set -euo pipefail

PATTERN_WAIT_S=10

if [[ $# -ne 1 ]]; then
  echo "usage: $0 KEYFOX_SCALING_PATTERN" >&2
  exit 2
fi
PATTERN=$(realpath "$1")
HERE=$(dirname "$(realpath "$0")")
REPO=$(realpath "$HERE/../..")
TOOL="$REPO/tests/e2e/e2e_tool.py"

say() { echo "scaling test: $*"; }
skip() { say "SKIPPED: $*"; exit 77; }
fail() { say "FAILED: $*"; exit 1; }

source "$REPO/scripts/deps.sh"
# Full screen on X11 is a request to the window manager: openbox answers it.
ensure_packages xvfb xdotool imagemagick openbox x11-utils python3 >/dev/null 2>&1 ||
  skip "needs Xvfb, xdotool, ImageMagick, openbox and xprop"

WORK=$(mktemp -d)
PATTERN_PID=""
WM_PID=""
cleanup() {
  [[ -n "$PATTERN_PID" ]] && kill "$PATTERN_PID" 2>/dev/null || true
  [[ -n "$WM_PID" ]] && kill "$WM_PID" 2>/dev/null || true
  [[ -z "${XVFB_PID:-}" ]] || stop_xvfb  # x_session.sh
  rm -rf "$WORK"
}
trap cleanup EXIT

source "$REPO/tests/e2e/x_session.sh"
start_xvfb 1920x1080
openbox >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
# A window made before the window manager has taken the screen may never get its size.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 100); do
  wm_ready && break
  kill -0 "$WM_PID" 2>/dev/null || { cat "$WORK/openbox.log"; fail "openbox ended at start-up"; }
  sleep 0.1
done
wm_ready || fail "openbox did not take the screen within 10 s"

# shoot WIDTHxHEIGHT|full AXIS PHASE [nearest]: a screenshot of the pattern's window, added
# to SHOTS as AXIS:PHASE:FILE.
shoot() {
  local size=$1 axis=$2 phase=$3 filter=${4:-} out="$WORK/pattern.out" shot
  shot="$WORK/$size${filter:+-$filter}-$axis-$phase.ppm"
  local window_size=(0 full)
  [[ $size == full ]] || window_size=("${size%x*}" "${size#*x}")
  "$PATTERN" "${window_size[@]}" "$axis" "$phase" ${filter:+"$filter"} >"$out" 2>"$WORK/pattern.err" &
  PATTERN_PID=$!
  for _ in $(seq $((PATTERN_WAIT_S * 10))); do
    grep -q '^shown' "$out" && break
    kill -0 "$PATTERN_PID" 2>/dev/null || { cat "$WORK/pattern.err"; fail "the pattern window ended at $size"; }
    sleep 0.1
  done
  grep -q '^shown' "$out" || fail "the pattern did not show at $size"
  find_window "$PATTERN_PID" "$WORK/pattern.err"
  # A window manager's time to map it is no concern here: the picture is on the window.
  import -window "$WINDOW" -depth 8 "ppm:$shot" 2>/dev/null || fail "no screenshot at $size"
  kill "$PATTERN_PID"
  wait "$PATTERN_PID" 2>/dev/null || true
  PATTERN_PID=""
  SHOTS+=("$axis:$phase:$shot")
}

# measure LABEL WIDTHxHEIGHT|full [nearest] [e2e_tool.py options]: the four phases of columns
# and rows, measured.
measure() {
  local label=$1 size=$2 filter=""
  shift 2
  if [[ ${1:-} == nearest ]]; then filter=nearest; shift; fi
  SHOTS=()
  local axis phase
  for axis in columns rows; do
    for phase in 0 1 2 3; do shoot "$size" "$axis" "$phase" "$filter"; done
  done
  python3 "$TOOL" scaling "$label" "${SHOTS[@]}" "$@"
  local status=$?
  rm -f "$WORK"/*.ppm
  return $status
}

measure "default 960x720" 960x720 --spread 0.05 || fail "uneven at the default size"
measure "full screen 1920x1080" full --spread 0.05 || fail "uneven at 1920x1080 full screen"
measure "640x480" 640x480 --spread 0.05 || fail "uneven at 640x480"
for size in 640x350 700x400 800x600 1024x768 1280x1024 1600x900; do
  measure "$size" "$size" --spread 0.05 --least 0.5 || fail "a picture line all but vanishes at $size"
done
# The measurement sees uneven scaling: nearest pixels at 960x720 make strokes 1 or 2 pixels wide.
if measure "nearest 960x720 (must fail)" 960x720 nearest --spread 0.05 >"$WORK/nearest.log"; then
  cat "$WORK/nearest.log"
  fail "the measurement did not see the uneven nearest-pixel scaling"
fi
sed 's/^/  /' "$WORK/nearest.log"
say "passed"
