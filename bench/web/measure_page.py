#!/usr/bin/python3
"""Figures of the web build for docs/web.md: download size (gzip -9 of each file the page
loads), time from the start of navigation to the first frame drawn, frames per second of the
Game scene at 1280x720 in headless Chromium's software renderer, and memory.
Usage: [taskset -c 0,1] measure_page.py BUILD_DIR [SECONDS]"""
import gzip
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/web"))
import cdp  # noqa: E402


def main():
    build = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    files = ["index.html", "page.js", "velorra.js", "velorra.wasm", "velorra.data"]
    sizes = {}
    for name in files:
        raw = open(os.path.join(build, name), "rb").read()
        sizes[name] = {"bytes": len(raw), "gzipped": len(gzip.compress(raw, 9))}
    figures = {"download": sizes,
               "downloadGzippedTotal": sum(s["gzipped"] for s in sizes.values()),
               "coresAllowed": len(os.sched_getaffinity(0))}
    browser = cdp.Browser(build)
    try:
        page = browser.page()
        page.call("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1, mobile=False)
        starts = []
        for _ in range(3):
            page.call("Page.navigate", url=browser.url("index.html?scene=Game"))
            page.wait_for("window.velorraPage && velorraPage.frames > 0 && window.location.href.indexOf('Game') > 0", 60)
            starts.append(page.eval("velorraPage.firstFrameMs"))
            page.eval("document.getElementById('tap').click()")
            page.pause(1.0)
        figures["firstFrameMs"] = starts
        page.pause(2.0)
        frames0 = page.eval("[velorraPage.frames, performance.now()]")
        page.pause(seconds)
        frames1 = page.eval("[velorraPage.frames, performance.now()]")
        figures["fps"] = round((frames1[0] - frames0[0]) * 1000.0 / (frames1[1] - frames0[1]), 1)
        figures["hardwareConcurrency"] = page.eval("navigator.hardwareConcurrency")
        figures["wasmHeapMiB"] = round(page.eval("HEAP8.length") / 1048576.0, 1)
        figures["jsHeapMiB"] = round(page.eval("performance.memory.usedJSHeapSize") / 1048576.0, 1)
        figures["objects"] = len(page.state().get("objects", []))
    finally:
        browser.close()
    print(json.dumps(figures, indent=2))


if __name__ == "__main__":
    main()
