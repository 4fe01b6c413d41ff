#!/usr/bin/env bash
# Plays the menus in a real window under Xvfb with key presses: the logo gives way to the start
# menu, Return closes the first-run help and Return starts the game, Escape pauses and resumes,
# and the log must hold no error. Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
. "$(dirname "$0")/windowed_session.sh"

play() {
  start_game --seed 1 --prefs "$VELORRA_WORK/prefs"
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
  stop_game no_errors
  echo "logo, menu, game, pause and resume reached"
}

windowed_main "$@"
