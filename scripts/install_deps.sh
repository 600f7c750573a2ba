#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# The one list of dependencies: add new ones here and nowhere else.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake pkg-config ninja-build
  # Qt 6 and friends
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6sql6-sqlite libqt6svg6 qt6-qpa-plugins
  qcoro-qt6-dev qtkeychain-qt6-dev libgl-dev
  # data, documents, printing (xdg-utils opens a receipt PDF when no printer is chosen)
  nlohmann-json3-dev libhpdf-dev libqrencode-dev libcups2-dev libsqlite3-dev libfontconfig-dev xdg-utils
  # icons and fonts
  fonts-material-design-icons-iconfont fonts-dejavu-core
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  # headless display (openbox: the start-up benchmark's window manager), credential store,
  # document and printing checks
  xvfb xauth x11-utils openbox dbus dbus-x11 gnome-keyring libsecret-tools
  poppler-utils zbar-tools imagemagick cups cups-client cups-daemon
  # the stacks of a test program that hangs at exit
  gdb
  # the fuzz targets' libFuzzer build (scripts/fuzz.sh)
  clang libclang-rt-14-dev
  # the Windows host: cross-built with mingw-w64, tested under wine
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "All packages are installed."
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
