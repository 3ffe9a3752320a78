#!/usr/bin/env bash
# The Debian package, end to end: builds it with cpack, checks its files, their modes and
# its dependencies, runs lintian on it, installs it (with apt-get as root, which also
# fetches what it depends on; otherwise only unpacked into a scratch folder), runs the
# installed keyfox --version and --report, validates the menu entry, the metainfo and the
# manual page, and starts the installed program once under Xvfb from an empty home
# folder: the data files must appear in the per-user folder and the window must show the
# title screen as keyfox-sim renders it, its window icon and class matching the menu entry,
# and its place remembered in the configuration folder. An unpacked copy in another prefix
# must find its data too.
#
#   tests/package/package_test.sh BUILD_DIR BUILD_DIR/keyfox-sim
#
# The package is removed again at the end, so the test can run again; when a keyfox
# package was already installed, the system is left alone and only the unpacked copy is
# tested. Exit status 0 passed, 77 skipped (with the reason), anything else failed.
set -euo pipefail

PICTURE_WAIT_S=20
APP_ID=io.github.keyfox.Keyfox

if [[ $# -ne 2 ]]; then
  echo "usage: $0 BUILD_DIR KEYFOX_SIM" >&2
  exit 2
fi
BUILD=$(realpath "$1")
SIM=$(realpath "$2")
HERE=$(dirname "$(realpath "$0")")
REPO=$(realpath "$HERE/../..")
TOOL="$REPO/tests/e2e/e2e_tool.py"
# The data folder holds exactly the program's data files (a unit test keeps it so).
mapfile -t DATA_FILES < <(cd "$REPO/data" && ls)

say() { echo "package test: $*"; }
skip() { say "SKIPPED: $*"; exit 77; }
fail() { say "FAILED: $*"; exit 1; }

source "$REPO/scripts/deps.sh"
ensure_packages "${PACKAGE_TEST_PACKAGES[@]}" >/dev/null 2>&1 ||
  skip "needs ${PACKAGE_TEST_PACKAGES[*]} and cannot install them"
[[ -f "$BUILD/CPackConfig.cmake" ]] || fail "$BUILD holds no CPack configuration (configured without the desktop program?)"

WORK=$(mktemp -d)
XVFB_PID=""
KEYFOX_PID=""
INSTALLED_BY_US=""
cleanup() {
  [[ -n "$KEYFOX_PID" ]] && kill "$KEYFOX_PID" 2>/dev/null || true
  [[ -z "${XVFB_PID:-}" ]] || stop_xvfb  # x_session.sh
  if [[ -n "$INSTALLED_BY_US" ]]; then
    dpkg --purge keyfox >/dev/null 2>&1 || say "could not remove the keyfox package again"
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# --- the package ----------------------------------------------------------------------
(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1) ||
  { cat "$WORK/cpack.log"; fail "cpack could not build the package"; }
DEBS=("$WORK"/out/keyfox_*.deb)
[[ ${#DEBS[@]} -eq 1 && -f "${DEBS[0]}" ]] || fail "cpack made no single keyfox_*.deb: ${DEBS[*]}"
DEB=${DEBS[0]}
VERSION=$(dpkg-deb -f "$DEB" Version)
say "built $(basename "$DEB"), $(stat -c %s "$DEB") bytes"

# Every file with its mode and owner; folders 755.
dpkg-deb -c "$DEB" >"$WORK/contents"
awk '$1 !~ /^d/ { sub(/^\.\//, "/", $6); print $1, $2, $6 }' "$WORK/contents" | sort -k3 >"$WORK/files"
EXPECTED_FILES="-rwxr-xr-x root/root /usr/bin/keyfox
-rw-r--r-- root/root /usr/share/applications/$APP_ID.desktop
-rw-r--r-- root/root /usr/share/doc/keyfox/changelog.gz
-rw-r--r-- root/root /usr/share/doc/keyfox/copyright
-rw-r--r-- root/root /usr/share/icons/hicolor/128x128/apps/$APP_ID.png
-rw-r--r-- root/root /usr/share/icons/hicolor/16x16/apps/$APP_ID.png
-rw-r--r-- root/root /usr/share/icons/hicolor/22x22/apps/$APP_ID.png
-rw-r--r-- root/root /usr/share/icons/hicolor/24x24/apps/$APP_ID.png
-rw-r--r-- root/root /usr/share/icons/hicolor/256x256/apps/$APP_ID.png
-rw-r--r-- root/root /usr/share/icons/hicolor/32x32/apps/$APP_ID.png
-rw-r--r-- root/root /usr/share/icons/hicolor/48x48/apps/$APP_ID.png
-rw-r--r-- root/root /usr/share/icons/hicolor/64x64/apps/$APP_ID.png
-rw-r--r-- root/root /usr/share/icons/hicolor/scalable/apps/$APP_ID.svg
-rw-r--r-- root/root /usr/share/keyfox/Keyfox.asp
-rw-r--r-- root/root /usr/share/keyfox/Keyfox.doc
-rw-r--r-- root/root /usr/share/keyfox/Keyfox.hlp
-rw-r--r-- root/root /usr/share/keyfox/Keyfox.tbl
-rw-r--r-- root/root /usr/share/man/man6/keyfox.6.gz
-rw-r--r-- root/root /usr/share/metainfo/$APP_ID.metainfo.xml"
diff <(echo "$EXPECTED_FILES") "$WORK/files" || fail "the package's files differ from the list above (< expected, > found)"
if awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"' "$WORK/contents" | grep .; then fail "folders not 755"; fi
say "the package holds the $(wc -l <"$WORK/files") expected files with the expected modes"

# Dependencies found by dpkg-shlibdeps: the libraries keyfox links, and nothing else.
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
DEPENDED_ON=$(tr ',' '\n' <<<"$DEPENDS" | awk '{print $1}')
for library in libc6 libstdc++6 libsdl2-2.0-0 libpulse0 libcups2; do
  grep -qxF "$library" <<<"$DEPENDED_ON" || fail "Depends lacks $library: $DEPENDS"
done
[[ -z $(dpkg-deb -f "$DEB" Recommends Suggests) ]] || fail "the package recommends or suggests more"
say "Depends: $DEPENDS"

# lintian: no errors; the warnings are listed.
# A build that names no maintainer names the one who built it (user@host): lintian's
# complaints about such an address are expected there, and only there.
MAINTAINER=$(dpkg-deb -f "$DEB" Maintainer)
SUPPRESSED=()
if [[ "$MAINTAINER" == "$(id -un) <$(id -un)@"* ]]; then
  say "the package names its builder as maintainer: $MAINTAINER (a local build)"
  SUPPRESSED=(--suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog,root-in-contact)
fi
lintian --tag-display-limit 0 --display-info "${SUPPRESSED[@]}" "$DEB" >"$WORK/lintian.log" 2>&1 || true
sed 's/^/  /' "$WORK/lintian.log"
if grep -q '^E: ' "$WORK/lintian.log"; then fail "lintian reports errors"; fi
say "lintian: $(grep -c '^E: ' "$WORK/lintian.log" || true) errors, $(grep -c '^W: ' "$WORK/lintian.log" || true) warnings"

# --- installed, or only unpacked ------------------------------------------------------
UNPACKED="$WORK/unpacked"
dpkg-deb -x "$DEB" "$UNPACKED"
PREFIX=""
if [[ $(id -u) -ne 0 ]]; then
  say "not root: testing the unpacked copy in $UNPACKED only"
  PREFIX=$UNPACKED
elif package_installed keyfox; then
  say "a keyfox package is installed already: leaving it alone, testing the unpacked copy only"
  PREFIX=$UNPACKED
else
  INSTALLED_BY_US=yes
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$DEB" >"$WORK/apt.log" 2>&1 ||
    { cat "$WORK/apt.log"; fail "apt-get could not install the package"; }
  say "installed with apt-get"
fi
KEYFOX="$PREFIX/usr/bin/keyfox"

[[ "$("$KEYFOX" --version)" == "keyfox $VERSION" ]] || fail "keyfox --version says '$("$KEYFOX" --version)', the package is $VERSION"
status=0
"$KEYFOX" --no-such-option 2>"$WORK/usage.err" >/dev/null || status=$?
[[ $status -eq 2 && $(wc -l <"$WORK/usage.err") -eq 1 ]] || fail "an unknown option gave status $status and: $(cat "$WORK/usage.err")"
say "installed keyfox --version: $("$KEYFOX" --version)"

# The report needs no display: from an empty home it makes the per-user folder and writes
# the page there, saying that nothing has been recorded yet.
mkdir "$WORK/report-home"
written=$(cd "$WORK/report-home" && env -i PATH=/usr/bin:/bin HOME="$WORK/report-home" "$KEYFOX" --report 2>"$WORK/report.err") ||
  fail "the installed keyfox --report failed: $(cat "$WORK/report.err")"
[[ "$written" == "$WORK/report-home/.local/share/keyfox/keyfox-report.html" ]] || fail "keyfox --report wrote '$written'"
grep -q "No scores have been recorded yet." "$written" || fail "the report of no scores does not say so"
say "installed keyfox --report wrote $written"

desktop-file-validate "$PREFIX/usr/share/applications/$APP_ID.desktop" || fail "the desktop entry is not valid"
# --no-net: the homepage and screenshot addresses are not fetched, so the test needs no network.
appstreamcli validate --no-net --explain "$PREFIX/usr/share/metainfo/$APP_ID.metainfo.xml" >"$WORK/appstream.log" 2>&1 ||
  { cat "$WORK/appstream.log"; fail "the metainfo is not valid"; }
MAN_WARNINGS=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  "$PREFIX/usr/share/man/man6/keyfox.6.gz" 2>&1 >/dev/null)
[[ -z "$MAN_WARNINGS" ]] || fail "the manual page has faults: $MAN_WARNINGS"
say "desktop entry, metainfo and manual page valid"

# The icon at every hicolor size: a square RGBA PNG of that size, opaque in the middle and
# transparent in the corners; and the scalable SVG, a 256x256 drawing.
ICONS="$PREFIX/usr/share/icons/hicolor"
python3 - "$ICONS" "$APP_ID" <<'PYTHON' || fail "the icons are not what the hicolor sizes need"
import struct, sys, zlib
import xml.etree.ElementTree as ElementTree
icons, app_id = sys.argv[1], sys.argv[2]
for size in (16, 22, 24, 32, 48, 64, 128, 256):
    data = open(f"{icons}/{size}x{size}/apps/{app_id}.png", "rb").read()
    width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
    assert (width, height, depth, kind) == (size, size, 8, 6), (size, width, height, depth, kind)
    idat, pos = b"", 8
    while pos < len(data):
        length, name = struct.unpack(">I4s", data[pos:pos + 8])
        if name == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + size * 4
    alpha = lambda x, y: raw[y * stride + 1 + 4 * x + 3]
    assert alpha(0, 0) == 0 and alpha(size - 1, size - 1) == 0, f"{size}: corners not transparent"
    assert alpha(size // 2, size // 2) == 255, f"{size}: middle not opaque"
svg = ElementTree.parse(f"{icons}/scalable/apps/{app_id}.svg").getroot()
assert svg.tag.endswith("svg") and svg.get("viewBox") == "0 0 256 256", svg.attrib
assert len(list(svg)) >= 5, "the SVG draws next to nothing"
PYTHON
say "icons at 16, 22, 24, 32, 48, 64, 128 and 256 pixels and a scalable SVG"
WM_CLASS=$(sed -n 's/^StartupWMClass=//p' "$PREFIX/usr/share/applications/$APP_ID.desktop")
[[ -n "$WM_CLASS" ]] || fail "the desktop entry names no StartupWMClass"

# --- a relocated copy finds its data beside it ----------------------------------------
mkdir -p "$WORK/moved-home" "$WORK/moved-start"
status=0
(cd "$WORK/moved-start" && env -i PATH=/usr/bin:/bin HOME="$WORK/moved-home" "$UNPACKED/usr/bin/keyfox") \
  >/dev/null 2>"$WORK/moved.err" || status=$?
[[ $status -ne 0 ]] && grep -q "no display" "$WORK/moved.err" || fail "the unpacked copy without a display: status $status, $(cat "$WORK/moved.err")"
for file in "${DATA_FILES[@]}"; do
  cmp -s "$UNPACKED/usr/share/keyfox/$file" "$WORK/moved-home/.local/share/keyfox/$file" ||
    fail "the unpacked copy did not copy $file from its own share/keyfox"
done
say "the unpacked copy in $UNPACKED copied its own data files into the per-user folder"

# --- the first start from the menu: an empty home, started in it ----------------------
source "$REPO/tests/e2e/x_session.sh"
start_xvfb
HOME_DIR="$WORK/home"
mkdir "$HOME_DIR"
(
  cd "$HOME_DIR"
  exec env -i PATH=/usr/bin:/bin HOME="$HOME_DIR" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy \
    "$KEYFOX" >"$WORK/keyfox.out" 2>"$WORK/keyfox.err"
) &
KEYFOX_PID=$!
find_window "$KEYFOX_PID" "$WORK/keyfox.err"
OWN="$HOME_DIR/.local/share/keyfox"
for file in "${DATA_FILES[@]}"; do
  cmp -s "$PREFIX/usr/share/keyfox/$file" "$OWN/$file" || fail "$file is not in $OWN as installed"
done
say "the data files are in $OWN: $(cd "$OWN" && echo *)"

mkdir "$WORK/sim"
cp "$PREFIX"/usr/share/keyfox/Keyfox.* "$WORK/sim/"
render_screen title ""
wait_for_screen "the title screen" title "${LOGO_MOVES[@]}"

# The window's class is the menu entry's StartupWMClass, so a dock groups the window with
# its launcher; and the window carries its own icon (_NET_WM_ICON: width, height, pixels).
xprop -id "$WINDOW" WM_CLASS | grep -qF "= \"$WM_CLASS\", \"$WM_CLASS\"" ||
  fail "the window's class is $(xprop -id "$WINDOW" WM_CLASS), the menu entry's StartupWMClass $WM_CLASS"
ICON_SIZE=$(xprop -id "$WINDOW" -notype 32c _NET_WM_ICON | sed -n 's/^_NET_WM_ICON = \([0-9]*\), \([0-9]*\),.*/\1x\2/p')
[[ "$ICON_SIZE" == 64x64 ]] || fail "the window has no 64x64 icon of its own: '$ICON_SIZE'"
say "window class $WM_CLASS as StartupWMClass; window icon $ICON_SIZE"

# Closing the window ends it at once.
close_program "$KEYFOX_PID" "$WORK/keyfox.err"
KEYFOX_PID=""
if ls -A "$HOME_DIR" | grep -qvE '^\.(local|config)$'; then fail "keyfox left files in the home folder: $(ls -A "$HOME_DIR")"; fi
# Where the window was is remembered in the configuration folder, and only there.
grep -qx "width 960" "$HOME_DIR/.config/keyfox/window" || fail "the window's place is not remembered: $(ls -AR "$HOME_DIR/.config" 2>&1)"
[[ $(ls -A "$HOME_DIR/.config/keyfox") == window ]] || fail "more than the window file in .config/keyfox"
say "passed"
