#!/usr/bin/env bash
# End-to-end test of the desktop program: runs the real keyfox under Xvfb with SDL's
# disk audio driver writing the sound to a file, compares screenshots of the title screen
# (whose title it decodes from the sound) and, after a key, of the main menu with
# keyfox-sim's rendering of the same screens, then
# goes on into lesson 4 and checks the lengths of the dits, dahs and gaps
# it sends in the captured sound, types in send mode and checks that exactly what was typed
# is heard, and finally ends the program the way closing the
# window does.
#
#   tests/e2e/desktop_e2e.sh BUILD/keyfox BUILD/keyfox-sim
#
# Installs Xvfb, xdotool, ImageMagick and Python 3 when they are missing; skips with a
# message and exit status 77 only when that cannot be done. Exit status 0 means passed,
# anything else failed.
#
# Screenshots are compared as soon as the window shows the expected picture: the test takes
# them again and again until it does, for at most PICTURE_WAIT_S seconds, so a slow or
# loaded machine only makes it slower.
set -euo pipefail

PICTURE_WAIT_S=20

if [[ $# -ne 2 ]]; then
  echo "usage: $0 KEYFOX KEYFOX_SIM" >&2
  exit 2
fi
KEYFOX=$(realpath "$1")
SIM=$(realpath "$2")
HERE=$(dirname "$(realpath "$0")")
DATA=$(realpath "$HERE/../../data")
TOOL="$HERE/e2e_tool.py"

say() { echo "desktop e2e: $*"; }
skip() { say "SKIPPED: $*"; exit 77; }
fail() { say "FAILED: $*"; exit 1; }

# --- what the test needs --------------------------------------------------------------
missing_packages() {
  local packages=()
  command -v Xvfb >/dev/null || packages+=(xvfb)
  command -v xdotool >/dev/null || packages+=(xdotool)
  command -v import >/dev/null || packages+=(imagemagick)
  command -v python3 >/dev/null || packages+=(python3)
  echo "${packages[@]}"
}
packages=$(missing_packages)
if [[ -n "$packages" ]]; then
  if [[ $(id -u) -eq 0 ]]; then
    SUDO=()
  elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    SUDO=(sudo -n)
  else
    skip "needs $packages and cannot install them (not root, no sudo)"
  fi
  say "installing $packages"
  if ! { "${SUDO[@]}" apt-get update -qq && DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq $packages; } >/dev/null 2>&1; then
    skip "could not install $packages with apt-get"
  fi
  [[ -z $(missing_packages) ]] || skip "still missing $(missing_packages) after installing"
fi

# --- a display of our own -----------------------------------------------------------
source "$HERE/x_session.sh"
open_scratch
start_xvfb

# --- the program, with its sound going to a file ---------------------------------------
mkdir "$WORK/run" "$WORK/sim"
cp "$DATA"/* "$WORK/run/"
cp "$DATA"/* "$WORK/sim/"
CAPTURE="$WORK/capture.raw"
(
  cd "$WORK/run"
  # The configuration folder is the scratch folder's (open_scratch): the window opens at
  # its default size, whatever place the user's keyfox last had, and that place stays.
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$CAPTURE" KEYFOX_AUDIO_INFO=1 \
    exec "$KEYFOX" >"$WORK/keyfox.out" 2>"$WORK/keyfox.err"
) &
KEYFOX_PID=$!

find_window "$KEYFOX_PID" "$WORK/keyfox.err"

# The sound format as the device took it, e.g. "keyfox: audio disk 48000 Hz f32le 1 ch 256 frames".
read -r RATE FORMAT CHANNELS < <(sed -n 's/^keyfox: audio disk \([0-9]*\) Hz \([a-z0-9]*\) \([0-9]*\) ch.*/\1 \2 \3/p' "$WORK/keyfox.err") || true
[[ -n "${RATE:-}" ]] || { cat "$WORK/keyfox.err"; fail "keyfox did not report its disk audio format"; }
say "sound captured as $FORMAT, $CHANNELS channel(s), $RATE Hz"

keys() { xdotool key --delay 150 "$@"; }
type_text() { xdotool type --delay 150 "$1"; }

# Waits until the audio device has closed after its rest of silence: the capture stops
# growing (the disk driver writes in real time while the device is open).
wait_for_device_rest() {
  local size=-1 now deadline=$((SECONDS + PICTURE_WAIT_S))
  while now=$(stat -c %s "$CAPTURE" 2>/dev/null || echo 0); ((now != size)); do
    ((SECONDS < deadline)) || fail "the audio device did not come to rest within $PICTURE_WAIT_S s"
    size=$now
    sleep 1
  done
}

# --- title screen to main menu, each compared with the headless rendering ---------------
render_screen title ""
render_screen menu "key Space"
wait_for_screen "the title screen" title "${LOGO_MOVES[@]}"
# The title is spelled from the start; one round takes 4.5 s. Listen to six seconds of it
# (the audio device rewrites its file when it opens again for the lesson below).
case $FORMAT in f32le) SAMPLE_BYTES=4 ;; *) SAMPLE_BYTES=2 ;; esac
TITLE_BYTES=$((6 * RATE * SAMPLE_BYTES * CHANNELS))
deadline=$((SECONDS + PICTURE_WAIT_S))
while (($(stat -c %s "$CAPTURE" 2>/dev/null || echo 0) < TITLE_BYTES)); do
  ((SECONDS < deadline)) || fail "less than 6 s of sound captured on the title screen"
  sleep 0.2
done
cp "$CAPTURE" "$WORK/title.raw"
wait_for_screen "the title screen, still," title "${LOGO_MOVES[@]}"
python3 "$TOOL" morse "$WORK/title.raw" --rate "$RATE" --format "$FORMAT" --channels "$CHANNELS" \
  --expect TAPWELL || fail "the title was not heard in Morse"
keys space
wait_for_screen "the main menu" menu

# Waiting on the menu must not keep a core busy. The figure is shown, not judged: what is
# left is the wake-up and the one-cell window update of each cursor blink, whose cost depends
# on the machine, and five seconds hold only a few of the clock's ticks.
CLOCK_TICKS=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$KEYFOX_PID/stat"; }
sleep 6  # past the rest of the audio device
before=$(cpu_ticks)
sleep 5
after=$(cpu_ticks)
say "CPU while waiting on the main menu: $(awk -v t=$((after - before)) -v hz="$CLOCK_TICKS" 'BEGIN { printf "%.2f %%", 100 * t / hz / 5 }')"

# --- the file viewer: the help file, one page down, then back to the main menu ---------
render_screen help1 $'key Space\ntype 7'
render_screen help2 $'key Space\ntype 7\nkey PgDn'
type_text 7
wait_for_screen "the help file's first page" help1
keys Next
wait_for_screen "the help file's second page" help2
keys Escape
wait_for_screen "the main menu after the viewer" menu

# --- a lesson: the sound ------------------------------------------------------------
# Main menu 1: the lessons; 4: lesson 4 (AUV4: every one of its characters has dits and
# dahs, whatever the draw); five characters at a time; any key to begin. Each group is
# answered wrong, so it is sent again.
type_text 1
sleep 0.5
type_text 4
sleep 0.5
type_text 5
keys Return
sleep 0.5
keys space
for _ in 1 2 3; do
  sleep 6
  type_text eeeee
done
sleep 6
wait_for_device_rest
cp "$CAPTURE" "$WORK/lesson.raw"

# --- send mode: what is typed is heard at once, and only that --------------------------
# F12 leads back to the main menu; practice (2), then "hear what you type" (1). The device
# opens afresh with the first key's tone and rewrites the capture.
render_screen send $'key Space\ntype 2\ntype 1'
keys F12
wait_for_screen "the main menu after the lesson" menu
type_text 2
sleep 0.5
type_text 1
wait_for_screen "send mode" send
# "hi" is sent as it is typed, Enter sends the line again, the left arrow erases it; then
# keys that send nothing: Backspace on the empty line, characters without a code, keys
# send mode refuses and function keys with nothing to do here; Enter on the erased line
# sends nothing either; "e" is one dit.
type_text hi
keys Return Left BackSpace
type_text '!#@'
keys Tab Escape Up Right F1 F5 Return
type_text e
sleep 1
wait_for_device_rest
python3 "$TOOL" audio "$CAPTURE" --rate "$RATE" --format "$FORMAT" --channels "$CHANNELS" \
  --settings "$WORK/run" --code ".... .. .... .. ." || fail "send mode did not sound what was typed"

# --- closing: the program ends at once and cleanly ------------------------------------
# Without a window manager there is no close button to press.
close_program "$KEYFOX_PID" "$WORK/keyfox.err"
KEYFOX_PID=""
for setting in WPM TONE DELAY; do
  [[ $(stat -c %s "$WORK/run/$setting" 2>/dev/null || echo 0) -ge 2 ]] || fail "the settings file $setting is missing after closing"
done
say "keyfox ended cleanly when closed, its settings files intact"

python3 "$TOOL" audio "$WORK/lesson.raw" --rate "$RATE" --format "$FORMAT" --channels "$CHANNELS" \
  --settings "$WORK/run" --min-tones 20 --require-dah || fail "the lesson's sound has wrong lengths"
say "passed"
