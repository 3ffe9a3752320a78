#!/usr/bin/env bash
# Builds everything into build/ and runs all tests: the unit and end-to-end tests through
# ctest (each test stopped as failed when it runs too long), then the desktop end-to-end
# tests and the measurement of how evenly the window scales under a virtual X server, the
# printing test and the Debian package's test (tests/package), each stopped as failed after
# SCRIPT_TEST_TIMEOUT_S; then the core alone (KEYFOX_DESKTOP=OFF) into
# build-core/ with its tests; then a build with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ of the unit tests and the programs they run, which
# runs the unit tests and a minute of the monkey (tests/monkey), where any sanitizer report
# is a failure. Says how long each phase took, and ends with one line counting them all,
# "all: N passed, M failed" with ", K skipped" when some did not run, and fails when any
# test failed.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$repo/scripts/deps.sh"
source "$repo/scripts/sanitizers.sh"
started=$SECONDS

# phase NAME: ends the phase under way, saying how long it took, and starts NAME.
phase_name="" phase_started=$SECONDS phase_times=()
phase() {
  if [[ -n $phase_name ]]; then
    local took=$((SECONDS - phase_started))
    echo "test.sh: $phase_name took $took s"
    phase_times+=("$(printf '%6d s  %s' "$took" "$phase_name")")
  fi
  phase_name=$1 phase_started=$SECONDS
}

phase "packages"
# ccache lets the core-only build reuse the objects of the first build.
# Xvfb: the wait for window events is tested on a virtual X server of its own.
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev python3 ccache xvfb
# The builds differ only in their folder: objects with debug information that names the
# first folder still serve the second, and paths inside the checkout are taken relative to
# it, so a second clone of the same sources reuses the objects of the first.
export CCACHE_NOHASHDIR=true CCACHE_BASEDIR="$repo"
launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=$(compiler_launcher)"
phase "build"
cmake -S "$repo" -B "$repo/build" -DKEYFOX_TESTS=ON "$launcher" >/dev/null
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

phase "unit and end-to-end tests (ctest)"
run_ctest "$repo/build"

# Each script test exits 0 when it passed and 77 when it could not run here. One that runs
# longer than SCRIPT_TEST_TIMEOUT_S (in seconds; a test's first run may install packages) is
# stopped, with everything it started, and counts as failed.
SCRIPT_TEST_TIMEOUT_S=${SCRIPT_TEST_TIMEOUT_S:-900}
run_script_test() {
  local status=0 name=${1#"$repo/"}
  phase "$name"
  timeout --kill-after=30 "$SCRIPT_TEST_TIMEOUT_S" bash "$@" || status=$?
  case $status in
    0) passed=$((passed + 1)) ;;
    77) skipped=$((skipped + 1)) ;;
    124 | 137)
      echo "test.sh: $name timed out: stopped after $SCRIPT_TEST_TIMEOUT_S s; counted as failed" >&2
      failed=$((failed + 1))
      ;;
    *) failed=$((failed + 1)) ;;
  esac
}
run_script_test "$repo/tests/e2e/x_session_test.sh"
run_script_test "$repo/tests/e2e/desktop_e2e.sh" "$repo/build/keyfox" "$repo/build/keyfox-sim"
run_script_test "$repo/tests/e2e/fullscreen_flood_e2e.sh" "$repo/build/keyfox" "$repo/build/keyfox-sim"
run_script_test "$repo/tests/e2e/held_key_e2e.sh" "$repo/build/keyfox" "$repo/build/keyfox-sim"
run_script_test "$repo/tests/e2e/hangup_e2e.sh" "$repo/build/keyfox"
run_script_test "$repo/tests/e2e/close_e2e.sh" "$repo/build/keyfox"
run_script_test "$repo/tests/e2e/scores_lock_e2e.sh" "$repo/build/keyfox"
run_script_test "$repo/tests/e2e/pulse_sound_e2e.sh" "$repo/build/keyfox" "$repo/build/keyfox-sim"
run_script_test "$repo/tests/e2e/server_restart_e2e.sh" "$repo/build/keyfox"
run_script_test "$repo/tests/e2e/server_trouble_e2e.sh" "$repo/build/keyfox"
run_script_test "$repo/tests/e2e/screen_ear_e2e.sh" "$repo/build/keyfox"
run_script_test "$repo/tests/e2e/scaling_test.sh" "$repo/build/keyfox-scaling-pattern"
run_script_test "$repo/tests/e2e/starved_sound_e2e.sh" "$repo/build/keyfox" "$repo/build/keyfox-sim"
run_script_test "$repo/tests/cups/cups_print_test.sh" "$repo/build/keyfox_cups_test" \
  "$repo/build/keyfox"
run_script_test "$repo/tests/report/report_browser_test.sh" "$repo/build/keyfox" "$repo/build/keyfox-sample-scores"
run_script_test "$repo/tests/package/package_test.sh" "$repo/build" "$repo/build/keyfox-sim"

# The core alone, as built without the desktop libraries: its build and its tests.
phase "core-only build (KEYFOX_DESKTOP=OFF)"
cmake -S "$repo" -B "$repo/build-core" -DKEYFOX_TESTS=ON -DKEYFOX_DESKTOP=OFF "$launcher" >/dev/null
cmake --build "$repo/build-core" -j"$(nproc)" --target keyfox_tests keyfox-sim keyfox-sample-scores
phase "core-only tests (ctest)"
run_ctest "$repo/build-core"

# The sanitizer build: the unit tests (the desktop host's too, which start the desktop
# program), then the monkey with a fixed seed for a minute. Every test ctest knows of must
# be built, or it counts as failed.
phase "sanitizer build"
build_sanitized "$repo" keyfox_tests keyfox_desktop_tests keyfox keyfox-sim
phase "sanitizer unit tests (ctest)"
run_ctest "$repo/build-asan"
phase "monkey"
if python3 "$repo/tests/monkey/keyfox_monkey.py" --sim "$repo/build-asan/keyfox-sim" --data "$repo/data" \
  --seed 1 --seconds 60 --failures "$repo/build-asan"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi
phase ""

echo "test.sh: time per phase"
printf '%s\n' "${phase_times[@]}"
echo "test.sh: $((SECONDS - started)) s"

summary="all: $passed passed, $failed failed"
((skipped == 0)) || summary+=", $skipped skipped"
echo "$summary"
((failed == 0))
