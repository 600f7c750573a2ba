#!/usr/bin/env bash
# Builds the libFuzzer programs of fuzz/ with clang (the client with AddressSanitizer + UBSan)
# and runs each over a copy of its corpus for a while; a crash, a hang or a broken promise fails.
#   ORVANTA_FUZZ_SECONDS=n  seconds per target (default 60)
#   ORVANTA_JOBS=n          build jobs (default one per core)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ORVANTA_FUZZ_SECONDS:-60}
jobs=${ORVANTA_JOBS:-$(nproc)}
# The request-body rules link the whole client's widgets; they are replayed over their corpus in
# every test run (fuzz_replay_request_body) but not built with clang here.
targets=(models reply values)

# Release, without debug information, to keep the build small; the sanitizers still name the
# functions in a report.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORVANTA_FUZZ=ON -DORVANTA_BUILD_TESTS=OFF -DORVANTA_BUILD_BENCH=OFF -DORVANTA_BUILD_WIN32=OFF \
  >build-fuzz.configure.log 2>&1 || { cat build-fuzz.configure.log; exit 1; }
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

mkdir -p build-fuzz/artifacts
rc=0
for t in "${targets[@]}"; do
  work=$(mktemp -d)
  cp -r "fuzz/corpus/$t/." "$work/"
  echo "fuzz: $t for $seconds s"
  # Inputs a run finds go to the throw-away copy; a failing one is kept under build-fuzz/artifacts.
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$t-" "$work" 2>&1 | tail -n 40 || rc=1
  rm -rf "$work"
done
exit $rc
