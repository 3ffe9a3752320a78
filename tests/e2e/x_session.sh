# Shared by the desktop tests (sourced): a virtual X display of their own, the program's
# window on it, and the comparison of that window with keyfox-sim's rendering of the same
# screen. The sourcing script defines say and fail and sets WORK (its scratch folder, or
# open_scratch makes it; the data files for keyfox-sim go in WORK/sim), TOOL (e2e_tool.py), SIM (keyfox-sim)
# and PICTURE_WAIT_S (how long a picture may take to show).

XVFB_PID=""

# open_scratch: makes the scratch folder WORK; when the script ends, the program
# (KEYFOX_PID) and Xvfb are stopped and WORK is removed.
open_scratch() {
  WORK=$(mktemp -d)
  # The programs keep the window's place in the scratch folder, not in the user's own.
  export XDG_CONFIG_HOME="$WORK/config"
  KEYFOX_PID=""
  trap close_scratch EXIT
}
close_scratch() {
  [[ -n "$KEYFOX_PID" ]] && kill "$KEYFOX_PID" 2>/dev/null || true
  stop_xvfb
  rm -rf "$WORK"
}

# has_exited PID: whether the process PID has ended (gone, or a zombie not yet reaped).
has_exited() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1) || true
  [[ -z "$state" || "$state" == Z ]]
}

# stop_and_wait PID: ends the process PID (killed outright when it is still there after
# 5 s) and returns once it has exited. An X server removes its socket as it exits: a
# server started in the meantime that took the same display number would lose its own.
stop_and_wait() {
  local pid=$1
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do
    has_exited "$pid" && break
    sleep 0.05
  done
  has_exited "$pid" || kill -KILL "$pid" 2>/dev/null || true
  while ! has_exited "$pid"; do sleep 0.05; done
  wait "$pid" 2>/dev/null || true
}

# stop_xvfb: stops the Xvfb of start_xvfb, if it runs, and waits until it has exited.
stop_xvfb() {
  [[ -z "$XVFB_PID" ]] && return 0
  stop_and_wait "$XVFB_PID"
  XVFB_PID=""
}

# start_xvfb [WIDTHxHEIGHT]: starts Xvfb (1280x1024 unless given) on a display number that
# the X server itself picks as free (-displayfd), so that two test runs, or another X
# server starting at the same moment, can never end up sharing one display; exports DISPLAY.
start_xvfb() {
  local size=${1:-1280x1024} number=""
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$WORK/xvfb.display" \
    >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    number=$(head -n 1 "$WORK/xvfb.display" 2>/dev/null || true)
    [[ -n "$number" ]] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z "$number" ]]; then
    stop_xvfb
    cat "$WORK/xvfb.log" >&2
    fail "could not start Xvfb"
  fi
  export DISPLAY=":$number"
  say "Xvfb on $DISPLAY"
}

# find_window PID ERRORS: waits for the visible window titled Keyfox of the program PID,
# sets WINDOW and focuses it; fails, showing the file ERRORS, when the program ends first.
find_window() {
  local pid=$1 errors=$2
  WINDOW=""
  for _ in $(seq 100); do
    WINDOW=$(xdotool search --onlyvisible --name '^Keyfox( - no sound)?$' 2>/dev/null | head -1 || true)
    [[ -n "$WINDOW" ]] && break
    kill -0 "$pid" 2>/dev/null || { cat "$errors"; fail "keyfox ended at start-up"; }
    sleep 0.1
  done
  [[ -n "$WINDOW" ]] || fail "no window titled Keyfox appeared"
  xdotool windowfocus --sync "$WINDOW"
}

# Waits until a screenshot of the window matches the headless rendering SIM_PPM, the cell
# under the cursor (ROW COL) left out because it blinks; fails when it still differs after
# PICTURE_WAIT_S seconds, showing the last comparison. Further arguments go to the
# comparison (what else to leave out).
wait_for_picture() {
  local what=$1 sim_ppm=$2 row=$3 col=$4
  shift 4
  local shot="$WORK/shot.ppm" result="no screenshot taken" deadline=$((SECONDS + PICTURE_WAIT_S))
  while :; do
    if import -window "$WINDOW" -depth 8 "ppm:$shot" 2>/dev/null; then
      if result=$(python3 "$TOOL" screen "$shot" "$sim_ppm" --cursor "$row" "$col" "$@" 2>&1); then
        say "$what matches after $((SECONDS + PICTURE_WAIT_S - deadline)) s: ${result%%$'\n'*}"
        return 0
      fi
    fi
    if ((SECONDS >= deadline)); then
      echo "$result"
      fail "$what in the window still differs from the headless rendering after $PICTURE_WAIT_S s"
    fi
    sleep 0.2
  done
}

# render_screen NAME COMMANDS: keyfox-sim ($SIM, run in $WORK/sim) follows COMMANDS (its
# commands, one a line; none for the screen it starts on) and renders the screen it is then
# on as NAME, with its cursor, for wait_for_screen.
render_screen() {
  local answers
  answers=$(cd "$WORK/sim" && { [[ -z $2 ]] || printf '%s\n' "$2"; printf 'image %s\ncursor\nquit\n' "$WORK/$1-sim.ppm"; } | "$SIM")
  grep -E '^[0-9]+ [0-9]+ (visible|hidden)' <<<"$answers" | tail -n 1 >"$WORK/$1-sim.cursor"
  [[ -s "$WORK/$1-sim.cursor" ]] || fail "keyfox-sim did not render $1: $answers"
}

# wait_for_screen WHAT NAME [ARGS...]: waits for the window to show the screen rendered as
# NAME (wait_for_picture, with ARGS).
wait_for_screen() {
  local what=$1 name=$2 row col
  shift 2
  read -r row col _ <"$WORK/$name-sim.cursor"
  wait_for_picture "$what" "$WORK/$name-sim.ppm" "$row" "$col" "$@"
}

# describe_threads PID: what each thread of the process is doing, for a failure's report:
# its name, state, the kernel function it waits in, and its system call with arguments.
describe_threads() {
  local task
  for task in /proc/"$1"/task/*; do
    echo "  thread ${task##*/} $(cat "$task/comm" 2>/dev/null)" \
      "state $(awk '{print $3}' "$task/stat" 2>/dev/null)" \
      "waits in $(cat "$task/wchan" 2>/dev/null)" \
      "system call $(cat "$task/syscall" 2>/dev/null)"
  done
}

# close_program PID ERRORS [SIGNAL]: ends the program PID as closing its window does (SDL
# turns the termination signal into the same quit event; the hang-up of a session ending is
# taken alike); fails, showing the file ERRORS, unless it ends within 3 s with status 0.
close_program() {
  kill -"${3:-TERM}" "$1"
  await_clean_end "$1" "$2" "being closed"
}

# await_clean_end PID ERRORS WHAT: fails unless the program ends within 3 s of WHAT
# (how it was asked to end) with status 0, showing its threads or its errors when not.
await_clean_end() {
  local pid=$1 errors=$2 what=$3 status=0
  for _ in $(seq 30); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    describe_threads "$pid"
    cat "$errors"
    fail "keyfox did not end within 3 s of $what"
  fi
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || { cat "$errors"; fail "keyfox ended with status $status when closed"; }
}

# On the title screen the logo's letters come and go in the capture rectangle, and the
# key's colours (red, magenta, brown) blink with the code: the comparison leaves them out.
LOGO_MOVES=(--ignore-rect 18 48 615 177 --ignore-colour aa0000 --ignore-colour aa00aa --ignore-colour aa5500)
