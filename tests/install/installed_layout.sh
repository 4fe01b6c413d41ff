#!/usr/bin/env bash
# Installs the build into a scratch prefix and plays from there: `velorra check` and a headless
# run must find the installed content (not the source tree's) and its fonts; the desktop entry
# and the AppStream metadata must validate where the validators are installed.
# Arguments: build-folder work-folder
set -euo pipefail
build=$1
work=$2
prefix=$work/prefix
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

for f in bin/velorra share/velorra/content/project.json share/velorra/fonts/DejaVuSans.ttf \
  share/velorra/fonts/NotoSansArabic-Regular.ttf share/applications/org.velorra.game.desktop \
  share/icons/hicolor/scalable/apps/org.velorra.game.svg share/metainfo/org.velorra.game.metainfo.xml; do
  [ -f "$prefix/$f" ] || { echo "installed layout: $f is missing" >&2; exit 1; }
done

# From a folder of its own, without the variable that names a content folder.
cd "$work"
unset VELORRA_CONTENT
# Started by name from PATH, as the desktop entry starts it.
PATH="$prefix/bin:$PATH" velorra --prefs "$work/store" check >"$work/check.out" 2>&1 ||
  { cat "$work/check.out" >&2; exit 1; }
grep -qx "velorra check: content folder $prefix/share/velorra/content" "$work/check.out" ||
  { echo "installed layout: check did not use the installed content" >&2; cat "$work/check.out" >&2; exit 1; }
grep -q " 0 problems" "$work/check.out" || { cat "$work/check.out" >&2; exit 1; }

"$prefix/bin/velorra" --headless --scene Game --frames 120 --prefs "$work/store" --screenshot "$work/game.png" \
  >"$work/run.out" 2>&1 || { cat "$work/run.out" >&2; exit 1; }
grep -q "velorra: scene=Game frames=120 .* errors=0" "$work/run.out" || { cat "$work/run.out" >&2; exit 1; }
[ -s "$work/game.png" ] || { echo "installed layout: no frame saved" >&2; exit 1; }

# The desktop entry starts the installed command.
grep -qx "Exec=velorra" "$prefix/share/applications/org.velorra.game.desktop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.velorra.game.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.velorra.game.metainfo.xml" >"$work/appstream.out" 2>&1 ||
    { cat "$work/appstream.out" >&2; exit 1; }
fi
echo "installed layout: $prefix plays"
