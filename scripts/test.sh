#!/usr/bin/env bash
# Builds everything into build/ and runs all tests: the unit and end-to-end tests of the
# core through ctest, then the desktop end-to-end test under a virtual X server. Ends with
# one line counting them all, "all: N passed, M failed" with ", K skipped" when some did
# not run, and fails when any test failed.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$repo/scripts/deps.sh"

ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev
cmake -S "$repo" -B "$repo/build" -DKEYFOX_TESTS=ON >/dev/null
cmake --build "$repo/build" -j"$(nproc)"

log="$repo/build/ctest.log"
ctest_status=0
ctest --test-dir "$repo/build" --output-on-failure -j"$(nproc)" | tee "$log" || ctest_status=$?
total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
failed=$(sed -n 's/.*, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
# ctest counts a test that did not run (GTEST_SKIP, disabled) in its total but not as failed.
skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .* \((Skipped|Disabled)\)$' "$log" || true)
if [[ -z "$total" || -z "$failed" ]]; then
  echo "test.sh: ctest gave no summary (status $ctest_status)" >&2
  total=$((skipped + 1)) failed=1
elif ((ctest_status != 0 && failed == 0)); then
  echo "test.sh: ctest failed (status $ctest_status) without a failed test" >&2
  total=$((total + 1)) failed=1
fi
passed=$((total - failed - skipped))

# The desktop test exits 0 when it passed and 77 when it could not run.
desktop_status=0
bash "$repo/tests/e2e/desktop_e2e.sh" "$repo/build/keyfox" "$repo/build/keyfox-sim" || desktop_status=$?
case $desktop_status in
  0) passed=$((passed + 1)) ;;
  77) skipped=$((skipped + 1)) ;;
  *) failed=$((failed + 1)) ;;
esac

bash "$repo/tests/cups/cups_print_test.sh" "$repo/build/keyfox_cups_test" && passed=$((passed + 1)) || { (($? == 77)) && skipped=$((skipped + 1)) || failed=$((failed + 1)); }

summary="all: $passed passed, $failed failed"
((skipped == 0)) || summary+=", $skipped skipped"
echo "$summary"
((failed == 0))
