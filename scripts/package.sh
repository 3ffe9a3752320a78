#!/usr/bin/env bash
# Builds the Debian package build/keyfox_VERSION_ARCH.deb with CPack, its dependencies found
# by dpkg-shlibdeps. Install it with: sudo apt install ./build/keyfox_*.deb
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$repo/scripts/deps.sh"

ensure_packages "${BUILD_PACKAGES[@]}" dpkg-dev file
cmake -S "$repo" -B "$repo/build" -DKEYFOX_TESTS=OFF >/dev/null
cmake --build "$repo/build" -j"$(nproc)"
cd "$repo/build"
cpack -G DEB
