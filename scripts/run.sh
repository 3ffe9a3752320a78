#!/usr/bin/env bash
# Builds Keyfox and starts it in the user's Keyfox folder, which keeps its data files,
# settings and scores across rebuilds.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$repo/scripts/deps.sh"

ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S "$repo" -B "$repo/build" -DKEYFOX_TESTS=OFF >/dev/null
cmake --build "$repo/build" --target keyfox -j"$(nproc)"

home="${XDG_DATA_HOME:-$HOME/.local/share}/keyfox"
mkdir -p "$home"
# The data folder holds exactly the program's data files (a unit test keeps it so).
for data in "$repo"/data/*; do
  file="$(basename "$data")"
  [ -e "$home/$file" ] || cp "$data" "$home/$file"
done
cd "$home"
exec "$repo/build/keyfox"
