# Sourced by the windowed_*.sh tests: each defines a function `play` and ends with
# `windowed_main "$@"` (its first argument the velorra to run). Outside Xvfb that skips (77)
# without xvfb-run or xdotool, makes a scratch folder $VELORRA_WORK (removed at exit) and runs the
# same script again inside one virtual X server, where `play` is called with the same arguments.

windowed_main() {
  if [ -n "${VELORRA_IN_XVFB:-}" ]; then
    play "$@"
    return
  fi
  [ $# -ge 1 ] || { echo "usage: $0 path/to/velorra [...]"; exit 2; }
  skip() { echo "SKIP: $*"; exit 77; }
  command -v xvfb-run >/dev/null || skip "xvfb-run is not installed"
  command -v xdotool >/dev/null || skip "xdotool is not installed"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  VELORRA_WORK=$work VELORRA_EXE=$1 VELORRA_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" "$@"
}

# Starts velorra with these arguments in the background (no sound device; the preloads of a
# sanitizer build), its stdout and stderr in $log, and waits up to 10 s for its window, which it
# then focuses. Sets pid, window and log; without a window the test fails.
start_game() {
  log=$VELORRA_WORK/log
  SDL_AUDIODRIVER=dummy LD_PRELOAD="${VELORRA_PRELOAD:-}" "$VELORRA_EXE" "$@" >"$log" 2>&1 &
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
    echo "no window appeared; log:"; tail -n 20 "$log"
    exit 1
  fi
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

# Waits up to 20 s until the log holds `count` (default 1) lines matching `pattern`; else the
# test fails.
wait_for() {
  local pattern=$1 count=${2:-1}
  for _ in $(seq 1 80); do [ "$(grep -c "$pattern" "$log")" -ge "$count" ] && return 0; sleep 0.25; done
  echo "not seen: $pattern"; tail -n 30 "$log"; kill "$pid" 2>/dev/null; exit 1
}

# Ends the game with SIGTERM; it must have ended by that signal (128 + 15, after saving) or by
# itself, with `no_errors` also without an error line in its log.
stop_game() {
  kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  local code=$?
  [ "$code" = 143 ] || [ "$code" = 0 ] || { echo "velorra exited with $code; log:"; tail -n 40 "$log"; exit 1; }
  if [ "${1:-}" = no_errors ] && grep -q "^error:" "$log"; then
    echo "errors in the log:"; grep "^error:" "$log"; exit 1
  fi
}
