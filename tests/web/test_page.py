#!/usr/bin/python3
"""The web build's page in headless Chromium, typed at with real key events.

Usage: test_page.py SITE_FOLDER VELLAMOR_HEADLESS

The canvas must show what vellamor-headless shows for the same keys; the working
folder must keep a saved picture across a reload and take files in and give them
back byte for byte; the keys the program takes must not reach the browser.
Every wait is on the page's data-idle mark, never on a clock."""

import json
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import driver  # noqa: E402
import keys as key_scripts  # noqa: E402
import png  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = HEADLESS = None
site = browser = None


def setUpModule():
    global site, browser
    site = cdp.Site(SITE)
    browser = cdp.Browser()


def tearDownModule():
    browser.close()
    site.close()


def source_script(relative):
    with open(os.path.join(SOURCE, relative), encoding="latin-1") as f:
        return key_scripts.strip_notes(f.read())


# Key scripts across the six modes, the menu, the text tool, the region and palette
# tools and the history, each compared pixel for pixel.
SCRIPTS = {
    "mode menu": "",
    "mode 1 dots and a box": "1D{Right*7}D{Down*3}B{Right*40}{Down*20}{Enter}",
    "mode 2 ellipse": "2{Left*20}C{Right*30}{Down*12}{Enter}",
    "mode 3 colours and fill": "3{F1}{Up}{Right}{Up}{Enter}B{Right*30}{Down*20}{Enter}"
                               "{Left*3}{Up*3}F{Enter}",
    "mode 4 region copied and pasted": "4B{Right*20}{Down*10}{Enter}G{Right*25}{Down*12}"
                                      "{Enter}{Right*30}P{Enter}",
    "mode 5 steps and the magnifier": "5++{Left*4}{Up*2}-{Right}{Down}D{Right*3}DZ{Right}",
    "mode 6 icon": source_script("data/icons/icon.keys"),
    "text tool font samples": source_script("docs/font_samples.keys"),
    "the menu": "1D{Esc}",
    "the manual from the menu": "1{Esc}M",
    "palette tools": "6{F4}BF100{Enter}{Esc}D{Right*4}D",
    "history back and forth": "6B{Right*5}{Down*5}{Enter}{Ctrl+Z}{Left*9}D{Ctrl+Y}",
    "shift with enter cuts a region": "1B{Right*20}{Down*10}{Enter}G{Right*25}{Down*12}"
                                      "{Shift+Enter}",
    "key overlay taken away by a key": "1D{F12}{Right}D",
}

WAIT_TITLE = """new Promise(resolve => {
  const wanted = %s;
  if (document.title === wanted) return resolve(document.title);
  const watch = new MutationObserver(() => {
    if (document.title === wanted) { watch.disconnect(); resolve(document.title); }
  });
  watch.observe(document.head, {subtree: true, childList: true, characterData: true});
})"""

WAIT_UPLOADS = """new Promise(resolve => {
  const count = () => Number(document.body.getAttribute('data-uploads') || 0);
  if (count() >= %d) return resolve(count());
  const watch = new MutationObserver(() => {
    if (count() >= %d) { watch.disconnect(); resolve(count()); }
  });
  watch.observe(document.body, {attributes: true, attributeFilter: ['data-uploads']});
})"""


class PageTest(unittest.TestCase):
    def setUp(self):
        self.page = browser.new_page()
        # Every test starts with an empty working folder: the origin's storage cleared.
        self.page.send("Storage.clearDataForOrigin", origin=site.url.rstrip("/"),
                       storageTypes="all")
        self.vellamor = driver.VellamorPage(self.page, site.url + "index.html")
        self.vellamor.open()

    def tearDown(self):
        self.page.close()

    def assertSameScreen(self, script, folder=None):
        shown = self.vellamor.canvas()
        expected = driver.headless_screen(HEADLESS, script, folder)
        self.assertEqual(driver.difference(shown, expected), "", script[:200])

    def test_scripts_draw_as_the_headless_runner_does(self):
        for name, script in SCRIPTS.items():
            with self.subTest(name):
                self.vellamor.open()
                self.vellamor.type(script)
                self.assertSameScreen(script)

    def test_title_and_status_strip_are_the_programs(self):
        script = "6-{Right*3}D"
        self.vellamor.type(script)
        with tempfile.TemporaryDirectory() as work:
            keys = os.path.join(work, "keys")
            with open(keys, "w") as f:
                f.write(script)
            dump = os.path.join(work, "dump.json")
            subprocess.run([HEADLESS, "--dir", work, "--keys", keys, "--dump", dump],
                           check=True, stdout=subprocess.DEVNULL)
            with open(dump, encoding="utf-8") as f:
                expected = json.load(f)
        # The title follows the picture at the program's own pace (a quarter of a
        # second at most): it is awaited, the strip is there with the frame.
        self.assertEqual(self.vellamor.evaluate(WAIT_TITLE % json.dumps(expected["title"])),
                         expected["title"])
        # A first visit's strip ends telling where the keys are.
        strip = self.vellamor.evaluate("document.getElementById('strip').textContent")
        self.assertEqual(strip.removesuffix("  F12: keys"), expected["status"])
        lines = self.vellamor.evaluate(
            "[...document.querySelectorAll('#key-lines li')].map(li => li.textContent)")
        self.assertIn("D  a dot at the cursor", lines)

    def test_a_tone_is_scheduled_for_the_step_key(self):
        self.vellamor.type("6")
        before = self.vellamor.evaluate("Module.vellamorPage.tones.length")
        self.vellamor.type("-")
        tones = self.vellamor.evaluate("Module.vellamorPage.tones")
        self.assertEqual(len(tones), before + 1)
        self.assertEqual(tones[-1]["frequency"], 202)
        self.assertAlmostEqual(tones[-1]["seconds"], 1 / 18.2)

    def test_the_programs_keys_do_not_reach_the_browser(self):
        self.vellamor.type("1")
        self.vellamor.evaluate("""window.seen = [];
          window.addEventListener('keydown', e => seen.push([e.key, e.defaultPrevented]));""")
        self.vellamor.type("{F1}{Esc}{Tab}{Esc}{Up}{Down}{Left}{Right}{F5}{Esc}{Esc}{Ctrl+S}{Esc}")
        seen = self.vellamor.evaluate("seen")
        self.assertTrue(seen)
        self.assertEqual([key for key, prevented in seen if not prevented], [])

    def test_events_without_key_names_still_type(self):
        # Events as a script may send them: only the text, or only the old key code.
        for event in ({"type": "keyDown", "text": "1"}, {"type": "keyUp"},
                      {"type": "char", "text": "D"},
                      {"type": "rawKeyDown", "windowsVirtualKeyCode": 39},
                      {"type": "rawKeyDown", "windowsVirtualKeyCode": 39},
                      {"type": "keyDown", "text": "D"}):
            self.vellamor.press(event)
        self.vellamor.wait_idle()
        self.assertSameScreen("1D{Right*2}D")

    def test_a_saved_picture_is_kept_across_a_reload(self):
        save = "1D{Right*9}D{Down*4}B{Right*12}{Down*6}{Enter}{Esc}BPIC{Enter}{Esc}"
        self.vellamor.type(save)
        names = [f["name"] for f in self.vellamor.evaluate("Module.vellamorPage.files()")]
        self.assertIn("PIC.scn", names)
        saved = bytes(self.vellamor.evaluate(
            "Array.from(Module.vellamorPage.readFile('PIC.scn'))"))
        self.vellamor.reload()
        load = "1{Esc}CPIC{Enter}{Esc}"
        self.vellamor.type(load)
        with tempfile.TemporaryDirectory() as folder:
            driver.headless_screen(HEADLESS, save, folder)
            with open(os.path.join(folder, "PIC.scn"), "rb") as f:
                self.assertEqual(saved, f.read())
            self.assertSameScreen(load, folder)

    def test_closing_the_page_keeps_the_unsaved_picture(self):
        self.vellamor.type("1D{Right*5}D")
        self.page.send("Page.close")
        self.page.close()
        self.page = browser.new_page()
        self.vellamor = driver.VellamorPage(self.page, site.url + "index.html")
        self.vellamor.open()
        names = [f["name"] for f in self.vellamor.evaluate("Module.vellamorPage.files()")]
        self.assertIn("RESCUE.scn", names)
        # The next visit tells of it at the mode menu, and loads it.
        self.assertIn("RESCUE.scn", self.vellamor.evaluate(
            "document.getElementById('strip').textContent"))
        self.vellamor.type("1{Esc}CRESCUE{Enter}{Esc}")
        self.assertSameScreen("1D{Right*5}D")

    def test_a_browser_without_jspi_is_told_so_and_the_program_is_not_fetched(self):
        page = browser.new_page()
        try:
            page.send("Page.addScriptToEvaluateOnNewDocument",
                      source="delete WebAssembly.Suspending; delete WebAssembly.promising;")
            page.navigate(site.url + "index.html")
            message = page.evaluate("document.getElementById('message').textContent")
            self.assertIn("lacks WebAssembly's JavaScript Promise Integration (JSPI)", message)
            fetched = page.evaluate(
                "performance.getEntriesByType('resource').map(e => e.name.split('/').pop())")
            # Not the program nor its data (the head preloads only the script).
            self.assertNotIn("vellamor.wasm", fetched)
            self.assertNotIn("vellamor.data", fetched)
        finally:
            page.close()

    def test_uploads_and_downloads_keep_every_byte(self):
        with tempfile.TemporaryDirectory() as work:
            # A picture of the headless runner's, uploaded, loaded and shown.
            folder = os.path.join(work, "pictures")
            os.makedirs(folder)
            driver.headless_screen(HEADLESS, "3B{Right*30}{Down*20}{Enter}{Esc}BBOX{Enter}{Esc}",
                                   folder)
            picture = os.path.join(folder, "BOX.scn")
            odd = os.path.join(work, "odd.bin")
            with open(odd, "wb") as f:
                f.write(bytes(range(256)) * 40 + b"\x00\xff")
            document = self.page.send("DOM.getDocument")
            node = self.page.send("DOM.querySelector", nodeId=document["root"]["nodeId"],
                                  selector="#upload-input")
            self.page.send("DOM.setFileInputFiles", files=[picture, odd], nodeId=node["nodeId"])
            self.vellamor.evaluate(WAIT_UPLOADS % (1, 1))
            self.vellamor.wait_idle()
            load = "1{Esc}CBOX{Enter}{Esc}"
            self.vellamor.type(load)
            self.assertSameScreen(load, folder)

            downloads = os.path.join(work, "downloads")
            os.makedirs(downloads)
            self.page.send("Browser.setDownloadBehavior", behavior="allow",
                           downloadPath=downloads, eventsEnabled=True)
            for name, original in (("BOX.scn", picture), ("odd.bin", odd)):
                self.vellamor.evaluate(
                    "document.querySelector('#files button[data-name=\"%s\"]').click()" % name)
                self.wait_download()
                with open(os.path.join(downloads, name), "rb") as got, \
                        open(original, "rb") as sent:
                    self.assertEqual(got.read(), sent.read(), name)
            self.vellamor.evaluate("document.getElementById('download-all').click()")
            self.wait_download()
            with zipfile.ZipFile(os.path.join(downloads, "vellamor-pictures.zip")) as archive:
                self.assertIsNone(archive.testzip())
                for name, original in (("BOX.scn", picture), ("odd.bin", odd)):
                    with open(original, "rb") as sent:
                        self.assertEqual(archive.read(name), sent.read(), name)

    def wait_download(self):
        while True:
            event = self.page.wait_event("Browser.downloadProgress")
            if event["params"]["state"] == "completed":
                return
            self.assertNotEqual(event["params"]["state"], "canceled")

    def test_a_screenshot_is_the_canvas_at_the_modes_size(self):
        self.vellamor.type("2D{Right*4}D")
        with tempfile.TemporaryDirectory() as downloads:
            self.page.send("Browser.setDownloadBehavior", behavior="allow",
                           downloadPath=downloads, eventsEnabled=True)
            self.vellamor.evaluate("document.getElementById('screenshot').click()")
            self.wait_download()
            (name,) = [n for n in os.listdir(downloads) if n.endswith(".png")]
            shot = png.read_rgb(os.path.join(downloads, name))
        self.assertEqual(driver.difference(shot, self.vellamor.canvas()), "")


def main():
    global SITE, HEADLESS
    if len(sys.argv) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    SITE, HEADLESS = sys.argv[1:3]
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    failed = len(result.failures) + len(result.errors)
    print("web: %d passed, %d failed" % (result.testsRun - failed, failed))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
