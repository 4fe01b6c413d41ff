#!/usr/bin/env bash
# Builds the game for the browser into build-web/: the libraries first (scripts/web/build-deps.sh,
# skipped when built), then the page's game (velorra.js, .wasm, .data, index.html) and
# velorra_node.js, the same game for node (checks and seeded runs).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bash "$root/scripts/web/build-deps.sh"
source "$root/scripts/web/env.sh"
prefix="$root/build-web/deps/prefix"
jobs=$(nproc 2>/dev/null || echo 2)
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORRA_WERROR=ON -DVELORRA_UNITY=ON \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
cmake --build "$root/build-web" -j"$jobs"
echo "web build: $root/build-web/index.html (serve it with scripts/web/serve.sh)"
