#!/usr/bin/env bash
# Builds everything into build/ and runs all tests: the unit and end-to-end tests of the
# core through ctest, then the desktop end-to-end test under a virtual X server, the
# printing test and the Debian package's test (tests/package); then a
# second build with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ runs
# the unit tests and a minute of the monkey (tests/monkey), where any sanitizer report is a
# failure. Ends with one line counting them all, "all: N passed, M failed" with ", K
# skipped" when some did not run, and fails when any test failed.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$repo/scripts/deps.sh"
source "$repo/scripts/sanitizers.sh"
started=$SECONDS

ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev python3
cmake -S "$repo" -B "$repo/build" -DKEYFOX_TESTS=ON >/dev/null
cmake --build "$repo/build" -j"$(nproc)"

passed=0 failed=0 skipped=0
# run_ctest BUILD: runs the build's tests through ctest and adds them to the counts.
run_ctest() {
  local log="$1/ctest.log" ctest_status=0 total failures skips
  ctest --test-dir "$1" --output-on-failure -j"$(nproc)" | tee "$log" || ctest_status=$?
  total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  failures=$(sed -n 's/.*, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
  # ctest counts a test that did not run (GTEST_SKIP, disabled) in its total but not as failed.
  skips=$(grep -cE '^[[:space:]]+[0-9]+ - .* \((Skipped|Disabled)\)$' "$log" || true)
  if [[ -z "$total" || -z "$failures" ]]; then
    echo "test.sh: ctest in $1 gave no summary (status $ctest_status)" >&2
    total=$((skips + 1)) failures=1
  elif ((ctest_status != 0 && failures == 0)); then
    echo "test.sh: ctest in $1 failed (status $ctest_status) without a failed test" >&2
    total=$((total + 1)) failures=1
  fi
  passed=$((passed + total - failures - skips)) failed=$((failed + failures)) skipped=$((skipped + skips))
}

run_ctest "$repo/build"

# Each script test exits 0 when it passed and 77 when it could not run here.
run_script_test() {
  local status=0
  bash "$@" || status=$?
  case $status in
    0) passed=$((passed + 1)) ;;
    77) skipped=$((skipped + 1)) ;;
    *) failed=$((failed + 1)) ;;
  esac
}
run_script_test "$repo/tests/e2e/desktop_e2e.sh" "$repo/build/keyfox" "$repo/build/keyfox-sim"
run_script_test "$repo/tests/e2e/pulse_sound_e2e.sh" "$repo/build/keyfox" "$repo/build/keyfox-sim"
run_script_test "$repo/tests/e2e/starved_sound_e2e.sh" "$repo/build/keyfox" "$repo/build/keyfox-sim"
run_script_test "$repo/tests/cups/cups_print_test.sh" "$repo/build/keyfox_cups_test"
run_script_test "$repo/tests/report/report_browser_test.sh" "$repo/build/keyfox" "$repo/build/keyfox-sample-scores"
run_script_test "$repo/tests/package/package_test.sh" "$repo/build" "$repo/build/keyfox-sim"

# The sanitizer build: the unit tests, then the monkey with a fixed seed for a minute.
build_sanitized "$repo" keyfox_tests keyfox-sim
run_ctest "$repo/build-asan"
if python3 "$repo/tests/monkey/keyfox_monkey.py" --sim "$repo/build-asan/keyfox-sim" --data "$repo/data" \
  --seed 1 --seconds 60 --failures "$repo/build-asan"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi

echo "test.sh: $((SECONDS - started)) s"

summary="all: $passed passed, $failed failed"
((skipped == 0)) || summary+=", $skipped skipped"
echo "$summary"
((failed == 0))
