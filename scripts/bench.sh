#!/usr/bin/env bash
# Builds the benchmarks of bench/ into build/ and runs them one after the other, then prints
# each figure beside its budget (bench/budgets.txt):
#
#   scripts/bench.sh [NAME...]
#
# runs all of them, or the named ones (graphics_bench, pulse_sound_bench, ...). Each
# bench's output is kept in build/bench/NAME.txt. The desktop benches need a display and
# are run under Xvfb where there is none; those that need a real sound output fail where
# they cannot see one, and count as failed. Ends with one line, "bench: N figures within
# budget, M over, K failed", and fails when a figure is over budget or a bench failed.
# pulse_sound_bench alone takes about 25 minutes.
set -uo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$repo/scripts/deps.sh"
build="$repo/build"
out="$build/bench"

all=()
for source in "$repo"/bench/*_bench.cpp "$repo"/bench/*_bench.sh; do
  name=$(basename "$source")
  name=${name%.*}
  # A bench with both a program and a script is run by its script.
  [[ " ${all[*]} " == *" $name "* ]] || all+=("$name")
done
benches=("${@:-${all[@]}}")
for name in "${benches[@]}"; do
  if [[ ! " ${all[*]} " == *" $name "* ]]; then
    echo "bench.sh: no bench $name (there are: ${all[*]})" >&2
    exit 2
  fi
done

ensure_packages "${BUILD_PACKAGES[@]}" xvfb python3
launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=$(compiler_launcher)"
cmake -S "$repo" -B "$build" "$launcher" >/dev/null || exit 1
targets=()
for name in "${benches[@]}"; do
  if [[ -e "$repo/bench/$name.cpp" ]]; then
    targets+=("$name")
  else
    targets+=(keyfox keyfox-sim)  # the script benches run the programs
  fi
done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" || exit 1
mkdir -p "$out"

# with_display COMMAND...: runs the command on the display there is, or on a virtual one of
# its own (tests/e2e/x_session.sh), which has exited again before the next bench starts.
with_display() {
  if [[ -n ${DISPLAY:-} ]] || ! command -v Xvfb >/dev/null; then
    "$@"
    return
  fi
  (
    say() { echo "bench.sh: $*"; }
    fail() { say "$*" >&2; exit 1; }
    source "$repo/tests/e2e/x_session.sh"
    open_scratch
    start_xvfb
    "$@"
  )
}

failed=()
for name in "${benches[@]}"; do
  echo "== $name"
  status=0
  case $name in
    pulse_sound_bench) bash "$repo/bench/$name.sh" "$build/keyfox" "$build/keyfox-sim" ;;
    window_redraw_bench) bash "$repo/bench/$name.sh" "$build/$name" ;;
    screen_ear_bench) bash "$repo/bench/$name.sh" "$build/keyfox" ;;
    logo_blink_bench | send_mode_latency_bench | audio_latency_bench) with_display "$build/$name" ;;
    *) (cd "$out" && "$build/$name") ;;
  esac 2>&1 | tee "$out/$name.txt"
  status=${PIPESTATUS[0]}
  if ((status != 0)); then
    echo "bench.sh: $name failed (status $status)"
    failed+=("$name")
  fi
done

python3 - "$repo/bench/budgets.txt" "$out" "${failed[*]}" "${benches[@]}" <<'PYTHON'
import pathlib, re, sys

budgets_file, out = sys.argv[1], pathlib.Path(sys.argv[2])
failed, benches = sys.argv[3].split(), sys.argv[4:]
rows = []
for line in open(budgets_file):
    if line.strip() and not line.startswith("#"):
        fields = [field.strip() for field in line.rstrip().removesuffix("|").split(" | ")]
        rows.append(fields + [""] * (6 - len(fields)))

within = over = 0
print(f"\n{'bench':<24} {'figure':<52} {'measured':>12} {'budget':>12}")
for bench, figure, pattern, budget, unit, *why in rows:
    if bench not in benches:
        continue
    path = out / f"{bench}.txt"
    text = path.read_text(errors="replace") if path.exists() else ""
    # The PulseAudio bench ends with SDL's driver, for comparison only.
    text = text.split("== through SDL's PulseAudio driver")[0]
    # "|x| ..." compares the figure's size; "|x| -" has no budget but still shows the largest.
    sized = budget.startswith("|x|")
    limit_text = "-" if budget.endswith("-") else f"{budget} {unit}"
    budget = budget.removeprefix("|x|").strip()
    values = [float(v) for v in re.findall(pattern, text)]
    if not values:
        shown = "-"
        verdict = "failed" if bench in failed else "NO FIGURE"
        over += budget != "-" and bench not in failed
    else:
        worst = max(values, key=abs) if sized else max(values)
        shown = f"{worst:g} {unit}"
        if budget == "-":
            verdict = ""
        else:
            limit = float(budget)
            ok = (abs(worst) if sized else worst) <= limit
            verdict = "ok" if ok else "OVER"
            within += ok
            over += not ok
    print(f"{bench:<24} {figure:<52} {shown:>12} {limit_text:>12}  {verdict}")
print(f"\nbench: {within} figures within budget, {over} over, {len(failed)} failed"
      + (f" ({' '.join(failed)})" if failed else ""))
sys.exit(1 if over or failed else 0)
PYTHON
