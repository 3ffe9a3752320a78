#!/usr/bin/env bash
# Printing on a real CUPS print server: starts a scheduler of its own (cupsd -f with a
# configuration in a temporary folder), whose queues can use the test backend
# "keyfox-test" written below, and runs the printing tests against it:
#
#   tests/cups/cups_print_test.sh BUILD/keyfox_cups_test [BUILD/keyfox]
#
# With the program named too, it also opens Keyfox's window on a virtual X display (when
# Xvfb and xdotool are there), holds the scheduler with SIGSTOP, prints the help file and
# requires the window to close on request at once, with status 0.
#
# The backend appends each job to a file, or, while a flag file exists, reports an empty
# paper tray ("STATE: +media-empty-error") and exits with the code that stops its queue.
# Installs cups and cups-client when missing. The scheduler is stopped again on every way
# out. Exit status 0 passed, 77 skipped (the reason is printed), anything else failed.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 KEYFOX_CUPS_TEST [KEYFOX]" >&2
  exit 2
fi
TEST_BINARY=$(realpath "$1")
KEYFOX=${2:+$(realpath "$2")}
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

say() { echo "cups test: $*"; }
skip() { say "SKIPPED: $*"; exit 77; }
fail() { say "FAILED: $*"; exit 1; }

[[ -x "$TEST_BINARY" ]] || fail "no test program at $TEST_BINARY"
# The scheduler runs its backends as root or as the user lp: it has to start as root.
[[ $(id -u) -eq 0 ]] || skip "a print scheduler of its own needs root"
source "$REPO/scripts/deps.sh"
ensure_packages cups cups-client >/dev/null || skip "could not install cups and cups-client"
CUPSD=$(command -v cupsd || echo /usr/sbin/cupsd)
[[ -x "$CUPSD" ]] || skip "cupsd is missing after installing cups"
SYSTEM_SERVERBIN=/usr/lib/cups
[[ -d "$SYSTEM_SERVERBIN/daemon" ]] || skip "no CUPS programs in $SYSTEM_SERVERBIN"

WORK=$(mktemp -d /tmp/keyfox-cups-XXXXXX)
CUPSD_PID=""
KEYFOX_PID=""
XVFB_PID=""
cleanup() {
  [[ -n "$KEYFOX_PID" ]] && kill -KILL "$KEYFOX_PID" 2>/dev/null || true
  [[ -z "${XVFB_PID:-}" ]] || stop_xvfb  # x_session.sh
  if [[ -n "$CUPSD_PID" ]]; then
    kill -CONT "$CUPSD_PID" 2>/dev/null || true
    kill "$CUPSD_PID" 2>/dev/null || true
    wait "$CUPSD_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- the scheduler's folders, configuration and backend ---------------------------------
# The scheduler refuses folders others may write to; the backend runs as root (mode 0700).
chmod 755 "$WORK"
mkdir -p "$WORK"/{etc,spool,cache,state,log,home,serverbin/backend}
for part in cgi-bin daemon driver filter monitor notifier; do
  [[ -e "$SYSTEM_SERVERBIN/$part" ]] && ln -s "$SYSTEM_SERVERBIN/$part" "$WORK/serverbin/$part"
done
SOCKET="$WORK/cups.sock"
JOBS="$WORK/jobs"
MEDIA_EMPTY="$WORK/media-empty"

cat >"$WORK/etc/cups-files.conf" <<EOF
ServerRoot $WORK/etc
RequestRoot $WORK/spool
CacheDir $WORK/cache
StateDir $WORK/state
ServerBin $WORK/serverbin
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
ErrorLog $WORK/log/error_log
AccessLog $WORK/log/access_log
PageLog $WORK/log/page_log
User lp
Group lp
SystemGroup root
FileDevice No
EOF
cat >"$WORK/etc/cupsd.conf" <<EOF
Listen $SOCKET
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
# Without arguments a backend lists its devices; with them it prints one job, from the
# file named by the sixth argument or from standard input. Exit code 4 stops the queue.
cat >"$WORK/serverbin/backend/keyfox-test" <<EOF
#!/bin/sh
if [ \$# -eq 0 ]; then
  echo 'direct keyfox-test "Keyfox" "Keyfox test printer"'
  exit 0
fi
if [ -e "$MEDIA_EMPTY" ]; then
  echo "STATE: +media-empty-error" >&2
  exit 4
fi
if [ \$# -ge 6 ]; then cat "\$6" >>"$JOBS"; else cat >>"$JOBS"; fi
EOF
chmod 700 "$WORK/serverbin/backend/keyfox-test"

# --- start it, and wait until it answers ------------------------------------------------
# The client programs and the test reach this scheduler only, with no user settings.
export CUPS_SERVER="$SOCKET" CUPS_SERVERROOT="$WORK/etc" HOME="$WORK/home"
unset LPDEST PRINTER
"$CUPSD" -t -c "$WORK/etc/cupsd.conf" -s "$WORK/etc/cups-files.conf" >"$WORK/log/check" 2>&1 ||
  skip "cupsd refuses the test configuration: $(tail -n 3 "$WORK/log/check")"
"$CUPSD" -f -c "$WORK/etc/cupsd.conf" -s "$WORK/etc/cups-files.conf" >"$WORK/log/stdout" 2>&1 &
CUPSD_PID=$!
for _ in $(seq 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  kill -0 "$CUPSD_PID" 2>/dev/null || break
  sleep 0.1
done
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  say "the scheduler's log:"
  tail -n 20 "$WORK/log/error_log" "$WORK/log/stdout" 2>/dev/null || true
  skip "the CUPS scheduler could not start"
fi
say "scheduler running on $SOCKET (pid $CUPSD_PID)"

KEYFOX_CUPS_JOBS="$JOBS" KEYFOX_CUPS_MEDIA_EMPTY="$MEDIA_EMPTY" KEYFOX_CUPSD_PID="$CUPSD_PID" \
  "$TEST_BINARY" || {
  say "the scheduler's log:"
  tail -n 30 "$WORK/log/error_log" || true
  fail "printing on the CUPS scheduler"
}

# --- the window while the scheduler hangs -------------------------------------------------
desktop_while_server_hangs() {
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
    { say "no Xvfb or xdotool: the window is not tried with a hanging scheduler"; return 0; }
  source "$REPO/tests/e2e/x_session.sh"
  start_xvfb
  lpadmin -p keyfox-test -E -v keyfox-test:/ -m raw && lpadmin -d keyfox-test
  mkdir -p "$WORK/keyfox"
  cp "$REPO"/data/Keyfox.* "$WORK/keyfox/"
  (cd "$WORK/keyfox" && SDL_AUDIODRIVER=dummy exec "$KEYFOX") 2>"$WORK/keyfox.err" &
  KEYFOX_PID=$!
  find_window "$KEYFOX_PID" "$WORK/keyfox.err"
  kill -STOP "$CUPSD_PID"
  # Past the title's Morse, then 7 (help) and P, Enter: the printer's state is asked for.
  sleep 8
  local key
  for key in space 7 p Return; do
    xdotool key --window "$WINDOW" "$key"
    sleep 1
  done
  kill -0 "$KEYFOX_PID" 2>/dev/null ||
    { cat "$WORK/keyfox.err"; fail "keyfox ended while printing"; }
  xdotool getwindowname "$WINDOW" >/dev/null || fail "the window is gone while printing"
  close_program "$KEYFOX_PID" "$WORK/keyfox.err"
  KEYFOX_PID=""
  kill -CONT "$CUPSD_PID"
  say "the window closed at once while the scheduler did not answer"
}
[[ -z "$KEYFOX" ]] || desktop_while_server_hangs
say "passed"
