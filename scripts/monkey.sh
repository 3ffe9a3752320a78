#!/usr/bin/env bash
# Runs the monkey on the sanitizer build's keyfox-sim for longer than the test suite does:
#
#   scripts/monkey.sh SEEDS MINUTES
#
# runs seeds 1 to SEEDS (or the comma-separated seeds given, "3,17,40"), each for MINUTES
# minutes (fractions allowed), and ends with the number of seeds that failed. A failing
# seed writes the commands that replay it into monkey-failure-seed-N.txt in the current
# folder and prints how to replay them.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ $# -ne 2 ]]; then
  echo "usage: $0 SEEDS MINUTES   (SEEDS: a count, or seeds separated by commas)" >&2
  exit 2
fi
source "$repo/scripts/deps.sh"
source "$repo/scripts/sanitizers.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev python3
build_sanitized "$repo" keyfox-sim

if [[ $1 == *,* ]]; then
  IFS=, read -r -a seeds <<<"$1"
else
  seeds=($(seq 1 "$1"))
fi
seconds=$(python3 -c "print(float('$2') * 60)")
failed=0
for seed in "${seeds[@]}"; do
  python3 "$repo/tests/monkey/keyfox_monkey.py" --sim "$repo/build-asan/keyfox-sim" --data "$repo/data" \
    --seed "$seed" --seconds "$seconds" || failed=$((failed + 1))
done
echo "monkey: ${#seeds[@]} seeds, $failed failed"
((failed == 0))
