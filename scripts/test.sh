#!/usr/bin/env bash
# Builds everything into build/ and runs all tests: the unit and end-to-end tests of the
# core through ctest, then the desktop end-to-end test under a virtual X server.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$repo/scripts/deps.sh"

ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev
cmake -S "$repo" -B "$repo/build" -DKEYFOX_TESTS=ON >/dev/null
cmake --build "$repo/build" -j"$(nproc)"

log="$repo/build/ctest.log"
ctest --test-dir "$repo/build" --output-on-failure -j"$(nproc)" | tee "$log"
total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
failed=$(sed -n 's/.*, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)

bash "$repo/tests/e2e/desktop_e2e.sh" "$repo/build/keyfox" "$repo/build/keyfox-sim"
bash "$repo/tests/e2e/pulse_sound_e2e.sh" "$repo/build/keyfox" "$repo/build/keyfox-sim"
# ctest has stopped the script already if anything failed; the two desktop tests add two.
echo "all: $((total - failed + 2)) passed, ${failed} failed"
