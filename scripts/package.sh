#!/usr/bin/env bash
# Builds the Debian package dist/velorra_<version>_<arch>.deb: a release build installed under
# /usr (bin/velorra, share/velorra/{content,fonts}, the desktop entry, icon and AppStream
# metadata), its runtime libraries as dependencies (dpkg-shlibdeps). Needs dpkg-dev
# (scripts/install-deps.sh). scripts/chroot-install.sh installs it in a fresh Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
build=build-package

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVELORRA_TESTS=OFF -DVELORRA_BENCH=OFF -DVELORRA_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"
(cd "$build" && cpack -G DEB >/dev/null)

mkdir -p dist
rm -f dist/velorra_*.deb
deb=$(ls "$build"/velorra_*.deb)
cp "$deb" dist/
deb=dist/$(basename "$deb")

# What went in: the metadata validated as installed, and the dependencies it pulls.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/org.velorra.game.desktop"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/org.velorra.game.metainfo.xml" >/dev/null
echo "package: $deb"
dpkg-deb -f "$deb" Package Version Architecture Depends
