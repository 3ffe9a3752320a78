#!/usr/bin/env bash
# The desktop program's sound when its own thread gets almost no processor: a minute of
# Morse sent by the real keyfox through a PulseAudio server of its own while its main
# thread alone is held to 1 ms of CPU in every 500 ms (a cgroup v1 cpu group, from
# outside; the sound's threads, made before, stay free) and two busy processes keep the
# cores occupied. Fails on any hole in the sound or any period more than a millisecond
# off. (bench/pulse_sound_bench.sh runs the same for ten minutes.)
#
#   tests/e2e/starved_sound_e2e.sh BUILD/keyfox BUILD/keyfox-sim
#
# Skips (exit 77) when not root or without a cgroup v1 cpu controller, or when the tools
# cannot be installed.
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 KEYFOX KEYFOX_SIM" >&2
  exit 2
fi
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../../scripts/deps.sh"

if [[ $(id -u) -ne 0 || ! -w /sys/fs/cgroup/cpu/tasks ]]; then
  echo "starved sound e2e: SKIPPED: needs root and a cgroup v1 cpu controller at /sys/fs/cgroup/cpu"
  exit 77
fi
ensure_sound_test_packages "starved sound e2e"

python3 "$HERE/pulse_sound.py" "$1" "$2" --sending-seconds 60 --idle-seconds 2 --long-silence-every 8 \
  --starve --max-holes 0
echo "starved sound e2e: passed"
