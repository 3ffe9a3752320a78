#!/usr/bin/env bash
# The desktop program with a PulseAudio server that starts after it, stalls (stopped, or its
# sink suspended) and flaps: a server that comes late is used, keys are answered within
# 0.1 s while the server stalls and the title says there is no sound, and a server killed
# and started every 2 s costs keyfox little of a core. (server_trouble.py tells more.)
#
#   tests/e2e/server_trouble_e2e.sh BUILD/keyfox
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

ensure_sound_test_packages "server trouble e2e"

python3 "$HERE/server_trouble.py" "$1"
echo "server trouble e2e: passed"
