#!/usr/bin/env bash
# Measures the web build (make web): the size of the program's wasm, raw and
# compressed; the first frame after navigation on a cold start (a new browser profile,
# the cache off, the median of RUNS); and the keys a second typed through the page as
# real key events, from the first key to the page's idle mark after the last, beside
# the same keys typed into a page without the program (the DevTools protocol's pace).
#
# Usage: measure_web.sh [site-folder] [runs]   (default: build-web/site, 5)
# Needs Debian's chromium and python3-websocket (scripts/install-deps.sh web).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
site=$(realpath "${1:-$here/build-web/site}")
runs=${2:-5}
[[ -f $site/vellamor.wasm ]] || { echo "measure_web: no vellamor.wasm in $site (make web)" >&2; exit 1; }

raw=$(stat -c %s "$site/vellamor.wasm")
packed=$(gzip -9c "$site/vellamor.wasm" | wc -c)
data=$(stat -c %s "$site/vellamor.data")
printf 'wasm: %d KB (%d KB compressed); preloaded data %d KB; script %d KB\n' \
  $((raw / 1024)) $((packed / 1024)) $((data / 1024)) $(($(stat -c %s "$site/vellamor.js") / 1024))

/usr/bin/python3 - "$here/tests/web" "$site" "$runs" <<'EOF'
import statistics
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import cdp
import driver
import keys

site = cdp.Site(sys.argv[2])
runs = int(sys.argv[3])
try:
    firsts = []
    for _ in range(runs):
        browser = cdp.Browser()
        try:
            page = browser.new_page()
            page.send("Network.enable")
            page.send("Network.setCacheDisabled", cacheDisabled=True)
            vellamor = driver.VellamorPage(page, site.url + "index.html")
            vellamor.open()
            firsts.append(page.evaluate("Module.vellamorPage.firstFrameMs"))
        finally:
            browser.close()
    print("first frame after navigation, cold: median %.0f ms (of %d: %s)" % (
        statistics.median(firsts), runs, ", ".join("%.0f" % f for f in firsts)))

    browser = cdp.Browser()
    try:
        page = browser.new_page()
        # The floor: the same key events into a page without the program.
        page.navigate(site.url + "page.css")
        start = time.monotonic()
        for key in keys.parse("{Right}{Left}" * 250):
            for event in key.events():
                page.send("Input.dispatchKeyEvent", **event)
        print("keys a second into a page without the program (the protocol's own pace): %.0f" % (
            500 / (time.monotonic() - start)))
        vellamor = driver.VellamorPage(page, site.url + "index.html")
        vellamor.open()
        vellamor.type("1")
        for name, script, count in (("cursor keys", "{Right}{Left}" * 1000, 2000),
                                    ("dots", "D{Right}" * 500, 1000)):
            start = time.monotonic()
            vellamor.type(script)
            seconds = time.monotonic() - start
            print("keys a second through the page, %s: %.0f (%d keys in %.2f s)" % (
                name, count / seconds, count, seconds))
    finally:
        browser.close()
finally:
    site.close()
EOF
