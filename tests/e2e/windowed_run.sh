#!/usr/bin/env bash
# Plays the Game scene in a real window under Xvfb with synthetic key presses: the hero runs
# right, jumps and fires until the run ends, then the stored progress must hold the run.
# Exits 77 (skipped) when Xvfb or xdotool is missing; a velorra that opens no window fails.
set -u
. "$(dirname "$0")/windowed_session.sh"

play() {
  local prefs=$VELORRA_WORK/prefs
  start_game --scene Game --seed 1 --prefs "$prefs"
  local over=0
  # Fire once, then walk back and forth into the walkers (jumping now and then) until their
  # hits take the hero down and it falls out of the level.
  xdotool key --window "$window" j
  for round in $(seq 1 60); do
    xdotool keydown --window "$window" Right; sleep 1.4; xdotool keyup --window "$window" Right
    [ $((round % 3)) = 0 ] && xdotool key --window "$window" space
    xdotool keydown --window "$window" Left; sleep 0.8; xdotool keyup --window "$window" Left
    if grep -qs "\"skullsCollected\"" "$prefs"/*.json; then over=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
  done
  stop_game
  [ "$over" = 1 ] || { echo "no game over reached; log:"; tail -n 20 "$log"; exit 1; }
  echo "game over reached and stored:"; cat "$prefs"/*.json
}

windowed_main "$@"
