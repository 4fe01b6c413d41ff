#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the game need.
# Idempotent: does nothing when everything is present. As root it runs apt-get;
# otherwise it prints the exact command to run.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libglm-dev libfribidi-dev libharfbuzz-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev zlib1g-dev libbullet-dev
  xvfb xauth xdotool fonts-dejavu-core fonts-noto-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run as root: apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
