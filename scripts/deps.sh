# Shared by run.sh and test.sh: installs the Debian packages a build needs when missing.

# Runs a command as root: directly when we are root, through sudo otherwise.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "keyfox: need root (or sudo) to run: $*" >&2
    return 1
  fi
}

package_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# ensure_packages PKG...: installs those that are not installed yet.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    package_installed "$package" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "keyfox: installing ${missing[*]}" >&2
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The compiler launcher for cmake (-DCMAKE_CXX_COMPILER_LAUNCHER=...): ccache where it is
# installed, so that a second build of the same sources (the core-only one, a fresh build
# folder) reuses the objects; nothing otherwise.
compiler_launcher() {
  command -v ccache || true
}

BUILD_PACKAGES=(g++ cmake make pkg-config libsdl2-dev libpulse-dev libcups2-dev zlib1g-dev)
# What the Debian package's test needs: dpkg-shlibdeps (with file), the validators, and a
# virtual display to start the installed program on.
PACKAGE_TEST_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream man-db xvfb xdotool x11-utils imagemagick
                       python3)

# What the sound tests and benches use: a PulseAudio server and its tools, a virtual X
# server and XTest keys, and Python.
SOUND_TEST_PACKAGES=(pulseaudio pulseaudio-utils xvfb xdotool python3)
# ensure_sound_test_packages LABEL: installs them when missing; when that cannot be done,
# says so under LABEL and ends the script as skipped (exit 77).
ensure_sound_test_packages() {
  ensure_packages "${SOUND_TEST_PACKAGES[@]}" && return 0
  echo "$1: SKIPPED: needs ${SOUND_TEST_PACKAGES[*]} and cannot install them"
  exit 77
}
