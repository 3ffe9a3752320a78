#!/usr/bin/env bash
# A key held down, or pressed over and over, where each press plays a tune must not leave
# the program deaf once it is let go. At the end of a file in the viewer every PgDn plays
# the boundary tune (3/16 s). Under Xvfb with the X server's key auto-repeat on and fast,
# PgDn is held for 4 s at the end of the help file: the tune must go on while it is held
# (the repeats reach the program), and after it is let go Esc may wait behind at most
# HELD_ESC_BOUND_S of tunes before the main menu is back. Then, auto-repeat off, PgDn is
# pressed 300 times in about 3 s: Esc after the last press may wait behind at most
# FLOOD_ESC_BOUND_S, the tunes of a full keyboard buffer and the one playing, not behind
# hundreds. The sound goes to a file (SDL's disk driver, which plays in real time), where
# the tunes are counted; the screen is read as keyfox-sim renders it.
#
#   tests/e2e/held_key_e2e.sh BUILD/keyfox BUILD/keyfox-sim
#
# Installs Xvfb, xdotool, xset, ImageMagick and Python 3 when they are missing; exit
# status 0 passed, 77 skipped (they cannot be installed), anything else failed.
set -euo pipefail

PICTURE_WAIT_S=20
HOLD_S=4
FLOOD_PRESSES=300
HELD_ESC_BOUND_S=1.5
FLOOD_ESC_BOUND_S=3.2  # 15 waiting tunes, the one playing, and a little
# How long to look for the main menu after Esc before giving up.
ESC_WAIT_S=${ESC_WAIT_S:-10}
TONES_PER_TUNE=3
TUNE_S=0.1875  # 3/16 s

if [[ $# -ne 2 ]]; then
  echo "usage: $0 KEYFOX KEYFOX_SIM" >&2
  exit 2
fi
KEYFOX=$(realpath "$1")
SIM=$(realpath "$2")
HERE=$(dirname "$(realpath "$0")")
REPO=$(realpath "$HERE/../..")
TOOL="$HERE/e2e_tool.py"

say() { echo "held key e2e: $*"; }
skip() { say "SKIPPED: $*"; exit 77; }
fail() { say "FAILED: $*"; exit 1; }

source "$REPO/scripts/deps.sh"
ensure_packages xvfb xdotool x11-xserver-utils imagemagick python3 >/dev/null 2>&1 ||
  skip "needs Xvfb, xdotool, xset, ImageMagick and Python 3"

source "$HERE/x_session.sh"
open_scratch
start_xvfb

mkdir "$WORK/run" "$WORK/sim"
cp "$REPO"/data/Keyfox.* "$WORK/run/"
cp "$REPO"/data/Keyfox.* "$WORK/sim/"
CAPTURE="$WORK/capture.raw"
# Now and then a new X server turns the first client away (close_e2e.sh sees it too): keyfox
# says it cannot reach the display, and is started again.
for attempt in 1 2 3; do
  (cd "$WORK/run" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$CAPTURE" KEYFOX_AUDIO_INFO=1 \
    exec "$KEYFOX" >"$WORK/keyfox.out" 2>"$WORK/keyfox.err") &
  KEYFOX_PID=$!
  sleep 0.5
  kill -0 "$KEYFOX_PID" 2>/dev/null || ! grep -q "cannot reach the display" "$WORK/keyfox.err" && break
  wait "$KEYFOX_PID" || true
  say "the X server did not take keyfox at start-up (attempt $attempt); starting it again"
  rm -f "$CAPTURE"
  sleep 1
done
find_window "$KEYFOX_PID" "$WORK/keyfox.err"
read -r RATE FORMAT CHANNELS < <(sed -n 's/^keyfox: audio disk \([0-9]*\) Hz \([a-z0-9]*\) \([0-9]*\) ch.*/\1 \2 \3/p' "$WORK/keyfox.err") || true
[[ -n "${RATE:-}" ]] || { cat "$WORK/keyfox.err"; fail "keyfox did not report its disk audio format"; }

render_screen menu "key Space"
render_screen help_end $'key Space\ntype 7\nkey End'

# The bytes captured so far, and the whole tunes in the capture after BYTES of it. The
# capture only grows while these are counted: the device rests (and starts the file
# anew) only after 5 s of silence.
captured() { stat -c %s "$CAPTURE"; }
tunes_after() {
  local tones
  tones=$(python3 "$TOOL" tones "$CAPTURE" --rate "$RATE" --format "$FORMAT" \
    --channels "$CHANNELS" --skip "$1") || fail "could not count the tones in the capture"
  echo $((tones / TONES_PER_TUNE))
}

# The help file (main menu 7) at its end: End plays the tune once and shows the last page.
open_help_end() {
  xdotool type --delay 150 7
  xdotool key --delay 150 End
  wait_for_screen "$1, the help file's last page" help_end
}

# Presses Esc and waits for the main menu; fails when the tunes played after the press
# last more than BOUND seconds (Esc waited behind them), or the main menu is not back
# within ESC_WAIT_S. The capture grows in real time, so its length at the press marks
# the press in the sound. Sets ESC_TUNES to the tunes after the press and ESC_S to the
# seconds until a screenshot showed the main menu (a coarse figure: comparing one takes
# about a second).
esc_to_menu() {
  local what=$1 bound=$2 start bytes
  bytes=$(captured)
  start=$EPOCHREALTIME
  xdotool key Escape
  PICTURE_WAIT_S=$ESC_WAIT_S wait_for_screen "$what, the main menu" menu
  ESC_S=$(awk -v start="$start" -v now="$EPOCHREALTIME" 'BEGIN { printf "%.2f", now - start }')
  ESC_TUNES=$(tunes_after "$bytes")
  kill -0 "$KEYFOX_PID" 2>/dev/null || { cat "$WORK/keyfox.err"; fail "keyfox ended"; }
  local waited
  waited=$(awk -v n="$ESC_TUNES" -v s="$TUNE_S" 'BEGIN { printf "%.2f", n * s }')
  awk -v waited="$waited" -v bound="$bound" 'BEGIN { exit !(waited <= bound) }' ||
    fail "$what, Esc waited behind $ESC_TUNES tunes ($waited s; at most $bound s allowed)"
  say "$what, Esc waited behind $ESC_TUNES tunes ($waited s; at most $bound s allowed);" \
    "the main menu was on screen $ESC_S s after it"
}

xdotool key --delay 150 space
wait_for_screen "after the title" menu

# --- PgDn held down, the X server repeating it 30 times a second --------------------------
xset r on
xset r rate 200 30
xset q | grep -q 'auto repeat:  on' || fail "the X server's key auto-repeat did not come on: $(xset q)"
open_help_end "auto-repeat on"
start_bytes=$(captured)
xdotool keydown Next
sleep "$HOLD_S"
xdotool keyup Next
held_tunes=$(tunes_after "$start_bytes")
# 3/16 s a tune: a held key that reaches the program keeps it playing all the time.
((held_tunes >= 8)) ||
  fail "only $held_tunes tunes while PgDn was held for $HOLD_S s: the repeats did not reach keyfox"
say "$held_tunes tunes while PgDn was held for $HOLD_S s"
esc_to_menu "PgDn held for $HOLD_S s" "$HELD_ESC_BOUND_S"
HELD_ESC_TUNES=$ESC_TUNES

# --- PgDn pressed over and over, every press its own --------------------------------------
xset r off
open_help_end "auto-repeat off"
start_bytes=$(captured)
flood_start=$EPOCHREALTIME
xdotool key --delay 4 --repeat "$FLOOD_PRESSES" --repeat-delay 6 Next
flood_s=$(awk -v start="$flood_start" -v now="$EPOCHREALTIME" 'BEGIN { printf "%.2f", now - start }')
esc_to_menu "$FLOOD_PRESSES presses of PgDn in $flood_s s" "$FLOOD_ESC_BOUND_S"
flood_tunes=$(tunes_after "$start_bytes")
# Those played during the presses, then the 15 the keyboard buffer kept.
((flood_tunes >= 15)) ||
  fail "only $flood_tunes tunes for $FLOOD_PRESSES presses of PgDn: the presses did not reach keyfox"
say "$flood_tunes tunes for $FLOOD_PRESSES presses of PgDn in $flood_s s"

close_program "$KEYFOX_PID" "$WORK/keyfox.err"
KEYFOX_PID=""
say "passed: Esc waited behind $HELD_ESC_TUNES tunes after a held PgDn, $ESC_TUNES after $FLOOD_PRESSES presses"
