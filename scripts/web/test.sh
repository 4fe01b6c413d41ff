#!/usr/bin/env bash
# The web build's checks: builds it (scripts/web/build.sh), checks that its cut-down fonts keep
# every character of the content (tests/web/font_coverage.py), then under node `velorra check` on
# the shipped content and a seeded headless run of the Game scene whose dump must equal the
# desktop build's (DESKTOP_VELORRA, the first argument), then the browser test in headless
# Chromium (tests/web/browser_test.py). Screenshots and dumps go to build-web/test/.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
desktop="${1:?usage: test.sh DESKTOP_VELORRA}"
bash "$root/scripts/web/build.sh"
source "$root/scripts/web/env.sh"
out="$root/build-web/test"
rm -rf "$out" && mkdir -p "$out"
cd "$root"

echo "web: the cut-down fonts keep every character of the content"
/usr/bin/python3 tests/web/font_coverage.py build-web/fonts content /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf /usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf \
  /usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf

echo "web: velorra check under node"
node build-web/velorra_node.js check --content content

# The same seed and input on both builds: 60 s of play that runs, jumps, fires and lays bombs.
run=(--headless --scene Game --frames 3600 --seed 1 --input tests/web/seeded_run_input.json --content content --quiet)
echo "web: seeded Game run, web build and desktop build"
node build-web/velorra_node.js "${run[@]}" --dump "$out/web-dump.json"
"$desktop" "${run[@]}" --dump "$out/desktop-dump.json"
/usr/bin/python3 - "$out/web-dump.json" "$out/desktop-dump.json" <<'PY'
import json, sys
web, desktop = (json.load(open(p)) for p in sys.argv[1:3])
# Every value must be equal, floats to the last bit: the two builds make the same run.
def first_difference(a, b, path="dump"):
    if type(a) != type(b) or (not isinstance(a, (dict, list)) and a != b):
        return "%s: web %s, desktop %s" % (path, json.dumps(a)[:200], json.dumps(b)[:200])
    if isinstance(a, dict):
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                return "%s.%s only in the %s dump" % (path, k, "desktop" if k in b else "web")
            d = first_difference(a[k], b[k], path + "." + k)
            if d: return d
    elif isinstance(a, list):
        for i, (x, y) in enumerate(zip(a, b)):
            d = first_difference(x, y, "%s[%d]" % (path, i))
            if d: return d
        if len(a) != len(b):
            return "%s: %d entries on the web, %d on the desktop" % (path, len(a), len(b))
    return None
difference = first_difference(web, desktop)
if difference:
    sys.exit("web: the dumps differ: " + difference)
print("web: the dumps agree (frame %d, %d objects)" % (web["frame"], len(web["objects"])))
PY

echo "web: browser test in headless Chromium"
/usr/bin/python3 tests/web/browser_test.py build-web "$out"
