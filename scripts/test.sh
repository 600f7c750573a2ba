#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
#   ORVANTA_SANITIZE=1  also builds and runs the tests with AddressSanitizer + UBSan.
#   ORVANTA_WIN32=0     skips the Windows host's cross-build and its tests under wine.
#   ORVANTA_JOBS=n      builds and tests with n jobs instead of one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install_deps.sh
jobs=${ORVANTA_JOBS:-$(nproc)}

build_and_test() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" -j "$jobs"
  # A private D-Bus session with an unlocked credential store, a throw-away HOME for it,
  # and the platform services the tests start themselves (see tests/support). The keyring's
  # login collection is created and unlocked, and the Secret Service answers, before any test
  # starts; the real-keyring tests then run first and must pass, not skip.
  local keyhome
  keyhome=$(mktemp -d)
  HOME="$keyhome" dbus-run-session -- bash -c '
    set -e
    bash "$3/scripts/test_keyring.sh"
    cd "$1"
    keyring_log=$(mktemp)
    ctest --output-on-failure --timeout 300 -R "^KeychainCredentialStoreTest\.(WriteReadOverwriteDelete|KeysAndServicesAreSeparate)$" | tee "$keyring_log"
    if grep -q "Skipped" "$keyring_log" || ! grep -q "Passed" "$keyring_log"; then
      rm -f "$keyring_log"
      echo "test.sh: the real-keyring tests did not run against the Secret Service" >&2
      exit 1
    fi
    rm -f "$keyring_log"
    ctest --output-on-failure -j "$2" --timeout 300
  ' _ "$root/$dir" "$jobs" "$root"
  local rc=$?
  rm -rf "$keyhome"
  return $rc
}

# The Windows host's tests (built into <build>/win32) under wine: a private X display, a
# throw-away wine prefix, and a wineserver started inside that session and ended with it
# (one left running on its own keeps the display session from ending).
run_win32_tests() {
  local dir=$1
  local prefix rc=0
  prefix=$(mktemp -d)
  WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d" \
    timeout 900 xvfb-run -a -s "-screen 0 2560x1600x24" bash -c '
      wineserver -p || exit 1
      started=$(date +%s)
      timeout 300 wineboot -i >/dev/null 2>&1
      rc=$?
      echo "wine prefix made in $(( $(date +%s) - started )) s"
      if [ $rc -eq 0 ]; then
        ctest --test-dir "$1" --output-on-failure -L win32 --timeout 180 || rc=$?
      fi
      wineserver -k || true
      exit $rc
    ' _ "$root/$dir" || rc=$?
  WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true # after a time-out
  rm -rf "$prefix"
  return $rc
}

win32=ON
if [ "${ORVANTA_WIN32:-1}" = "0" ]; then win32=OFF; fi
mkdir -p build
build_and_test build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_BUILD_WIN32=$win32
if [ "$win32" = "ON" ]; then
  run_win32_tests build/win32
fi
if [ "${ORVANTA_SANITIZE:-0}" = "1" ]; then
  mkdir -p build-asan
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    build_and_test build-asan -DCMAKE_BUILD_TYPE=Debug -DORVANTA_SANITIZE=ON -DORVANTA_BUILD_BENCH=OFF
fi
