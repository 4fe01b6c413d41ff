#!/usr/bin/env bash
# Balance figures from the autoplay bot: for each player level (0, 5 and 18) it plays the Game
# scene with BALANCE_SEEDS (4) seeds for BALANCE_MINUTES (20) minutes of game time each, in a
# optimised build (build/), and prints a Markdown table: runs, median run length, skulls
# and coins per run, how far into the map sequence runs got. docs/balance.md holds its output.
#
#   scripts/balance.sh
#   BALANCE_SEEDS=2 BALANCE_MINUTES=10 scripts/balance.sh 0 18
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${BALANCE_SEEDS:-4}
minutes=${BALANCE_MINUTES:-20}
levels=("$@")
[ ${#levels[@]} -eq 0 ] && levels=(0 5 18)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${BALANCE_JOBS:-4}" --target velorra >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
for level in "${levels[@]}"; do
  for seed in $(seq 1 "$seeds"); do
    # Each seed starts from a fresh store at that level (the level may rise during the play).
    build/app/velorra --headless --autoplay --quiet --scene Game --seed "$seed" \
      --frames $((minutes * 3600)) --prefs "$work/prefs-$level-$seed" --pref "currentLevel=int:$level" \
      --autoplay-report "$work/report-$level-$seed.json" > "$work/out-$level-$seed.txt" &
    pids+=($!)
    if [ ${#pids[@]} -ge "${BALANCE_JOBS:-4}" ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
  done
done
for p in "${pids[@]}"; do wait "$p"; done
python3 - "$work" "$seeds" "$minutes" "${levels[@]}" <<'PY'
import glob, json, os, re, statistics, sys
work, seeds, minutes, levels = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
print(f"{seeds} seeds x {minutes} min of game time per level; a run ends at game over.\n")
print("| level | runs | median run (s) | skulls per run (median / mean) | coins per run (median / mean) "
      "| sections reached (median / best) | runs reaching section 2 / 4 / finale | level at end |")
print("|---|---|---|---|---|---|---|---|")
for level in levels:
    runs, ends = [], []
    for path in sorted(glob.glob(os.path.join(work, f"report-{level}-*.json"))):
        runs += json.load(open(path))["runs"]
    for path in sorted(glob.glob(os.path.join(work, f"out-{level}-*.txt"))):
        m = re.search(r"currentLevel=(-?\d+)", open(path).read())
        if m: ends.append(int(m.group(1)))
    if not runs:
        print(f"| {level} | 0 | - | - | - | - | - | {ends} |")
        continue
    med = lambda k: statistics.median(r[k] for r in runs)
    mean = lambda k: statistics.mean(r[k] for r in runs)
    share = lambda n: f"{100 * sum(r['sections'] >= n for r in runs) / len(runs):.0f} %"
    print(f"| {level} | {len(runs)} | {med('seconds'):.0f} | {med('skulls'):g} / {mean('skulls'):.1f} "
          f"| {med('coins'):g} / {mean('coins'):.1f} | {med('sections'):g} / {max(r['sections'] for r in runs)} "
          f"| {share(2)} / {share(4)} / {share(7)} | {min(ends) if ends else '-'}..{max(ends) if ends else '-'} |")
PY
