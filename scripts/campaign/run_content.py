#!/usr/bin/env python3
"""Content campaign: mutated content folders (content_cases.py) through `velorra check`, and
those the check passes through headless runs of every scene, to find what the check lets through.

    run_content.py --velorra build/app/velorra --cases 800 --jobs 4 [--seed 1] [--out DIR]

Per case: the check's verdict (rejected with errors, passed, crashed, hung) and for a passed
case each run's (clean, errors in the log, crashed, hung). Prints a summary and the passed
cases whose runs logged errors, with their first error line, so gaps can be closed; writes
every result to DIR/results.json.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content_cases  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
TIMELINE = os.path.join(REPO, "docs", "examples", "run.json")
SANITIZER = re.compile(r"AddressSanitizer|runtime error:|LeakSanitizer|Segmentation fault|terminate called")
# A run per scene; the Game run plays the example timeline (moves, jumps, fires) so that
# templates spawned in play are made too.
RUNS = [("Preload", 240, None), ("VLRStartMenu", 120, None), ("Game", 900, TIMELINE)]


def run(cmd, timeout):
    try:
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
        return p.returncode, p.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        return None, (e.stdout or b"").decode("utf-8", "replace")


def verdict(code, out, check):
    if code is None:
        return "hang"
    if code < 0 or code >= 128 or SANITIZER.search(out):
        return "crash"
    if check:
        return "passed" if code == 0 else "rejected"
    m = re.search(r"errors=(\d+)", out)
    if code != 0 or (m and int(m.group(1)) > 0):
        return "errors"
    return "clean"


def first_error(out):
    for line in out.splitlines():
        if line.startswith("error:"):
            return line[:300]
    return out.strip().splitlines()[-1][:300] if out.strip() else ""


def one_case(args, case):
    work = tempfile.mkdtemp(prefix="velorra-case-")
    try:
        folder = os.path.join(work, "content")
        what = content_cases.make_case(args.content, args.seed, case, folder)
        store = os.path.join(work, "store")
        code, out = run([args.velorra, "--prefs", store, "--content", folder, "check"], args.timeout)
        result = {"case": case, "change": what, "check": verdict(code, out, True), "runs": {}}
        if result["check"] == "rejected":
            result["checkError"] = first_error(out)
        if result["check"] != "passed":
            if result["check"] in ("crash", "hang"):
                result["output"] = out[-2000:]
            return result
        for scene, frames, timeline in RUNS:
            cmd = [args.velorra, "--headless", "--quiet", "--scene", scene, "--frames", str(frames), "--seed", "1",
                   "--prefs", store, "--content", folder]
            if timeline:
                cmd += ["--input", timeline]
            code, out = run(cmd, args.timeout)
            v = verdict(code, out, False)
            if v == "errors" and timeline and ("velorra: " + timeline) in out:
                # The content dropped a control the timeline presses: the run is refused before
                # it starts, which says nothing about the content.
                v = "timeline refused"
            result["runs"][scene] = v
            if v != "clean":
                result.setdefault("runErrors", {})[scene] = first_error(out) if v == "errors" else out[-2000:]
        return result
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--velorra", required=True)
    p.add_argument("--content", default=os.path.join(REPO, "content"))
    p.add_argument("--cases", type=int, default=800)
    p.add_argument("--first", type=int, default=0)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--timeout", type=float, default=120)
    p.add_argument("--out", default=os.path.join(tempfile.gettempdir(), "velorra-content-campaign"))
    args = p.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda c: one_case(args, c), range(args.first, args.first + args.cases)))
    with open(os.path.join(args.out, "results.json"), "w") as f:
        json.dump(results, f, indent=1)

    count = lambda pred: sum(1 for r in results if pred(r))
    passed = [r for r in results if r["check"] == "passed"]
    gaps = [r for r in passed if any(v not in ("clean", "timeline refused") for v in r["runs"].values())]
    print("cases %d: check rejected %d, passed %d, crashed %d, hung %d" % (
        len(results), count(lambda r: r["check"] == "rejected"), len(passed),
        count(lambda r: r["check"] == "crash"), count(lambda r: r["check"] == "hang")))
    runs = [v for r in passed for v in r["runs"].values()]
    print("runs of passed cases %d: clean %d, errors %d, crashed %d, hung %d, timeline refused %d" % (
        len(runs), runs.count("clean"), runs.count("errors"), runs.count("crash"), runs.count("hang"),
        runs.count("timeline refused")))
    print("passed the check, then failed at run time: %d of %d" % (len(gaps), len(results)))
    for r in gaps:
        print("  case %d  %s" % (r["case"], r["change"]))
        for scene, line in r.get("runErrors", {}).items():
            print("      %s: %s" % (scene, line.splitlines()[0] if line else ""))
    for r in results:
        if r["check"] in ("crash", "hang"):
            print("  check %s: case %d  %s" % (r["check"], r["case"], r["change"]))
    return 1 if any(r["check"] in ("crash", "hang") for r in results) or any(
        v in ("crash", "hang") for r in passed for v in r["runs"].values()) else 0


if __name__ == "__main__":
    sys.exit(main())
