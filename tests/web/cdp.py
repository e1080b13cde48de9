"""A small client of the Chrome DevTools protocol: headless Chromium on 127.0.0.1,
one page, its commands and events; and the built site served from a folder."""

import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

# No test waits on a clock: this only bounds a command that never answers, so that a
# broken page fails the run instead of hanging it.
COMMAND_LIMIT_S = 120


class ProtocolError(Exception):
    pass


class Site:
    """The site folder served on 127.0.0.1, as python3 -m http.server serves it."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("no chromium on PATH (scripts/install-deps.sh web installs it)")


class Browser:
    """Headless Chromium with a profile of its own, which close() removes."""

    def __init__(self, downloads=None):
        self.profile = tempfile.mkdtemp(prefix="vellamor-chromium-")
        args = [
            find_chromium(), "--headless=new", "--no-sandbox", "--disable-gpu",
            "--no-first-run", "--no-default-browser-check", "--disable-extensions",
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows",
            "--autoplay-policy=no-user-gesture-required",
            "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
            "--user-data-dir=" + self.profile, "about:blank",
        ]
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + COMMAND_LIMIT_S
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None:
                raise RuntimeError("chromium ended at start")
            if time.monotonic() > deadline:
                raise RuntimeError("chromium gave no debugging port")
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.readline())
        self.downloads = downloads

    def new_page(self):
        request = urllib.request.Request(
            "http://127.0.0.1:%d/json/new?about:blank" % self.port, method="PUT")
        with urllib.request.urlopen(request, timeout=COMMAND_LIMIT_S) as answer:
            target = json.load(answer)
        return Page(target["webSocketDebuggerUrl"], self)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, socket_url, browser):
        self.socket = websocket.create_connection(socket_url, timeout=COMMAND_LIMIT_S,
                                                  suppress_origin=True)
        self.browser = browser
        self.next_id = 0
        self.events = []
        self.send("Page.enable")
        self.send("Runtime.enable")

    def send(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise ProtocolError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def wait_event(self, method):
        """The next event of that name, those before it kept."""
        for i, event in enumerate(self.events):
            if event["method"] == method:
                return self.events.pop(i)
        while True:
            message = json.loads(self.socket.recv())
            if message.get("method") == method:
                return message
            if "method" in message:
                self.events.append(message)

    def evaluate(self, expression, await_promise=True):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise ProtocolError("%s: %s" % (expression[:80], result["exceptionDetails"]))
        return result["result"].get("value")

    def navigate(self, url):
        self.events = [e for e in self.events if e["method"] != "Page.loadEventFired"]
        self.send("Page.navigate", url=url)
        self.wait_event("Page.loadEventFired")

    def reload(self):
        self.events = [e for e in self.events if e["method"] != "Page.loadEventFired"]
        self.send("Page.reload", ignoreCache=False)
        self.wait_event("Page.loadEventFired")

    def close(self):
        self.socket.close()
