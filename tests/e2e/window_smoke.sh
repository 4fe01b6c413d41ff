#!/bin/sh
# Starts velorra in a real window on a virtual X server, saves the window's frame 90 and
# checks that it shows the game. Arguments: velorra png_check work-folder
set -eu
velorra=$1
check=$2
work=$3
rm -rf "$work"
mkdir -p "$work/prefs"
xvfb-run -a -s "-screen 0 1280x720x24" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LD_PRELOAD="${VELORRA_PRELOAD:-}" \
  "$velorra" --scene Game --frames 90 --screenshot "$work/window.png" --prefs "$work/prefs" --quiet
"$check" "$work/window.png"
