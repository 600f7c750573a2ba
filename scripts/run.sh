#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application. With no server configured
# (ORVANTA_API_BASE_URL unset) it starts the local stand-in service, which prints its demo
# account, and points the client at it. Without a display it runs under Xvfb, saves a
# screenshot to screenshots/run.png and stops.
#   ORVANTA_BUILD_DIR     build folder (default: build)
#   ORVANTA_DEVSERVER_PORT port of the stand-in service (default: 8765)
#   ORVANTA_RUN_SECONDS   how long the headless run lasts before its screenshot (default: 8)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORVANTA_BUILD_DIR:-build}

bash scripts/install_deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "${ORVANTA_BUILD_JOBS:-$(nproc)}" --target orvanta_erp_desktop orvanta_devserver

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

if [ -z "${ORVANTA_API_BASE_URL:-}" ]; then
  port=${ORVANTA_DEVSERVER_PORT:-8765}
  "$build/tools/devserver/orvanta_devserver" --port "$port" &
  pids+=($!)
  export ORVANTA_API_BASE_URL="http://127.0.0.1:$port/api/v1"
  # Wait until it accepts connections (at most 5 s).
  for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$build/host/orvanta_erp_desktop" "$@"
else
  mkdir -p screenshots
  echo "No display: running under Xvfb for ${ORVANTA_RUN_SECONDS:-8} s and saving screenshots/run.png"
  xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    "$0/host/orvanta_erp_desktop" "$@" & app=$!
    sleep "${ORVANTA_RUN_SECONDS:-8}"
    import -window root screenshots/run.png || true
    kill $app 2>/dev/null || true
    wait $app 2>/dev/null || true
  ' "$build" "$@"
  echo "Saved screenshots/run.png"
fi
