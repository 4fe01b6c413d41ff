#!/usr/bin/env bash
# Builds and runs every test under the address and undefined-behaviour sanitizers (one Debug
# build, which is also the quickest to compile). `--fast` builds and tests the optimised
# configuration instead (with the benchmarks), for quick local runs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

if [ "${1:-}" = "--fast" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORRA_BENCH=ON
  cmake --build build -j"$jobs"
  ctest --test-dir build -j"$jobs" --output-on-failure --timeout 600
  exit 0
fi

cmake -S . -B build-check -DCMAKE_BUILD_TYPE=Debug -DVELORRA_SANITIZE=ON -DVELORRA_BENCH=OFF
cmake --build build-check -j"$jobs"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-check -j"$jobs" --output-on-failure --timeout 900
