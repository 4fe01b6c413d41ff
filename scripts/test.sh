#!/usr/bin/env bash
# Builds and runs every test under the address (with leak detection) and undefined-behaviour
# sanitizers (one Debug build, which is also the quickest to compile), then the web build's
# checks. `--fast` builds and tests the optimised configuration instead (with the benchmarks)
# and skips the web, for quick local runs. Warnings are errors in both.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

if [ "${1:-}" = "--fast" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORRA_BENCH=ON -DVELORRA_WERROR=ON
  cmake --build build -j"$jobs"
  ctest --test-dir build -j"$jobs" --output-on-failure --timeout 600
  exit 0
fi

# The web libraries build from Debian's sources while the desktop build compiles: their configure
# steps run one check at a time, so on a machine of few cores they fill what the compiler leaves.
mkdir -p build-web
bash scripts/web/build-deps.sh >build-web/deps.log 2>&1 &
web_deps=$!

# One unit a batch of sources for the libraries (VELORRA_UNITY): a clean build in about half the time.
cmake -S . -B build-check -DCMAKE_BUILD_TYPE=Debug -DVELORRA_SANITIZE=ON -DVELORRA_BENCH=OFF -DVELORRA_WERROR=ON \
  -DVELORRA_UNITY=ON
cmake --build build-check -j"$jobs"
if ! wait "$web_deps"; then
  tail -n 40 build-web/deps.log >&2
  echo "test.sh: building the web libraries failed (build-web/deps.log)" >&2
  exit 1
fi
# Leaks inside the system's graphics, font and bus libraries are theirs (tests/lsan.supp names
# only those); every leak of ours fails the test that made it.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-check -j"$jobs" --output-on-failure --timeout 900

# Each fuzzing harness for a short time box (FUZZ_SECONDS, 20 by default), two at once: about a
# minute and a half on two cores after its build. docs/fuzzing.md has the longer local run.
bash scripts/fuzz.sh

# --- The web build (skipped by --fast): node checks against this desktop build, browser test ---
bash scripts/web/test.sh "$PWD/build-check/app/velorra"
