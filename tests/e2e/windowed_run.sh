#!/usr/bin/env bash
# Plays the Game scene in a real window under Xvfb with synthetic key presses: the hero runs
# right, jumps and fires until the run ends, then the stored progress must hold the run.
# Exits 77 (skipped) when Xvfb or xdotool is missing; a velorra that opens no window fails.
set -u
velorra=${1:?usage: windowed_run.sh path/to/velorra}
skip() { echo "SKIP: $*"; exit 77; }
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VELORRA_WORK=$work VELORRA_EXE=$velorra

# Everything that needs the display runs inside one xvfb-run.
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  set -u
  prefs=$VELORRA_WORK/prefs
  SDL_AUDIODRIVER=dummy LD_PRELOAD="${VELORRA_PRELOAD:-}" "$VELORRA_EXE" --scene Game --seed 1 --prefs "$prefs" >"$VELORRA_WORK/log" 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 1 50); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if [ -z "$window" ]; then
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    echo "no window appeared; log:"; tail -n 20 "$VELORRA_WORK/log"
    exit 1
  fi
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  over=0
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
  kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  code=$?
  # Ended by the signal (128 + 15) after flushing, or by itself; anything else is a fault.
  [ "$code" = 143 ] || [ "$code" = 0 ] || { echo "velorra exited with $code; log:"; tail -n 40 "$VELORRA_WORK/log"; exit 1; }
  [ "$over" = 1 ] || { echo "no game over reached; log:"; tail -n 20 "$VELORRA_WORK/log"; exit 1; }
  echo "game over reached and stored:"; cat "$prefs"/*.json
'
exit $?
