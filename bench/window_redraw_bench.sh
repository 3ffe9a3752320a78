#!/usr/bin/env bash
# Runs build/window_redraw_bench on a virtual X server of 1920x1080 of its own (Xvfb), with
# SDL's real X11 video driver and a window manager (openbox): the cost of a full-window
# redraw, until the X server holds the picture, with today's scaling and the nearest-pixel
# scaling of earlier versions.
#
#   bench/window_redraw_bench.sh BUILD/window_redraw_bench
set -euo pipefail
if [[ $# -ne 1 ]]; then
  echo "usage: $0 WINDOW_REDRAW_BENCH" >&2
  exit 2
fi
BENCH=$(realpath "$1")
REPO=$(realpath "$(dirname "$(realpath "$0")")/..")
say() { echo "window redraw bench: $*"; }
fail() { say "FAILED: $*"; exit 1; }
WORK=$(mktemp -d)
export XDG_CONFIG_HOME="$WORK/config"  # the window's place, kept out of the user's own
XVFB_PID=""
WM_PID=""
trap '[[ -n "$WM_PID" ]] && kill "$WM_PID"; [[ -z "$XVFB_PID" ]] || stop_xvfb; rm -rf "$WORK"' EXIT
source "$REPO/tests/e2e/x_session.sh"
start_xvfb 1920x1080
# Full screen on X11 is a request to the window manager.
command -v openbox >/dev/null || fail "needs openbox (apt-get install openbox) to go full screen"
openbox >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
sleep 1
SDL_VIDEODRIVER=x11 "$BENCH"
