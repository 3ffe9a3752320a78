#!/usr/bin/env bash
# The picture in step with the sound where the user meets both: over two starts of the
# real keyfox, what the X server shows against the tones in the PulseAudio sink's monitor
# (tests/e2e/screen_ear.py): the logo's key blinking, on the title screen right after
# start-up and from the main menu, and the send mode's echo of typed characters. Fails when
# the picture is steadily more than 15 ms from its sound: the median offset of a start, so
# that a blink held up by a busy test host does not fail it (the worst offsets are the
# bench's, bench/screen_ear_bench.sh).
#
#   tests/e2e/screen_ear_e2e.sh BUILD/keyfox
#
# Installs PulseAudio, its tools, Xvfb, xdotool and Python 3 when they are missing; skips
# (exit 77, counted as skipped) with a message only when that cannot be done.
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 KEYFOX" >&2
  exit 2
fi
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../../scripts/deps.sh"

ensure_sound_test_packages "screen-ear e2e"

python3 "$HERE/screen_ear.py" "$1" --starts 2 --limit-ms 15 --judge median
echo "screen-ear e2e: passed"
