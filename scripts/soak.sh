#!/usr/bin/env bash
# The autoplay soak: the bot plays the game headless from the first scene for SOAK_MINUTES (60)
# minutes of game time in the optimised build (build/), then prints the live objects, resident
# memory and mean frame time of the first and last minute, and how many runs ended. It fails
# when objects or memory grew or the frame time rose by more than half.
#
#   scripts/soak.sh                    an hour of game time (a few minutes of real time)
#   SOAK_MINUTES=5 SOAK_SEED=2 scripts/soak.sh
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${SOAK_MINUTES:-60}
seed=${SOAK_SEED:-1}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${SOAK_JOBS:-4}" --target velorra >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=$((minutes * 3600))
build/app/velorra --headless --autoplay --quiet --seed "$seed" --frames "$frames" \
  --prefs "$work/prefs" --autoplay-report "$work/report.json"
python3 - "$work/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
s = r["samples"]
if len(s) < 3:
    sys.exit("soak: too short for samples (at least 3 minutes)")
# The first sample is taken on the first frame, before the scene is busy: compare minute 1.
first, last = s[1], s[-1]
def line(name, x):
    print(f"soak: {name:>8}: minute {x['gameTime'] / 60:5.1f}: {x['objects']:5d} objects, "
          f"{x['residentKiB'] / 1024:7.1f} MiB resident, {x['meanFrameMs']:.3f} ms per frame")
line("start", first)
line("end", last)
print(f"soak: {len(r['runs'])} runs ended; objects at most {max(x['objects'] for x in s[1:])}, "
      f"memory at most {max(x['residentKiB'] for x in s[1:]) / 1024:.1f} MiB")
bad = []
busiest_early = max(x["objects"] for x in s[1:4])
if last["objects"] > busiest_early * 1.25:
    bad.append("objects grew")
if last["residentKiB"] - first["residentKiB"] > 32 * 1024:
    bad.append("memory grew by more than 32 MiB")
if last["meanFrameMs"] > 1.5 * first["meanFrameMs"] + 0.05:
    bad.append("frame time rose")
if bad:
    sys.exit("soak: " + ", ".join(bad))
PY
