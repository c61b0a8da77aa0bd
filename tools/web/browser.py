"""Headless Chromium, driven over the DevTools protocol, for the web build's tests.

A TBrowser starts its own Chromium (headless, SwiftShader's WebGL, sound without a gesture) with
a profile of its own in a temporary folder, opens one page and talks to it over that page's
DevTools web socket. A TStaticServer serves a build folder on 127.0.0.1 the way a plain static
file server does: no special headers, so the page must work without them.

Everything that waits does so with a bound and says what it waited for when the bound passes.
Run with Debian's Python (/usr/bin/python3), which has python3-websocket.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket

CHROMIUM_FLAGS = [
    "--headless=new",
    "--no-sandbox",
    "--enable-unsafe-swiftshader",
    "--autoplay-policy=no-user-gesture-required",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-extensions",
    # A page in a background tab is throttled; the tests' page is the only one and must run.
    "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
    "--window-size=1024,768",
]


class BrowserError(Exception):
    pass


def WaitFor(condition, timeout, what, interval=0.05):
    """Calls condition until it answers something true, for at most timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise BrowserError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map)
    extensions_map.update({".wasm": "application/wasm", ".js": "text/javascript",
                           ".data": "application/octet-stream"})

    def log_message(self, *args):
        pass


class TStaticServer:
    """Serves a folder at http://127.0.0.1:<port>/ from a thread of this process."""

    def __init__(self, folder, port=0):
        handler = functools.partial(_QuietHandler, directory=os.path.abspath(folder))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def Url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"

    def Close(self):
        self.server.shutdown()
        self.server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *args):
        self.Close()


class TBrowser:
    """One headless Chromium with one page."""

    def __init__(self, chromium=None, timeout=30):
        self.chromium = chromium or os.environ.get("QUORVEX_CHROMIUM") or shutil.which("chromium")
        if not self.chromium:
            raise BrowserError("chromium is not installed (tools/install-deps.sh web installs it)")
        self.profile = tempfile.mkdtemp(prefix="quorvex-chromium-")
        self.console = []
        self.exceptions = []
        # The page's alert, confirm and prompt boxes, as (kind, message), in order; each is
        # answered at once with the next of dialogAnswers (True: OK), or OK when none is left.
        self.dialogs = []
        self.dialogAnswers = []
        self._next_id = 0
        self._events = []
        self.process = subprocess.Popen(
            [self.chromium, *CHROMIUM_FLAGS, f"--user-data-dir={self.profile}",
             "--remote-debugging-port=0", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            port = self._DevToolsPort(timeout)
            page = WaitFor(lambda: self._PageTarget(port), timeout, "Chromium's page target")
            self.socket = websocket.create_connection(page["webSocketDebuggerUrl"],
                                                      timeout=timeout, suppress_origin=True)
            self.Send("Page.enable")
            self.Send("Runtime.enable")
        except BaseException:
            self.Close()
            raise

    def _DevToolsPort(self, timeout):
        # Chromium writes the port it chose into the profile once it listens.
        path = os.path.join(self.profile, "DevToolsActivePort")

        def Ready():
            if self.process.poll() is not None:
                error = self.process.stderr.read().decode(errors="replace")
                raise BrowserError(f"chromium ended at start with {self.process.returncode}: "
                                   f"{error[-2000:]}")
            try:
                with open(path) as f:
                    first = f.readline().strip()
                return int(first) if first else None
            except (OSError, ValueError):
                return None

        return WaitFor(Ready, timeout, "Chromium's DevTools port")

    @staticmethod
    def _PageTarget(port):
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5) as r:
                targets = json.load(r)
        except OSError:
            return None
        return next((t for t in targets if t.get("type") == "page"), None)

    def Close(self):
        if getattr(self, "socket", None) is not None:
            try:
                self.socket.close()
            except OSError:
                pass
            self.socket = None
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        if self.process.stderr:
            self.process.stderr.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *args):
        self.Close()

    # The protocol: one command at a time; the events that come meanwhile are kept.
    def Send(self, method, params=None, timeout=30):
        self._next_id += 1
        ident = self._next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params or {}}))
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise BrowserError(f"no answer to {method} within {timeout} s")
            self.socket.settimeout(left)
            try:
                message = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException:
                raise BrowserError(f"no answer to {method} within {timeout} s") from None
            if message.get("id") == ident:
                if "error" in message:
                    raise BrowserError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._Note(message)

    def _Note(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                         for a in params.get("args", [])))
        elif method == "Page.javascriptDialogOpening":
            self.dialogs.append((params.get("type"), params.get("message")))
            accept = self.dialogAnswers.pop(0) if self.dialogAnswers else True
            # Not waited for: the answer comes among the events, while the page goes on.
            self._next_id += 1
            self.socket.send(json.dumps({"id": self._next_id,
                                         "method": "Page.handleJavaScriptDialog",
                                         "params": {"accept": accept}}))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.exceptions.append(details.get("exception", {}).get("description")
                                   or details.get("text", ""))
        self._events.append(message)

    def Navigate(self, url, timeout=30):
        self._events.clear()
        result = self.Send("Page.navigate", {"url": url}, timeout)
        if result.get("errorText"):
            raise BrowserError(f"loading {url}: {result['errorText']}")
        self.WaitFor("document.readyState === 'complete'", timeout, f"{url} to load")

    def Reload(self, timeout=30):
        self.Send("Page.reload", {"ignoreCache": False}, timeout)
        self.WaitFor("document.readyState === 'complete'", timeout, "the page to reload")

    def Evaluate(self, expression, timeout=30):
        """The value of a JavaScript expression in the page (promises awaited)."""
        result = self.Send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise BrowserError(f"evaluating {expression!r}: {text}")
        return result.get("result", {}).get("value")

    def WaitFor(self, expression, timeout, what=None):
        """Waits until a JavaScript expression is true in the page; answers its value."""
        return WaitFor(lambda: self.Evaluate(expression), timeout, what or expression)

    def ExitCode(self):
        """window.quorvexExitCode: None while the program runs."""
        return self.Evaluate("window.quorvexExitCode")

    def TakeEvents(self):
        """Takes in the events that came since the last command (console lines, dialogs)."""
        self.Evaluate("0")

    def Targets(self):
        """The browser's pages, as their URLs."""
        return [t.get("url") for t in self.Send("Target.getTargets")["targetInfos"]
                if t.get("type") == "page"]

    def Describe(self):
        """The page's console and uncaught errors, for a failure's message."""
        lines = [f"console: {line}" for line in self.console[-40:]]
        lines += [f"exception: {line}" for line in self.exceptions[-10:]]
        return "\n".join(lines)

    # Input, as the browser's own events: the page cannot tell them from a user's.
    def Click(self, x, y, button="left"):
        self.Send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for kind in ("mousePressed", "mouseReleased"):
            self.Send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                   "button": button, "clickCount": 1})

    def MoveMouse(self, x, y):
        self.Send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})

    # DOM key and code names with their Windows virtual key: browsers give keyCode from it.
    _KEYS = {
        "Escape": ("Escape", 27), "Enter": ("Enter", 13), "Space": (" ", 32),
        "ArrowLeft": ("ArrowLeft", 37), "ArrowUp": ("ArrowUp", 38),
        "ArrowRight": ("ArrowRight", 39), "ArrowDown": ("ArrowDown", 40),
        "F1": ("F1", 112), "F11": ("F11", 122),
    }

    def _KeyEvent(self, kind, code):
        if code in self._KEYS:
            key, vk = self._KEYS[code]
        elif code.startswith("Key") and len(code) == 4:
            key, vk = code[3].lower(), ord(code[3])
        elif code.startswith("Digit") and len(code) == 6:
            key, vk = code[5], ord(code[5])
        else:
            raise BrowserError(f"no key named {code}")
        text = key if len(key) == 1 else ""
        event = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": vk,
                 "nativeVirtualKeyCode": vk}
        if kind == "keyDown":
            if text:
                event["text"] = text
            else:
                event["type"] = "rawKeyDown"
        self.Send("Input.dispatchKeyEvent", event)

    def KeyDown(self, code):
        """Presses a key given by its DOM code ("Escape", "KeyA", "Digit1") and holds it."""
        self._KeyEvent("keyDown", code)

    def KeyUp(self, code):
        self._KeyEvent("keyUp", code)

    def PressKey(self, code):
        """Presses and releases a key given by its DOM code."""
        self.KeyDown(code)
        self.KeyUp(code)

    def Wheel(self, x, y, delta_y):
        """One turn of the wheel at (x, y): delta_y in pixels, negative away from the player."""
        self.Send("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y,
                                               "deltaX": 0, "deltaY": delta_y})

    def Screenshot(self, clip=None):
        """The page as the compositor shows it, as a TPicture; clip is (x, y, width, height) in
        CSS pixels."""
        params = {"format": "png", "captureBeyondViewport": False}
        if clip:
            x, y, w, h = clip
            params["clip"] = {"x": x, "y": y, "width": w, "height": h, "scale": 1}
        data = base64.b64decode(self.Send("Page.captureScreenshot", params)["data"])
        return TPicture.FromPng(data)

    def ElementBox(self, selector):
        """(x, y, width, height) of an element in CSS pixels of the viewport."""
        box = self.Evaluate(
            f"(() => {{ const r = document.querySelector({json.dumps(selector)})"
            ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
        return tuple(box)


class TPicture:
    """RGBA pixels of a PNG, rows top first."""

    def __init__(self, width, height, rgba, png=b""):
        self.width = width
        self.height = height
        self.rgba = rgba
        self.png = png

    def Pixel(self, x, y):
        at = (y * self.width + x) * 4
        return tuple(self.rgba[at:at + 4])

    def Save(self, path):
        with open(path, "wb") as f:
            f.write(self.png)

    def Count(self, predicate):
        """How many pixels' (r, g, b, a) the predicate accepts."""
        data = self.rgba
        return sum(1 for i in range(0, len(data), 4) if predicate(tuple(data[i:i + 4])))

    @staticmethod
    def FromPng(data):
        """Reads 8-bit RGB and RGBA PNGs (what Chromium writes) and palette PNGs of 1 to 8 bits
        a pixel (the docs' pictures), not interlaced."""
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise BrowserError("not a PNG")
        at = 8
        idat = b""
        palette = b""
        alphas = b""
        width = height = depth = kind = interlace = None
        while at < len(data):
            length, name = struct.unpack(">I4s", data[at:at + 8])
            body = data[at + 8:at + 8 + length]
            at += 12 + length
            if name == b"IHDR":
                width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            elif name == b"PLTE":
                palette = body
            elif name == b"tRNS":
                alphas = body
            elif name == b"IDAT":
                idat += body
            elif name == b"IEND":
                break
        channels = {2: 3, 6: 4, 3: 1}.get(kind)
        if (channels is None or interlace != 0 or (kind != 3 and depth != 8) or
                (kind == 3 and depth not in (1, 2, 4, 8))):
            raise BrowserError(f"PNG kind {kind} depth {depth} interlace {interlace} not read")
        raw = zlib.decompress(idat)
        bits = channels * depth
        stride = (width * bits + 7) // 8
        step = max(1, bits // 8)
        out = bytearray(width * height * 4)
        previous = bytearray(stride)
        pos = 0
        for y in range(height):
            kind_of_filter = raw[pos]
            row = bytearray(raw[pos + 1:pos + 1 + stride])
            pos += 1 + stride
            _Unfilter(kind_of_filter, row, previous, step)
            line = out[y * width * 4:(y + 1) * width * 4]
            if channels == 4:
                line[:] = row
            elif channels == 3:
                line[0::4] = row[0::3]
                line[1::4] = row[1::3]
                line[2::4] = row[2::3]
                line[3::4] = b"\xff" * width
            else:
                per_byte = 8 // depth
                mask = (1 << depth) - 1
                for x in range(width):
                    index = (row[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & mask
                    line[x * 4:x * 4 + 3] = palette[index * 3:index * 3 + 3]
                    line[x * 4 + 3] = alphas[index] if index < len(alphas) else 255
            out[y * width * 4:(y + 1) * width * 4] = line
            previous = row
        return TPicture(width, height, bytes(out), data)


def _Unfilter(kind, row, previous, bpp):
    n = len(row)
    if kind == 0:
        return
    if kind == 1:
        for i in range(bpp, n):
            row[i] = (row[i] + row[i - bpp]) & 0xFF
    elif kind == 2:
        for i in range(n):
            row[i] = (row[i] + previous[i]) & 0xFF
    elif kind == 3:
        for i in range(n):
            left = row[i - bpp] if i >= bpp else 0
            row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(n):
            a = row[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            row[i] = (row[i] + pred) & 0xFF
    else:
        raise BrowserError(f"PNG filter {kind} unknown")
