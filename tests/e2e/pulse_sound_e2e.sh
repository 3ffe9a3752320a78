#!/usr/bin/env bash
# The desktop program's sound through a PulseAudio server of its own, under load: about
# a minute of Morse sent by the real keyfox while two busy processes keep both cores
# occupied, recorded from the server's null sink and compared with keyfox-sim's sounds
# for the same keys. Fails on any hole in the sound or any period more than a
# millisecond off. (bench/pulse_sound_bench.sh runs the same for ten minutes.)
#
#   tests/e2e/pulse_sound_e2e.sh BUILD/keyfox BUILD/keyfox-sim
#
# Installs PulseAudio, its tools, Xvfb, xdotool and Python 3 when they are missing; skips
# (exit 77, counted as skipped) with a message only when that cannot be done.
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 KEYFOX KEYFOX_SIM" >&2
  exit 2
fi
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../../scripts/deps.sh"

ensure_sound_test_packages "pulse sound e2e"

python3 "$HERE/pulse_sound.py" "$1" "$2" --sending-seconds 60 --idle-seconds 5 --long-silence-every 8 --max-holes 0
echo "pulse sound e2e: passed"
