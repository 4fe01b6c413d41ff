#!/usr/bin/env bash
# Builds and runs every test: a normal build, then (with --sanitize or VELORRA_SANITIZE=1) the
# same tests under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
sanitize=${VELORRA_SANITIZE:-0}
[ "${1:-}" = "--sanitize" ] && sanitize=1

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORRA_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure --timeout 600

if [ "$sanitize" = 1 ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELORRA_SANITIZE=ON -DVELORRA_BENCH=OFF
  cmake --build build-asan -j"$jobs"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan -j"$jobs" --output-on-failure --timeout 900
fi
