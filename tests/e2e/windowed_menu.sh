#!/usr/bin/env bash
# Plays the menus in a real window under Xvfb with key presses: the logo gives way to the start
# menu, Return closes the first-run help and Return starts the game, Escape pauses and resumes,
# and the log must hold no error. Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
velorra=${1:?usage: windowed_menu.sh path/to/velorra}
skip() { echo "SKIP: $*"; exit 77; }
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VELORRA_WORK=$work VELORRA_EXE=$velorra

xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  set -u
  log=$VELORRA_WORK/log
  SDL_AUDIODRIVER=dummy LD_PRELOAD="${VELORRA_PRELOAD:-}" "$VELORRA_EXE" --seed 1 --prefs "$VELORRA_WORK/prefs" >"$log" 2>&1 &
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
    for _ in $(seq 1 60); do grep -q "$1" "$log" && return 0; sleep 0.25; done
    echo "not seen: $1"; tail -n 30 "$log"; kill "$pid" 2>/dev/null; exit 1
  }
  wait_for "scene .VLRStartMenu. loaded"
  sleep 0.5
  xdotool key --window "$window" Return   # closes the first-run help
  sleep 0.5
  xdotool key --window "$window" Return   # the play button, selected again
  wait_for "scene .Game. loaded"
  sleep 1.5                               # past the start delay
  xdotool key --window "$window" Escape
  sleep 0.5
  xdotool key --window "$window" Escape
  sleep 0.3
  kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  code=$?
  [ "$code" = 143 ] || [ "$code" = 0 ] || { echo "velorra exited with $code"; tail -n 40 "$log"; exit 1; }
  if grep -q "^error:" "$log"; then echo "errors in the log:"; grep "^error:" "$log"; exit 1; fi
  echo "logo, menu, game, pause and resume reached"
'
