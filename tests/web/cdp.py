"""Drives the web build in headless Chromium over the DevTools protocol, on 127.0.0.1 only:
a static server for build-web/, the browser, one page, and a small PNG reader for
screenshots. Shared by the browser test and the page measurements."""
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    """The server and a headless Chromium with its own profile (removed at close)."""

    def __init__(self, build_dir):
        self.port = free_port()
        self.server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts/web/serve.py"), build_dir,
                                        "127.0.0.1", str(self.port)])
        self.profile = tempfile.mkdtemp(prefix="velorra-chromium-")
        self.chromium = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader", "--no-first-run",
             "--no-default-browser-check", "--remote-debugging-address=127.0.0.1",
             "--remote-debugging-port=0", "--user-data-dir=" + self.profile, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        active = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not (os.path.exists(active) and open(active).read().count("\n") >= 1):
            if time.time() > deadline or self.chromium.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not start")
            time.sleep(0.1)
        self.devtools_port = int(open(active).read().split()[0])
        self.wait_for_server()

    def wait_for_server(self):
        deadline = time.time() + 10
        while True:
            try:
                urllib.request.urlopen(self.url("index.html"), timeout=2).read()
                return
            except OSError:
                if time.time() > deadline:
                    raise
                time.sleep(0.1)

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def page(self):
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.devtools_port))
        page = next(t for t in targets if t["type"] == "page")
        return Page(page["webSocketDebuggerUrl"])

    def close(self):
        for p in (self.chromium, self.server):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One page: protocol calls, script evaluation, touches, keys and screenshots."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.exceptions = []
        self.call("Runtime.enable")
        self.call("Page.enable")

    def _event(self, message):
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            args = message["params"].get("args", [])
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in args)
            self.console.append((message["params"]["type"], text))
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.exceptions.append(details.get("exception", {}).get("description", details.get("text")))

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self._event(message)

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("script failed: %s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=30, what=None):
        deadline = time.time() + timeout
        while True:
            try:
                value = self.eval(expression)
            except RuntimeError as e:
                # While the page navigates its old script context goes away.
                if "navigated" not in str(e) and "context" not in str(e):
                    raise
                value = None
            if value:
                return value
            if time.time() > deadline:
                raise AssertionError("timed out waiting for " + (what or expression))
            time.sleep(0.05)

    def pause(self, seconds):
        """Real time passes while the protocol keeps collecting console output."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.eval("0")
            time.sleep(0.05)

    def state(self):
        """The running game's state (the world dump and the on-screen controls); {} before it runs."""
        return json.loads(self.eval("window.velorraPage && velorraPage.frames > 0 ? "
                                    "UTF8ToString(Module._velorra_state()) : '{}'"))

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: {id: (x, y)} in CSS pixels."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 5, "radiusY": 5, "force": 1}
                               for i, (x, y) in points.items()])

    def tap(self, x, y):
        self.touch("touchStart", {0: (x, y)})
        self.touch("touchEnd", {0: (x, y)})

    def key(self, key, code, vk):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=vk,
                      nativeVirtualKeyCode=vk)

    def screenshot(self, path):
        """Saves the page as PNG; returns its size and a handle for region checks."""
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
        return Screenshot(self, data)


class Screenshot:
    def __init__(self, page, data):
        self.page, self.data = page, data
        self.width, self.height = page.eval(_LOAD_IMAGE % json.dumps(data))

    def regions(self, boxes):
        """For each box (left, top, right, bottom as fractions of the image): the mean colour
        and the spread (mean absolute difference from it), computed by the browser."""
        return self.page.eval(_REGION_STATS % json.dumps(boxes))


# The screenshot is decoded by the browser itself into a canvas of the page's.
_LOAD_IMAGE = """new Promise(function (done, fail) {
  var image = new Image();
  image.onload = function () {
    var canvas = document.createElement('canvas');
    canvas.width = image.width; canvas.height = image.height;
    var context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    window.__shot = context;
    done([image.width, image.height]);
  };
  image.onerror = fail;
  image.src = 'data:image/png;base64,' + %s;
})"""

_REGION_STATS = """(function (boxes) {
  var context = window.__shot, w = context.canvas.width, h = context.canvas.height;
  return boxes.map(function (b) {
    var x = Math.floor(b[0] * w), y = Math.floor(b[1] * h);
    var rw = Math.max(1, Math.floor((b[2] - b[0]) * w)), rh = Math.max(1, Math.floor((b[3] - b[1]) * h));
    var d = context.getImageData(x, y, rw, rh).data, n = d.length / 4, mean = [0, 0, 0], spread = 0;
    for (var i = 0; i < d.length; i += 4) { mean[0] += d[i]; mean[1] += d[i + 1]; mean[2] += d[i + 2]; }
    mean = mean.map(function (v) { return v / n; });
    for (var i = 0; i < d.length; i += 4)
      spread += (Math.abs(d[i] - mean[0]) + Math.abs(d[i + 1] - mean[1]) + Math.abs(d[i + 2] - mean[2])) / 3;
    return {mean: mean, spread: spread / n};
  });
})(%s)"""
