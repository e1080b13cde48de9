"""The page of the web build driven as a person would: key events typed into the
page, the canvas read once the page says it is idle (data-idle), and the same keys
given to vellamor-headless for the picture it shows."""

import base64
import os
import subprocess
import tempfile

import keys as key_scripts
import png

WAIT_IDLE = """new Promise(resolve => {
  const canvas = document.getElementById('screen');
  const idle = () => canvas && canvas.getAttribute('data-idle') === 'true';
  if (idle()) return resolve(true);
  const watch = new MutationObserver(() => { if (idle()) { watch.disconnect(); resolve(true); } });
  watch.observe(canvas, {attributes: true, attributeFilter: ['data-idle']});
})"""

READ_CANVAS = """(() => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let rgb = '';
  for (let i = 0; i < data.length; i += 4) {
    rgb += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
  }
  return {width: canvas.width, height: canvas.height, rgb: btoa(rgb)};
})()"""

# Keys typed before the page is asked whether it is idle: the page queues keys while
# the program works, and a wait now and then keeps that queue short.
KEYS_BETWEEN_WAITS = 200


class VellamorPage:
    def __init__(self, page, url):
        self.page = page
        self.url = url

    def open(self):
        self.page.navigate(self.url)
        self.wait_idle()

    def reload(self):
        self.page.reload()
        self.wait_idle()

    def wait_idle(self):
        self.page.evaluate(WAIT_IDLE)

    def press(self, event):
        self.page.send("Input.dispatchKeyEvent", **event)

    def type(self, script):
        typed = 0
        for key in key_scripts.parse(script):
            shift = key.modifiers & key_scripts.SHIFT
            if shift:
                self.press({"type": "rawKeyDown", "key": "Shift", "code": "ShiftLeft",
                            "windowsVirtualKeyCode": 16, "modifiers": key_scripts.SHIFT})
            for event in key.events():
                self.press(event)
            typed += 1
            if shift:
                # Shift is let go once the program has taken the key, as a hand would.
                self.wait_idle()
                self.press({"type": "keyUp", "key": "Shift", "code": "ShiftLeft",
                            "windowsVirtualKeyCode": 16, "modifiers": 0})
            elif typed % KEYS_BETWEEN_WAITS == 0:
                self.wait_idle()
        self.wait_idle()

    def canvas(self):
        shown = self.page.evaluate(READ_CANVAS)
        return shown["width"], shown["height"], base64.b64decode(shown["rgb"])

    def evaluate(self, expression):
        return self.page.evaluate(expression)


def headless_screen(runner, script, folder=None):
    """What vellamor-headless shows after the keys: (width, height, rgb)."""
    with tempfile.TemporaryDirectory(prefix="vellamor-web-") as work:
        keys = os.path.join(work, "keys")
        with open(keys, "w", encoding="latin-1") as f:
            f.write(script)
        picture = os.path.join(work, "screen.png")
        folder = folder or os.path.join(work, "dir")
        os.makedirs(folder, exist_ok=True)
        env = dict(os.environ, XDG_STATE_HOME=os.path.join(work, "state"),
                   XDG_CONFIG_HOME=os.path.join(work, "config"))
        subprocess.run([runner, "--dir", folder, "--keys", keys, "--png", picture],
                       check=True, env=env, stdout=subprocess.DEVNULL)
        return png.read_rgb(picture)


def difference(a, b):
    """"" when two screens are the same, else what differs."""
    (aw, ah, argb), (bw, bh, brgb) = a, b
    if (aw, ah) != (bw, bh):
        return "sizes differ: %dx%d and %dx%d" % (aw, ah, bw, bh)
    differing = [i // 3 for i in range(0, len(argb), 3) if argb[i:i + 3] != brgb[i:i + 3]]
    if not differing:
        return ""
    first = differing[0]
    return "%d pixels differ, the first at (%d, %d): %s and %s" % (
        len(differing), first % aw, first // aw, argb[first * 3:first * 3 + 3].hex(),
        brgb[first * 3:first * 3 + 3].hex())
