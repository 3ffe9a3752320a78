#!/usr/bin/env bash
# The desktop program's sound when its PulseAudio server is killed and a new one starts on
# the same socket, three times: the window's title says "Keyfox - no sound" while it is
# gone, and the next tone is heard in the new server's sink within 2 s of its start.
#
#   tests/e2e/server_restart_e2e.sh BUILD/keyfox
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

ensure_sound_test_packages "server restart e2e"

python3 "$HERE/server_restart.py" "$1" --restarts 3
echo "server restart e2e: passed"
