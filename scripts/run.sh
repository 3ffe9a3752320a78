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
for file in Keyfox.doc Keyfox.tbl Keyfox.hlp Keyfox.asp; do
  [ -e "$home/$file" ] || cp "$repo/data/$file" "$home/$file"
done
cd "$home"
exec "$repo/build/keyfox"
