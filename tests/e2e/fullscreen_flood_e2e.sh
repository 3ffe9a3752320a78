#!/usr/bin/env bash
# Full screen asked for and taken back many times at once, with no window manager: on an X
# server without one, nobody answers the program's requests to go full screen, so the X
# window keeps its size whatever the program believes. After a flood of Alt+Enter has
# settled, the picture must fit the window the X server really holds (the title screen as
# keyfox-sim renders it, scaled to that window), and the size kept as the window's place
# when keyfox ends must be that window's real size.
#
#   tests/e2e/fullscreen_flood_e2e.sh BUILD/keyfox BUILD/keyfox-sim
#
# Installs Xvfb, xdotool, xwininfo, ImageMagick and Python 3 when they are missing; exit
# status 0 passed, 77 skipped (they cannot be installed), anything else failed.
set -euo pipefail

PICTURE_WAIT_S=20
TOGGLES=${TOGGLES:-40}  # an even number: the flood ends out of full screen

if [[ $# -ne 2 ]]; then
  echo "usage: $0 KEYFOX KEYFOX_SIM" >&2
  exit 2
fi
KEYFOX=$(realpath "$1")
SIM=$(realpath "$2")
HERE=$(dirname "$(realpath "$0")")
REPO=$(realpath "$HERE/../..")
TOOL="$HERE/e2e_tool.py"

say() { echo "full-screen flood e2e: $*"; }
skip() { say "SKIPPED: $*"; exit 77; }
fail() { say "FAILED: $*"; exit 1; }

source "$REPO/scripts/deps.sh"
ensure_packages xvfb xdotool x11-utils imagemagick python3 >/dev/null 2>&1 ||
  skip "needs Xvfb, xdotool, xwininfo, ImageMagick and Python 3"

source "$HERE/x_session.sh"
open_scratch
start_xvfb 1600x1200

# The size of the X window as the X server holds it, as "WIDTHxHEIGHT".
real_size() {
  xwininfo -id "$WINDOW" | awk '/^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print w "x" h}'
}

# Kept from an earlier run: a window smaller than the screen, so that a full screen the
# X server never gave would show as a picture too large for the window.
mkdir -p "$XDG_CONFIG_HOME/keyfox" "$WORK/run" "$WORK/sim"
printf 'keyfox window 1\nx 100\ny 80\nwidth 1280\nheight 960\nfullscreen 0\n' \
  >"$XDG_CONFIG_HOME/keyfox/window"
cp "$REPO"/data/Keyfox.* "$WORK/run/"
cp "$REPO"/data/Keyfox.* "$WORK/sim/"
(cd "$WORK/run" && SDL_AUDIODRIVER=dummy exec "$KEYFOX" >"$WORK/keyfox.out" 2>"$WORK/keyfox.err") &
KEYFOX_PID=$!
find_window "$KEYFOX_PID" "$WORK/keyfox.err"
say "the window opened at $(real_size)"

# The flood: every press at once, as fast as xdotool sends them.
xdotool key --window "$WINDOW" --delay 0 --repeat "$TOGGLES" alt+Return
kill -0 "$KEYFOX_PID" 2>/dev/null || { cat "$WORK/keyfox.err"; fail "keyfox ended in the flood"; }

# Settled: the title screen fits the window as it really is.
render_screen title ""
wait_for_screen "after $TOGGLES presses of Alt+Enter, the title screen" title "${LOGO_MOVES[@]}"
SIZE=$(real_size)
say "the X window holds $SIZE"

close_program "$KEYFOX_PID" "$WORK/keyfox.err"
KEYFOX_PID=""
KEPT=$(awk '/^width / {w = $2} /^height / {h = $2} END {print w "x" h}' "$XDG_CONFIG_HOME/keyfox/window")
[[ "$KEPT" == "$SIZE" ]] ||
  fail "the window's place was kept as $KEPT, the X window was $SIZE: $(cat "$XDG_CONFIG_HOME/keyfox/window")"
grep -qx "fullscreen 0" "$XDG_CONFIG_HOME/keyfox/window" ||
  fail "after an even number of presses the window was kept as full screen"
say "passed: the picture fits the $SIZE window and its place was kept as $KEPT"
