#!/usr/bin/env bash
# Measures the desktop program's sound through a PulseAudio server of its own: the real
# keyfox sends Morse for ten minutes with two busy processes on the cores (after one
# minute without them), recorded from the server's null sink. Prints holes per minute,
# the worst error of a dit, dah or gap, key to tone (median and worst, also after long
# silences) and the CPU of keyfox and the server, waiting and sending. Then the same for
# ten minutes with the program's main thread starved by a cgroup (1 ms of CPU in every 500 ms)
# beside six busy processes, which must give no hole and no period a millisecond off. Then
# two minutes through SDL's own PulseAudio driver (KEYFOX_AUDIO=sdl), for comparison.
#
#   bench/pulse_sound_bench.sh BUILD/keyfox BUILD/keyfox-sim [SENDING_SECONDS]
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 KEYFOX KEYFOX_SIM [SENDING_SECONDS]" >&2
  exit 2
fi
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../scripts/deps.sh"
ensure_packages "${SOUND_TEST_PACKAGES[@]}"
TOOL="$HERE/../tests/e2e/pulse_sound.py"

echo "== Keyfox's own PulseAudio stream"
python3 "$TOOL" "$1" "$2" --sending-seconds "${3:-600}" --unloaded-seconds 60 --idle-seconds 20 \
  --long-silence-every 10 --long-silence-seconds 8 || true
echo "== the program's main thread starved (1 ms of CPU in 500 ms), six busy processes"
python3 "$TOOL" "$1" "$2" --sending-seconds "${3:-600}" --load 6 --idle-seconds 2 \
  --long-silence-every 10 --starve --max-holes 0 || true
echo "== through SDL's PulseAudio driver, for comparison"
python3 "$TOOL" "$1" "$2" --sending-seconds 120 --idle-seconds 20 --long-silence-every 10 \
  --keyfox-env KEYFOX_AUDIO=sdl --show-defects 3 || true
