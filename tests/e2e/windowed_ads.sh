#!/usr/bin/env bash
# The local advertising service in a real window under Xvfb: the menu's advert button brings the
# full-screen card, whose countdown runs on real time; watched to the end it adds 50 coins, and a
# second one closed early with Escape adds none. With a folder as second argument the frames
# (one every 30) are kept there. Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
velorra=${1:?usage: windowed_ads.sh path/to/velorra [frames-folder]}
skip() { echo "SKIP: $*"; exit 77; }
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VELORRA_WORK=$work VELORRA_EXE=$velorra VELORRA_FRAMES=${2:-}

xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  set -u
  log=$VELORRA_WORK/log
  shots=()
  [ -n "$VELORRA_FRAMES" ] && shots=(--screenshot-every 30 --screenshot "$VELORRA_FRAMES/frame.png")
  SDL_AUDIODRIVER=dummy LD_PRELOAD="${VELORRA_PRELOAD:-}" "$VELORRA_EXE" --seed 1 --prefs "$VELORRA_WORK/prefs" --pref Money=float:0 \
    "${shots[@]}" >"$log" 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 1 50); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  [ -n "$window" ] || { kill "$pid" 2>/dev/null; echo "no window appeared"; tail -n 20 "$log"; exit 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  wait_for() {
    for _ in $(seq 1 80); do [ "$(grep -c "$1" "$log")" -ge "${2:-1}" ] && return 0; sleep 0.25; done
    echo "not seen: $1"; tail -n 30 "$log"; kill "$pid" 2>/dev/null; exit 1
  }
  wait_for "scene .VLRStartMenu. loaded"
  sleep 0.5
  xdotool key --window "$window" Return      # closes the first-run help
  sleep 1.5                                  # the first advert loads
  xdotool mousemove --window "$window" 320 525 click 1
  wait_for "showing .rewardedVideo."
  sleep 3
  grep -q "The ad was successfully shown." "$log" && { echo "paid before the countdown ended"; kill "$pid"; exit 1; }
  wait_for "The ad was successfully shown."
  sleep 1.5                                  # the next one loads
  xdotool mousemove --window "$window" 320 525 click 1
  wait_for "showing .rewardedVideo." 2
  sleep 1
  xdotool key --window "$window" Escape
  wait_for "The ad was skipped before reaching the end."
  sleep 0.5
  kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  code=$?
  [ "$code" = 143 ] || [ "$code" = 0 ] || { echo "velorra exited with $code"; tail -n 40 "$log"; exit 1; }
  if grep -q "^error:" "$log"; then echo "errors in the log:"; grep "^error:" "$log"; exit 1; fi
  grep -q "\"Money\"" "$VELORRA_WORK/prefs/prefs.json" || { echo "no coins stored"; exit 1; }
  python3 -c "import json,sys; v=json.load(open(sys.argv[1]))[\"values\"][\"Money\"][\"value\"]; sys.exit(0 if v == 50 else 1)" \
    "$VELORRA_WORK/prefs/prefs.json" || { echo "Money is not 50:"; cat "$VELORRA_WORK/prefs/prefs.json"; exit 1; }
  echo "a finished advert paid 50 coins, a skipped one nothing"
'
