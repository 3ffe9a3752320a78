#!/usr/bin/env bash
# How far the picture is from the sound where the user meets both: the logo's key blinking
# with the code, read from the X server's picture of the screen against the tones in the
# PulseAudio sink's monitor (tests/e2e/screen_ear.py), over five starts of the real keyfox,
# on the title screen right after start-up and from the main menu, and the send mode's
# echo of typed characters; on a quiet machine, then with six busy processes beside it.
#
#   bench/screen_ear_bench.sh BUILD/keyfox
set -euo pipefail
if [[ $# -ne 1 ]]; then
  echo "usage: $0 KEYFOX" >&2
  exit 2
fi
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../scripts/deps.sh"
ensure_packages "${SOUND_TEST_PACKAGES[@]}"
TOOL="$HERE/../tests/e2e/screen_ear.py"

echo "== quiet"
python3 "$TOOL" "$1" --starts 5
echo "== six busy processes"
python3 "$TOOL" "$1" --starts 5 --load 6
