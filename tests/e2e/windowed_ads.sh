#!/usr/bin/env bash
# The local advertising service in a real window under Xvfb: the menu's advert button brings the
# full-screen card, whose countdown runs on real time; watched to the end it adds 50 coins, and a
# second one closed early with Escape adds none. With a folder as second argument the frames
# (one every 30) are kept there. Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
. "$(dirname "$0")/windowed_session.sh"

play() {
  local frames=${2:-} shots=()
  [ -n "$frames" ] && shots=(--screenshot-every 30 --screenshot "$frames/frame.png")
  start_game --seed 1 --prefs "$VELORRA_WORK/prefs" --pref Money=float:0 "${shots[@]}"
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
  stop_game no_errors
  local store=$VELORRA_WORK/prefs/prefs.json
  grep -q "\"Money\"" "$store" || { echo "no coins stored"; exit 1; }
  python3 -c "import json,sys; v=json.load(open(sys.argv[1]))['values']['Money']['value']; sys.exit(0 if v == 50 else 1)" \
    "$store" || { echo "Money is not 50:"; cat "$store"; exit 1; }
  echo "a finished advert paid 50 coins, a skipped one nothing"
}

windowed_main "$@"
