#!/usr/bin/python3
"""The web build in headless Chromium, driven over the DevTools protocol from 127.0.0.1: the
Game scene on a phone held sideways (844x390 CSS pixels at 3 device pixels each, touch) and
on a 1024x768 desktop window. Usage: browser_test.py BUILD_DIR OUT_DIR (screenshots go there).
Exits 1 naming each failed check."""
import json
import os
import sys

import cdp

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)
    return ok


def objects(state, name):
    return [o for o in state.get("objects", []) if o["name"] == name]


def hero(state):
    heroes = [o for o in state.get("objects", []) if o.get("tag") == "Player"]
    return heroes[0] if heroes else None


def shots(state):
    h = hero(state)
    return h["components"]["Animator"]["parameters"].get("Shoot (trigger count)", 0) if h else 0


def game_controller(state):
    found = objects(state, "GameController")
    return found[0]["components"]["VLRGameController"] if found else {}


def stored(state, key):
    return state.get("prefs", {}).get(key, {}).get("value")


# Reference pixels (720 high) to CSS pixels of a 390-pixel-high phone screen.
PHONE_W, PHONE_H = 844, 390
SCALE = PHONE_H / 720.0
REF_W = PHONE_W / SCALE


def at(anchor, centre):
    """A touch control's centre on the phone: anchor (0..1, y from the top) plus the offset."""
    return ((anchor[0] * REF_W + centre[0]) * SCALE, (anchor[1] * 720 + centre[1]) * SCALE)


def touch_controls():
    with open(os.path.join(cdp.ROOT, "content/templates/TouchControls.json")) as f:
        layout = {c["name"]: c["components"][0]["fields"] for c in json.load(f)["children"]}
    return {name: at(fields["anchor"], fields["center"]) for name, fields in layout.items()}


def ui_centre(anchor, pivot, position, size):
    """An interface element's centre on the phone (anchors with y up, as the scene files)."""
    x = anchor[0] * REF_W + position[0] + (0.5 - pivot[0]) * size[0]
    y_up = anchor[1] * 720 + position[1] + (0.5 - pivot[1]) * size[1]
    return (x * SCALE, (720 - y_up) * SCALE)


TIME_STOPPED = "JSON.parse(UTF8ToString(Module._velorra_state())).timeScale == 0"
TIME_RUNS = "JSON.parse(UTF8ToString(Module._velorra_state())).timeScale > 0"


def load(page, url, width, height, scale, mobile):
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
              mobile=mobile)
    page.call("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5)
    page.call("Page.navigate", url=url)
    page.wait_for("window.velorraPage && velorraPage.frames > 5", 60, "the game's first frames")


def phone(browser, out):
    page = browser.page()
    controls = touch_controls()
    # Progress stored before a reload: a preference the first visit sets at its start.
    script = page.call("Page.addScriptToEvaluateOnNewDocument",
                       source="window.velorraArguments = ['--pref', 'Money=int:4321'];")["identifier"]
    load(page, browser.url("index.html?scene=Game"), PHONE_W, PHONE_H, 3, True)
    canvas = page.eval("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
    check(canvas == [2532, 1170], "the canvas fills the phone's screen in device pixels (%s)" % canvas)
    check(page.eval("document.scrollingElement.scrollHeight <= innerHeight && "
                    "getComputedStyle(document.getElementById('canvas')).touchAction == 'none'"),
          "the page does not scroll and the canvas takes every touch")
    state = page.state()
    check(state.get("scene") == "Game", "the Game scene runs (%s)" % state.get("scene"))
    check(not state.get("touchControlsShown"), "no on-screen controls before a touch")
    check(page.eval("getComputedStyle(document.getElementById('tap')).display") == "flex", "'tap to start' shows")

    page.tap(PHONE_W / 2, PHONE_H / 2)
    page.wait_for("getComputedStyle(document.getElementById('tap')).display == 'none'", 5, "the tap to start")
    audio = page.eval("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")
    print("     sound after the tap: %s" % audio)
    check(audio != "none", "the game has opened its sound")

    # A touch on the game shows the controls.
    page.tap(*controls["Joystick"])
    page.pause(0.3)
    check(page.state().get("touchControlsShown"), "a touch shows the on-screen controls")

    # One finger pushes the joystick right, another holds fire.
    before = page.state()
    x0, shots0 = hero(before)["position"][0], shots(before)
    jx, jy = controls["Joystick"]
    fx, fy = controls["FireButton"]
    page.touch("touchStart", {1: (jx, jy)})
    page.touch("touchMove", {1: (jx + 40, jy)})
    page.touch("touchStart", {1: (jx + 40, jy), 2: (fx, fy)})
    most_rockets = 0
    # The joystick lets go once the hero has run a little way: however many frames the machine
    # draws in the meantime, he stays clear of the level's first gap.
    fingers = {1: (jx + 40, jy), 2: (fx, fy)}
    for _ in range(12):
        page.pause(0.1)
        state = page.state()
        most_rockets = max(most_rockets, len(objects(state, "Rocket")))
        if 1 in fingers and hero(state) and hero(state)["position"][0] - x0 > 1.5:
            page.touch("touchEnd", {1: fingers.pop(1)})
    during = page.state()
    # Fingers up before the screenshot: on a slow machine a full-size screenshot takes seconds.
    page.touch("touchEnd", fingers)
    shot = page.screenshot(os.path.join(out, "phone-2532x1170.png"))
    moved = hero(during)["position"][0] - x0
    check(moved > 0.5, "the joystick moves the hero right (%.2f units)" % moved)
    check(shots(during) > shots0, "the fire button fires (%d shots, up to %d rockets seen at once)" %
          (shots(during) - shots0, most_rockets))

    check((shot.width, shot.height) == (2532, 1170), "the phone screenshot is 2532x1170")
    joystick, fire, sky, ground = shot.regions([
        (0.02, 0.55, 0.22, 0.98),  # the joystick, bottom left
        (0.79, 0.76, 0.815, 0.82),  # the fire button's red top left, bottom right
        (0.30, 0.05, 0.60, 0.25),  # open sky
        (0.30, 0.70, 0.70, 0.74),  # the ground
    ])
    check(joystick["spread"] > 8, "the joystick is drawn bottom left (spread %.1f)" % joystick["spread"])
    check(fire["mean"][0] > fire["mean"][1] + 30, "the red fire button is drawn bottom right (%s)" %
          [round(c) for c in fire["mean"]])
    check(sky["mean"][2] > sky["mean"][0] + 40 and sky["spread"] < 20, "sky fills the top of the screen (%s)" %
          [round(c) for c in sky["mean"]])
    check(abs(ground["mean"][2] - sky["mean"][2]) > 40, "the level is drawn below the sky")

    # Pause with the pause button (top right), then resume from the panel.
    page.tap(*ui_centre((1, 1), (1, 1), (-20, -16), (86, 86)))
    page.wait_for(TIME_STOPPED, 5, "the pause")
    paused = page.state()
    check(game_controller(paused).get("isPaused") is True, "the pause button pauses the game")
    hint = next((o for o in objects(paused, "Hint") if o["path"] == "HUD/PauseCanvas/Hint"), None)
    check(hint is not None and hint["components"]["Text"]["text"] == hint["components"]["VLRTextByPlatform"]["mobileText"],
          "a phone's pause hint speaks of tapping")
    page.touch("touchStart", {1: (jx, jy)})
    page.touch("touchMove", {1: (jx + 40, jy)})
    page.pause(0.6)
    still = page.state()
    page.touch("touchEnd", {1: (jx + 40, jy)})
    check(abs(hero(still)["position"][0] - hero(paused)["position"][0]) < 1e-4, "nothing moves while paused")
    page.screenshot(os.path.join(out, "phone-paused.png"))
    page.tap(*ui_centre((0.5, 0.5), (0.5, 0.5), (0, -110), (220, 110)))
    page.wait_for(TIME_RUNS, 5, "the game to go on")
    check(not game_controller(page.state()).get("isPaused"), "the resume button goes on with the game")

    # Stored progress survives a reload.
    check(stored(page.state(), "Money") == 4321, "the first visit holds the stored value")
    page.wait_for("window.Module && Module.velorraStorage && Module.velorraStorage.commits > 0 && "
                  "!Module.velorraStorage.busy()", 10, "the stored preferences to reach the browser's storage")
    page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
    page.eval("window.beforeReload = true")
    page.call("Page.reload", ignoreCache=True)
    page.wait_for("!window.beforeReload && window.velorraPage && velorraPage.frames > 5", 60,
                  "the game after the reload")
    check(stored(page.state(), "Money") == 4321, "a reload keeps the stored progress (Money=%s)" %
          stored(page.state(), "Money"))

    # Held upright, the page asks for the phone to be turned.
    rotate = "getComputedStyle(document.getElementById('rotate')).display"
    check(page.eval(rotate) == "none", "no turn hint while the phone is held sideways")
    page.call("Emulation.setDeviceMetricsOverride", width=PHONE_H, height=PHONE_W, deviceScaleFactor=3, mobile=True)
    page.wait_for(rotate + " == 'flex'", 5, "the hint to turn the phone")
    page.screenshot(os.path.join(out, "phone-upright.png"))
    return page


def desktop(browser, out):
    page = browser.page()
    load(page, browser.url("index.html?scene=Game"), 1024, 768, 1, False)
    page.eval("document.getElementById('tap').click()")
    page.pause(1.0)
    state = page.state()
    check(not state.get("touchControlsShown"), "a desktop without touches shows no on-screen controls")
    shot = page.screenshot(os.path.join(out, "desktop-1024x768.png"))
    check((shot.width, shot.height) == (1024, 768), "the desktop screenshot is 1024x768")
    sky, level, joystick_corner = shot.regions([(0.3, 0.05, 0.6, 0.2), (0.0, 0.75, 1.0, 0.95), (0.02, 0.7, 0.2, 0.98)])
    check(sky["mean"][2] > sky["mean"][0] + 40, "sky at the top (%s)" % [round(c) for c in sky["mean"]])
    check(level["spread"] > 5, "the level is drawn across the bottom (spread %.1f)" % level["spread"])
    h = hero(state)
    check(h is not None and h["active"], "the hero is in the level")
    # Keyboard: Escape pauses and resumes.
    page.key("Escape", "Escape", 27)
    page.wait_for(TIME_STOPPED, 5, "the pause by Escape")
    check(game_controller(page.state()).get("isPaused") is True, "Escape pauses the game")
    page.key("Escape", "Escape", 27)
    page.wait_for(TIME_RUNS, 5, "the game to go on after Escape")
    check(not game_controller(page.state()).get("isPaused"), "Escape again resumes")
    hint = next((o for o in objects(page.state(), "Hint") if o["path"] == "HUD/PauseCanvas/Hint"), None)
    text = hint["components"]["Text"]["text"] if hint else None
    check(text is not None and "Esc" in text, "a desktop's pause hint names Esc (%r)" % text)
    return page


def main():
    build, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    browser = cdp.Browser(build)
    pages = []
    try:
        # The desktop first: a tab once emulating a phone keeps its coarse pointer.
        for run in (desktop, phone):
            try:
                pages.append(run(browser, out))
            except Exception as e:  # a step that could not run fails the test and names itself
                check(False, "%s: %s" % (run.__name__, e))
        for page in pages:
            check(not page.exceptions, "no script errors on the page %s" % page.exceptions[:3])
            errors = [text for kind, text in page.console if kind == "error"]
            check(not errors, "no errors in the console %s" % errors[:3])
    finally:
        browser.close()
    print("browser test: %d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
