#!/usr/bin/env bash
# Serves build-web/ over HTTP and prints the address. By default only this machine can open
# it (127.0.0.1); `--lan` binds to this machine's network address so a phone on the same
# network can play. `--port N` picks the port (default 8080).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
host=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) host=$(hostname -I 2>/dev/null | awk '{print $1}'); [ -n "$host" ] || { echo "serve: no network address" >&2; exit 1; } ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "usage: serve.sh [--lan] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
[ -f "$root/build-web/index.html" ] || { echo "serve: build it first: bash scripts/web/build.sh" >&2; exit 1; }
echo "Velorra: http://$host:$port/"
exec python3 "$root/scripts/web/serve.py" "$root/build-web" "$host" "$port"
