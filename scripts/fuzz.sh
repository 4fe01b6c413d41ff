#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang 14 (address and undefined-behaviour
# sanitizers) in build-fuzz/ and runs each for a time box, starting from its corpus in
# fuzz/<harness>/corpus. New inputs go to build-fuzz/runs/<harness>/found, never into the
# repository; a crash or hang fails the script and leaves its input in build-fuzz/runs/<harness>/.
#
#   scripts/fuzz.sh                 every harness, FUZZ_SECONDS (20) each, FUZZ_PARALLEL (2) at once
#   FUZZ_SECONDS=3600 scripts/fuzz.sh scene    one harness for an hour (docs/fuzzing.md)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
parallel=${FUZZ_PARALLEL:-2}
all=(scene template prefs controls input_timeline sound_recipe svg_sprite)
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=("${all[@]}")

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DVELORRA_FUZZ=ON -DVELORRA_TESTS=OFF -DVELORRA_BENCH=OFF -DVELORRA_UNITY=ON >/dev/null
cmake --build build-fuzz -j"$(nproc 2>/dev/null || echo 2)" --target fuzzers

runs=build-fuzz/runs
run_one() {
  local h=$1 dir=$runs/$1
  rm -rf "$dir"
  mkdir -p "$dir/found"
  # One run time-boxed; 10 s for one input counts as a hang, 2 GB as running away with memory.
  # Scene and template files share a dictionary of their keys, component types and fields.
  local dict=()
  case $h in scene | template) dict=(-dict=fuzz/content.dict) ;; esac
  if ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/fuzz/fuzz_$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$dir/" "$dir/found" "fuzz/$h/corpus" >"$dir/log" 2>&1; then
    echo ok >"$dir/result"
  else
    echo failed >"$dir/result"
  fi
}
export -f run_one
export runs seconds
printf '%s\n' "${harnesses[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one {}'

status=0
printf '%-15s %10s %8s %8s %8s  %s\n' harness executions exec/s coverage features result
for h in "${harnesses[@]}"; do
  dir=$runs/$h
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)
  result=$(cat "$dir/result")
  printf '%-15s %10s %8s %8s %8s  %s\n' "$h" "${execs:--}" "${rate:--}" "${cov:--}" "${ft:--}" "$result"
  if [ "$result" != ok ]; then
    status=1
    echo "---- $h: last lines of $dir/log" >&2
    tail -40 "$dir/log" >&2
  fi
done
exit $status
