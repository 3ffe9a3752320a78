#!/usr/bin/env bash
# Builds everything into build/ and runs all tests: the unit and end-to-end tests of the
# core through ctest, then the desktop end-to-end test under a virtual X server.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$repo/scripts/deps.sh"

ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev
cmake -S "$repo" -B "$repo/build" -DKEYFOX_TESTS=ON >/dev/null
cmake --build "$repo/build" -j"$(nproc)"
ctest --test-dir "$repo/build" --output-on-failure -j"$(nproc)"
if [ -f "$repo/tests/e2e/desktop_e2e.sh" ]; then
  bash "$repo/tests/e2e/desktop_e2e.sh" "$repo/build/keyfox" "$repo/build/keyfox-sim"
fi
