#!/usr/bin/env python3
"""The whole campaign: bad input of every kind a player, a script or a fault can hand the game.

    run_campaign.py --velorra build/app/velorra [--jobs 4] [--seed 1] [--only saves,kills]

Categories (cases each, at least as many as the report this answers had):
  content      966  mutated content folders through the check and, when it passes, runs
  timelines    564  input timelines: names, types, numbers, sizes and shapes that do not fit
  commandlines 224  options and values that do not fit
  controls      26  player controls.json files, broken and not
  saves        540  damaged store files (the store, its last good copy, or both)
  folders       22  save folders that cannot be used
  kills         95  runs killed (SIGKILL, some SIGTERM) at random moments while the store writes

Prints per category: cases, clean (ran or refused with a message), crashes, hangs, data lost.
A crash is a signal, a sanitizer report or an abort; a hang is a run past the time limit; data
lost is a stored value that was on disk whole before and is gone or changed after (the damaged
store cases count only values of a generation that was left whole).
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import run_content  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
SANITIZER = re.compile(r"AddressSanitizer|runtime error:|LeakSanitizer|terminate called|Assertion")
BUTTONS = ["Jump", "Fire1", "Fire22", "Submit", "Cancel"]
AXES = ["H", "V"]
TOUCH = ["Horizontal", "Fire1", "Fire22"]
WEIRD = [None, True, "x", "", [], {}, -1, 0, 1, 1e39, -1e39, 3e38, 1e308, 18446744073709551615, 2 ** 64, 0.5,
         -2147483649, "Jump", "\u00ff"]
STORED = {"skullsCollected": ("int", 40), "Money": ("float", 12.5), "currentLevel": ("int", 3),
          "Language": ("int", 0), "HighScore": ("int", 1234)}


def run(cmd, timeout=60, env=None, cwd=None):
    try:
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout, env=env, cwd=cwd)
        return p.returncode, p.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        return None, (e.stdout or b"").decode("utf-8", "replace") if isinstance(e.stdout, bytes) else ""


def outcome(code, out):
    if code is None:
        return "hang"
    if code < 0 or (code >= 128 and code not in (130, 143)) or SANITIZER.search(out):
        return "crash"
    if code != 0 and not re.search(r"(error|velorra)[:]", out):
        return "silent failure"
    return "clean"


def presets():
    args = []
    for key, (kind, value) in STORED.items():
        args += ["--pref", "%s=%s:%s" % (key, kind, value)]
    return args


def stored_values(folder):
    """The values of the store's files that read whole, newest first, as {key: value}."""
    for name in ("prefs.json", "prefs.last-good.json"):
        try:
            with open(os.path.join(folder, name)) as f:
                doc = json.load(f)
            return {k: v["value"] for k, v in doc["values"].items()}
        except (OSError, ValueError, KeyError, TypeError):
            continue
    return {}


def good_store(velorra, folder):
    """A store written by the game itself holding STORED, with its last good copy."""
    run([velorra, "--headless", "--quiet", "--frames", "2", "--prefs", folder] + presets())


# ---- timelines ----------------------------------------------------------------------------

def timeline_case(rng):
    kind = rng.random()
    if kind < 0.08:
        return rng.choice(["", "{", "[]", "null", '{"events": 3}', '{"events": [1, 2]}', "\x00\xff",
                           '{"events": [' * 5000, '{"events": []}' + "x"])
    # Most timelines fit and play (presses at any moment, extreme axis values, messages with odd
    # arguments); the rest carry one event that does not fit and must be refused naming it.
    faulty = rng.random() < 0.35
    events = []
    for _ in range(rng.randrange(1, 60)):
        e = {"frame": rng.randrange(0, 300)}
        what = rng.choice(["button", "button", "axis", "touchButton", "touchAxis", "key", "send"])
        if what == "button":
            e[what] = rng.choice(BUTTONS)
            e["down"] = rng.choice([True, False])
        elif what == "touchButton":
            e[what] = rng.choice(TOUCH[1:])
            e["down"] = rng.choice([True, False])
        elif what == "axis":
            e[what] = rng.choice(AXES)
            e["value"] = rng.choice([-1, 0, 1, 0.5, 3e38, -3e38, 1e-45, 100])
        elif what == "touchAxis":
            e[what] = "Horizontal"
            e["value"] = rng.choice([-1, 0, 1, 0.5, 3e38, -3e38])
        elif what == "key":
            e["key"] = rng.choice(["space", "a", "left", "return", "escape", "p", "j", "k"])
            e["down"] = rng.choice([True, False])
        else:
            e["send"] = {"tag": rng.choice(["GameController", "Player", "MainCamera", "Nope"]),
                         "message": rng.choice(["ChangeScore", "Restart", "GameOver", "Nope", "ScoreAdd", "Pause"]),
                         rng.choice(["float", "int"]): rng.choice([0, 1, -1, 5, 2147483647, -2147483648, 3e38])}
        events.append(e)
    if faulty:
        e = rng.choice(events)
        fault = rng.randrange(6)
        if fault == 0:
            e["frame"] = rng.choice([2 ** 64, -1, 1.5, "3", None])
        elif fault == 1:
            e[rng.choice(["button", "axis", "touchButton", "key"])] = rng.choice(["Nope", "", 3, None])
        elif fault == 2:
            e["value"] = rng.choice([1e39, -1e39, "x", None, []])
        elif fault == 3:
            e["down"] = rng.choice([1, "yes", None])
        elif fault == 4:
            e.clear()
            e["frame"] = 1
        else:
            e["send"] = rng.choice([3, {"tag": "GameController"}, {"message": ""}, {"tag": 1, "message": 2}])
    text = json.dumps({"events": events})
    if rng.random() < 0.05:
        text = text.replace("NaN", "1e400")
    return text


def run_timeline(args, case, work):
    rng = random.Random("timeline/%d/%d" % (args.seed, case))
    path = os.path.join(work, "timeline.json")
    with open(path, "w") as f:
        f.write(timeline_case(rng))
    code, out = run([args.velorra, "--headless", "--quiet", "--scene", "Game", "--frames", "300", "--prefs",
                     os.path.join(work, "store"), "--input", path])
    return outcome(code, out), False


# ---- command lines ------------------------------------------------------------------------

OPTION_VALUES = {
    "--frames": ["-1", "0", "1e20", "abc", "99999999999999999999", "", "3"],
    "--dt": ["0", "-1", "nan", "inf", "1e-300", "2", "0.016", "x"],
    "--seed": ["-1", "4294967296", "abc", "0", "1"],
    "--size": ["0x0", "99999x1", "x", "16x16", "1280x", "-5x-5", "8192x8192", "1x99999999999"],
    "--scene": ["Nope", "", "Game", "../scenes/Game", "VLRStartMenu"],
    "--prefs": ["/dev/null", "/nonexistent/deeper/x", "/proc/self", "", "{work}/store"],
    "--content": ["/nonexistent", "/dev/null", "/", "{work}"],
    "--input": ["/dev/zero", "/nonexistent", "/", "{repo}/docs/examples/run.json", "/dev/null"],
    "--dump": ["/nonexistent/x.json", "/dev/full", "{work}/dump.json", "/"],
    "--screenshot": ["/nonexistent/x.png", "{work}/x.png", "/dev/full"],
    "--screenshot-every": ["0", "-1", "1", "x"],
    "--pref": ["Money=float:1e39", "x=int:99999999999", "bad", "k=str:1", "Money=float:nan", "=int:1",
               "skullsCollected=int:2147483647"],
}


def commandline_case(rng, work):
    cmd = ["--headless"] if rng.random() < 0.9 else []
    if rng.random() < 0.15:
        cmd.append("check")
    for _ in range(rng.randrange(1, 5)):
        option = rng.choice(sorted(OPTION_VALUES) + ["--quiet", "--fullscreen", "--debug-view", "--nope", "-x"])
        cmd.append(option)
        if option in OPTION_VALUES:
            value = rng.choice(OPTION_VALUES[option]).format(work=work, repo=REPO)
            if rng.random() < 0.5:
                cmd.append(value)
            else:
                cmd[-1] = option + "=" + value
    if "--frames" not in " ".join(cmd):
        cmd += ["--frames", "60"]
    if not any(c.startswith("--prefs") for c in cmd):
        cmd += ["--prefs", os.path.join(work, "store")]
    return cmd


def run_commandline(args, case, work):
    rng = random.Random("commandline/%d/%d" % (args.seed, case))
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    code, out = run([args.velorra] + commandline_case(rng, work), timeout=60, env=env)
    return outcome(code, out), False


# ---- controls.json ------------------------------------------------------------------------

def controls_case(rng, case):
    fixed = [
        None, '{"buttons": {"Jump": ["key:space"]}}', '{"axes": {"H": {"deadZone": 1e400}}}', "", "{", "[]",
        '{"buttons": {"Jump": ["key:nokey"]}}', '{"buttons": {"Nope": ["key:a"]}}', '{"buttons": {"Jump": 3}}',
        '{"axes": {"H": {"negative": ["key:q"], "positive": ["key:e"], "deadZone": 1}}}',
        '{"showTouchControls": "yes"}', '{"showTouchControls": true}', "\xff\xfe", '{"buttons": {}}' * 2,
        '{"touch": {"Fire1": {"button": "Nope"}}}', '{"axes": {"H": {"pad": "nostick"}}}', "FIFO", "DIR", "ZERO",
        "BIG", '{"buttons": {"Jump": ["pad:a", "mouse:left", "pad:lefttrigger"]}}',
        '{"axes": {"V": {"deadZone": -0.5}}}', '{"buttons": {"Jump": ["key:space"]}, "extra": 1}',
        '{"axes": {"H": {"negative": [], "positive": []}}}', '{"buttons": {"Jump": [' + '"key:a",' * 10000 + '"key:b"]}}',
        '{"axes": {"H": {"deadZone": 0.999999}}}']
    return fixed[case % len(fixed)]


def run_controls(args, case, work):
    rng = random.Random("controls/%d/%d" % (args.seed, case))
    store = os.path.join(work, "store")
    os.makedirs(store)
    text = controls_case(rng, case)
    path = os.path.join(store, "controls.json")
    if text == "FIFO":
        os.mkfifo(path)
    elif text == "DIR":
        os.mkdir(path)
    elif text == "ZERO":
        os.symlink("/dev/zero", path)
    elif text == "BIG":
        with open(path, "w") as f:
            f.write(" " * (2 << 20) + "{}")
    elif text is not None:
        with open(path, "w") as f:
            f.write(text)
    code, out = run([args.velorra, "--headless", "--quiet", "--frames", "60", "--prefs", store])
    return outcome(code, out), code not in (0, None) and "controls:" not in out


# ---- damaged saves ------------------------------------------------------------------------

def damage(data, rng):
    kind = rng.choice(["flip", "flip", "flip", "cut", "bytes", "checksum", "type", "value", "empty", "garbage"])
    b = bytearray(data)
    if kind == "flip" and b:
        for _ in range(rng.randrange(1, 4)):
            i = rng.randrange(len(b))
            b[i] ^= 1 << rng.randrange(8)
    elif kind == "cut":
        b = b[: rng.randrange(len(b) or 1)]
    elif kind == "bytes" and b:
        i = rng.randrange(len(b))
        b[i:i + 4] = bytes(rng.randrange(256) for _ in range(4))
    elif kind == "checksum":
        b = bytearray(re.sub(rb'"checksum": "[^"]*"', b'"checksum": "crc32:00000000"', bytes(b)))
    elif kind == "type":
        b = bytearray(bytes(b).replace(b'"int"', b'"float"', 1))
    elif kind == "value":
        b = bytearray(re.sub(rb'"value": [0-9.]+', b'"value": "x"', bytes(b), count=1))
    elif kind == "empty":
        b = bytearray()
    else:
        b = bytearray(bytes(rng.randrange(256) for _ in range(rng.randrange(1, 200))))
    return bytes(b), kind


def run_saves(args, case, work):
    rng = random.Random("saves/%d/%d" % (args.seed, case))
    store = os.path.join(work, "store")
    good_store(args.velorra, store)
    current = os.path.join(store, "prefs.json")
    last = os.path.join(store, "prefs.last-good.json")
    which = rng.choice(["current", "current", "current", "last", "both"])
    whole_before = {}
    for name, path in (("current", current), ("last", last)):
        with open(path, "rb") as f:
            data = f.read()
        if which in (name, "both"):
            special = rng.random()
            os.remove(path)
            if special < 0.03:
                os.mkfifo(path)
            elif special < 0.05:
                os.mkdir(path)
            elif special < 0.07:
                os.symlink("/dev/zero", path)
            else:
                with open(path, "wb") as f:
                    f.write(damage(data, rng)[0])
        else:
            whole_before = stored_values(store) if name == "current" else json.load(open(path))["values"]
            whole_before = {k: (v["value"] if isinstance(v, dict) else v) for k, v in whole_before.items()}
    code, out = run([args.velorra, "--headless", "--quiet", "--frames", "30", "--prefs", store])
    after = stored_values(store)
    lost = any(after.get(k) != v for k, v in whole_before.items() if k in STORED)
    return outcome(code, out), lost


# ---- save-folder faults -------------------------------------------------------------------

def run_folders(args, case, work):
    faults = ["file", "under-file", "dev-null", "proc", "long", "loop", "prefs-dir", "lock-dir", "tmp-dir",
              "last-dir", "lock-fifo", "prefs-fifo", "dev-zero", "sys", "nul-name", "relative", "slash",
              "prefs-socketlike", "readonly-mount", "deep", "second-copy", "dangling"]
    fault = faults[case % len(faults)]
    store = os.path.join(work, "store")
    held = None
    if fault == "file":
        open(store, "w").close()
    elif fault == "under-file":
        open(os.path.join(work, "f"), "w").close()
        store = os.path.join(work, "f", "store")
    elif fault == "dev-null":
        store = "/dev/null"
    elif fault == "proc":
        store = "/proc/velorra-store"
    elif fault == "long":
        store = os.path.join(work, "x" * 300)
    elif fault == "loop":
        os.symlink(os.path.join(work, "loop"), os.path.join(work, "loop"))
        store = os.path.join(work, "loop")
    elif fault in ("prefs-dir", "lock-dir", "tmp-dir", "last-dir"):
        name = {"prefs-dir": "prefs.json", "lock-dir": "prefs.lock", "tmp-dir": "prefs.json.tmp",
                "last-dir": "prefs.last-good.json"}[fault]
        os.makedirs(os.path.join(store, name))
    elif fault in ("lock-fifo", "prefs-fifo"):
        os.makedirs(store)
        os.mkfifo(os.path.join(store, "prefs.lock" if fault == "lock-fifo" else "prefs.json"))
    elif fault == "dev-zero":
        os.makedirs(store)
        os.symlink("/dev/zero", os.path.join(store, "prefs.json"))
    elif fault == "sys":
        store = "/sys/velorra"
    elif fault == "nul-name":
        store = os.path.join(work, "a\nb")
    elif fault == "relative":
        store = "relative-store-%d" % case
    elif fault == "slash":
        store = "/"
    elif fault == "prefs-socketlike":
        os.makedirs(store)
        os.symlink("/nonexistent/target", os.path.join(store, "prefs.json"))
    elif fault == "readonly-mount":
        store = "/proc/self/velorra"
    elif fault == "deep":
        store = os.path.join(work, *(["d"] * 60))
    elif fault == "second-copy":
        os.makedirs(store)
        held = subprocess.Popen([args.velorra, "--headless", "--quiet", "--frames", "100000000", "--prefs", store],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
    elif fault == "dangling":
        os.symlink(os.path.join(work, "nowhere", "store"), store)
    try:
        code, out = run([args.velorra, "--headless", "--quiet", "--frames", "200", "--prefs", store], cwd=work)
    finally:
        if held:
            held.terminate()
            held.wait()
    # A second copy is refused (with a message); anything else starts and plays.
    result = outcome(code, out)
    if result == "clean" and fault != "second-copy" and code != 0:
        result = "did not start"
    return result, False


# ---- kills --------------------------------------------------------------------------------

def run_kills(args, case, work):
    rng = random.Random("kills/%d/%d" % (args.seed, case))
    store = os.path.join(work, "store")
    good_store(args.velorra, store)
    before = stored_values(store)
    sig = signal.SIGTERM if case % 5 == 0 else signal.SIGKILL
    # The score changes every step and the store is written about once a second and at each load.
    p = subprocess.Popen([args.velorra, "--headless", "--quiet", "--frames", "100000000", "--dt", "0.05",
                          "--prefs", store, "--pref", "skullsCollected=int:%d" % (100 + case)],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    time.sleep(rng.uniform(0.05, 2.5))
    p.send_signal(sig)
    try:
        out = p.communicate(timeout=30)[0].decode("utf-8", "replace")
        code = p.returncode
    except subprocess.TimeoutExpired:
        p.kill()
        p.communicate()
        return "hang", False
    result = "clean"
    if sig == signal.SIGTERM and code not in (143, 0):
        result = "crash" if code < 0 or SANITIZER.search(out) else "clean"
    after_code, after_out = run([args.velorra, "--headless", "--quiet", "--frames", "2", "--prefs", store])
    if outcome(after_code, after_out) != "clean" or after_code != 0:
        result = "did not start after"
    after = stored_values(store)
    # Every value stored whole before the kill is still there; the killed run's own preset may
    # or may not have reached the disk, but if it did it is whole.
    lost = any(after.get(k) != v for k, v in before.items() if k != "skullsCollected") or \
        after.get("skullsCollected") not in (before.get("skullsCollected"), 100 + case)
    if "broken" in after_out:
        lost = True
    return result, lost


# ---- the runner ---------------------------------------------------------------------------

CATEGORIES = [("timelines", 564, run_timeline), ("commandlines", 224, run_commandline),
              ("controls", 26, run_controls), ("saves", 540, run_saves), ("folders", 22, run_folders),
              ("kills", 95, run_kills)]


def one(args, fn, case):
    work = tempfile.mkdtemp(prefix="velorra-campaign-")
    try:
        return fn(args, case, work)
    except Exception as e:  # a fault of the campaign itself, kept apart from the game's
        return "campaign error: %s" % e, False
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--velorra", required=True)
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--only", default="")
    p.add_argument("--content-cases", type=int, default=966)
    a = p.parse_args()
    a.velorra = os.path.abspath(a.velorra)
    only = set(filter(None, a.only.split(",")))
    rows = []
    failures = []
    if not only or "content" in only:
        cargs = argparse.Namespace(velorra=a.velorra, content=os.path.join(REPO, "content"), seed=a.seed,
                                   timeout=120)
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            results = list(pool.map(lambda c: run_content.one_case(cargs, c), range(a.content_cases)))
        verdicts = [r["check"] for r in results] + [v for r in results for v in r["runs"].values()]
        crashes, hangs = verdicts.count("crash"), verdicts.count("hang")
        gaps = sum(1 for r in results if any(v == "errors" for v in r["runs"].values()))
        rows.append(("content", len(results), len(results) - sum(
            1 for r in results if r["check"] in ("crash", "hang") or
            any(v in ("crash", "hang") for v in r["runs"].values())), crashes, hangs, 0,
            "check rejected %d, passed %d; passed, then errors in a run: %d" % (
                sum(1 for r in results if r["check"] == "rejected"),
                sum(1 for r in results if r["check"] == "passed"), gaps)))
    for name, count, fn in CATEGORIES:
        if only and name not in only:
            continue
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            results = list(pool.map(lambda c: one(a, fn, c), range(count)))
        verdicts = [r[0] for r in results]
        for i, (v, lost) in enumerate(results):
            if v != "clean" or lost:
                failures.append("%s case %d: %s%s" % (name, i, v, ", data lost" if lost else ""))
        rows.append((name, count, verdicts.count("clean"), verdicts.count("crash"), verdicts.count("hang"),
                     sum(1 for r in results if r[1]), ", ".join(sorted(set(v for v in verdicts if v not in (
                         "clean", "crash", "hang"))))))
    print("| category | cases | clean errors or runs | crashes | hangs | data lost | other |")
    print("|---|---:|---:|---:|---:|---:|---|")
    for r in rows:
        print("| %s | %d | %d | %d | %d | %d | %s |" % r)
    for f in failures:
        print("  " + f)
    return 1 if any(r[3] or r[4] or r[5] for r in rows) else 0


if __name__ == "__main__":
    sys.exit(main())
