#!/usr/bin/env bash
# Installs the package in a fresh Debian 12 made by debootstrap from the package registry of
# /etc/apt/sources.list*, then runs `velorra check` and a headless run there. Needs root and a
# few minutes; not part of the test command. Usage (as root):
#   bash scripts/package.sh && bash scripts/chroot-install.sh [chroot-folder] 2>&1 | tee chroot.log
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "chroot-install: run as root" >&2; exit 1; }
deb=$(ls dist/velorra_*.deb | head -1)
root=${1:-/tmp/velorra-chroot}

# The registry this machine already uses (deb822 sources or a classic sources.list line).
mirror=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -v security | head -1)
[ -n "$mirror" ] || mirror=$(grep -hs '^deb ' /etc/apt/sources.list | awk '{print $2}' | head -1)
[ -n "$mirror" ] || { echo "chroot-install: no registry in /etc/apt/sources.list*" >&2; exit 1; }

cleanup() {
  umount "$root/proc" 2>/dev/null || true
  umount "$root/dev" 2>/dev/null || true
}
trap cleanup EXIT

# A fresh system each time; REUSE_CHROOT=1 keeps one made before (quicker, for trying the
# script itself) and only removes the package from it.
if [ "${REUSE_CHROOT:-0}" = 1 ] && [ -x "$root/usr/bin/apt-get" ]; then
  chroot "$root" dpkg --purge velorra >/dev/null 2>&1 || true
else
  cleanup
  # Never remove a tree with the host's /dev or /proc still mounted inside it.
  if mountpoint -q "$root/dev" 2>/dev/null || mountpoint -q "$root/proc" 2>/dev/null; then
    echo "chroot-install: $root still has mounts; unmount them first" >&2
    exit 1
  fi
  rm -rf "$root"
  echo "== debootstrap bookworm from $mirror"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log"; exit 1; }
  tail -1 "$root.debootstrap.log"
fi
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"

cp "$deb" "$root/tmp/"
echo "== apt-get install ./$(basename "$deb")"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get update
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "./tmp/$(basename "$deb")"

echo "== installed files"
chroot "$root" dpkg -L velorra | grep -E 'bin/velorra$|\.desktop$|metainfo|icons|project.json$|fonts/'
echo "== the desktop entry's command"
exec_line=$(grep '^Exec=' "$root/usr/share/applications/org.velorra.game.desktop")
echo "$exec_line"
command=${exec_line#Exec=}
chroot "$root" sh -c "command -v ${command%% *}"

echo "== velorra check"
chroot "$root" velorra check
echo "== headless run from the installed layout"
chroot "$root" velorra --headless --scene Game --frames 600 --seed 1 --screenshot /tmp/chroot-game.png
cp "$root/tmp/chroot-game.png" dist/chroot-game.png
echo "== without a display, the window is refused with a clear message"
chroot "$root" env -u DISPLAY -u WAYLAND_DISPLAY velorra --frames 1 || echo "exit status $?"
echo "chroot-install: done"
