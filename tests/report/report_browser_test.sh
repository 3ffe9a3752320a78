#!/usr/bin/env bash
# The scores report in a real browser: makes a report of a made-up history of several
# lessons over four weeks, has headless Chromium take a screenshot of it, and checks that
# the screenshot shows the charts (check_report_screenshot.py), not a blank or an error
# page:
#
#   tests/report/report_browser_test.sh KEYFOX KEYFOX_SAMPLE_SCORES [PICTURE.png]
#
# With PICTURE the screenshot is kept there too (docs/report.png is made this way).
# Installs chromium when missing. Exit status 0 passed, 77 skipped (the reason is
# printed), anything else failed.
set -euo pipefail

if [[ $# -lt 2 || $# -gt 3 ]]; then
  echo "usage: $0 KEYFOX KEYFOX_SAMPLE_SCORES [PICTURE.png]" >&2
  exit 2
fi
KEYFOX=$(realpath "$1")
SAMPLE=$(realpath "$2")
PICTURE=${3:-}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
# The whole page in one picture: the charts and the lesson table.
WINDOW=1000,2700

say() { echo "report browser test: $*"; }
skip() { say "SKIPPED: $*"; exit 77; }
fail() { say "FAILED: $*"; exit 1; }

[[ -x "$KEYFOX" ]] || fail "no keyfox at $KEYFOX"
[[ -x "$SAMPLE" ]] || fail "no sample-history program at $SAMPLE"

if ! command -v chromium >/dev/null 2>&1; then
  source "$REPO/scripts/deps.sh"
  ensure_packages chromium >/dev/null || skip "chromium is missing and could not be installed"
  command -v chromium >/dev/null 2>&1 || skip "chromium is missing after installing it"
fi

WORK=$(mktemp -d /tmp/keyfox-report-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# A Keyfox folder: the data files and the history. HOME is a scratch folder, so that
# nothing of the user's is read or made.
mkdir "$WORK/keyfox" "$WORK/home"
cp "$REPO"/data/* "$WORK/keyfox/"
"$SAMPLE" "$WORK/keyfox/Scores" 28 3 7 >/dev/null
written=$(cd "$WORK/keyfox" && HOME="$WORK/home" XDG_DATA_HOME= "$KEYFOX" --report)
[[ "$written" == "$WORK/keyfox/keyfox-report.html" ]] || fail "the report said it wrote '$written'"
[[ -s "$written" ]] || fail "no report at $written"

# screenshot PAGE PNG: headless Chromium's picture of the page. As root Chromium runs only
# without its sandbox; a profile of its own keeps the user's untouched; the timeout keeps
# a hanging browser from holding up the tests. Returns Chromium's status.
screenshot() {
  local status=0
  timeout 60 chromium --headless --no-sandbox --disable-gpu --disable-dev-shm-usage --no-first-run \
    --disable-extensions --hide-scrollbars --force-device-scale-factor=1 --user-data-dir="$WORK/profile" \
    --window-size="$WINDOW" --screenshot="$2" "file://$1" >"$WORK/chromium.log" 2>&1 || status=$?
  return $status
}

# First a blank page: it shows that Chromium runs here, and the check must refuse it.
echo '<!DOCTYPE html><html><body></body></html>' >"$WORK/blank.html"
status=0
screenshot "$WORK/blank.html" "$WORK/blank.png" || status=$?
if [[ ! -s "$WORK/blank.png" ]]; then
  tail -n 5 "$WORK/chromium.log" >&2 || true
  [[ $status -eq 124 ]] && skip "chromium took more than 60 s for a blank page and was stopped"
  skip "chromium could not run here (status $status; its last lines are above)"
fi
if python3 "$HERE/check_report_screenshot.py" "$WORK/blank.png" >/dev/null; then
  fail "the check took a blank page for the charts"
fi

status=0
screenshot "$written" "$WORK/shot.png" || status=$?
if [[ ! -s "$WORK/shot.png" ]]; then
  tail -n 5 "$WORK/chromium.log" >&2 || true
  fail "chromium made no screenshot of the report (status $status; its last lines are above)"
fi

python3 "$HERE/check_report_screenshot.py" "$WORK/shot.png" || fail "the screenshot does not show the charts"
if [[ -n "$PICTURE" ]]; then
  cp "$WORK/shot.png" "$PICTURE"
  say "screenshot kept in $PICTURE"
fi
say "passed"
