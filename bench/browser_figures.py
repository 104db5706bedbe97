#!/usr/bin/python3
"""The browser game's performance figures, measured in headless Chromium on this machine.

    bench/browser_figures.py [--night-seconds S] [--loads N] build-web/site

Prints, as docs/performance.md lists them:
- the compressed (gzip -9) download of the code (wasm and JavaScript), and of every file
  the page fetched before its first frame;
- page load to the first frame with every menu picture and text drawn (median of N fresh
  visits from localhost, each in a new browser profile);
- the work of each frame that draws during a night at 1280 x 720, timed in the page with
  performance.now(): 50th and 99th percentile and the longest;
- the JavaScript heap (DevTools protocol) and the wasm memory, largest through the night.
The night is played by tapping the office's controls as a player would, for S seconds of
real time (a whole night on Easy is 342 s); a night lost to an attack starts again.
"""

import argparse
import gzip
import os
import statistics
import sys
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import browser_tests as bt  # noqa: E402

CODE = ("quillmarsh.js", "quillmarsh.wasm", "page.js", "sw.js")
ROLES = {"monitor": 6, "camera": 7, "leftLight": 4, "rightLight": 5, "leftDoor": 2, "rightDoor": 3}


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), compresslevel=9))


def mb(n):
    return f"{n / 1e6:.2f} MB"


def first_frame(chromium, site):
    """One fresh visit: milliseconds to the first frame, and the files fetched before it."""
    server = bt.Server(site)
    browser = bt.Browser(chromium)
    try:
        browser.send("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1, mobile=False)
        browser.open(server.url("index.html"))
        at = browser.wait_for("window.quillmarsh && quillmarsh.frameStats().firstFrameAt > 0 &&"
                              " quillmarsh.frameStats().firstFrameAt", "the first frame")
        names = browser.evaluate(f"performance.getEntriesByType('resource').filter(e => e.responseEnd <= {at})"
                                 ".map(e => new URL(e.name).pathname)")
        return at, ["/index.html"] + names
    finally:
        browser.close()
        server.stop()


def play_night(chromium, site, seconds):
    server = bt.Server(site)
    browser = bt.Browser(chromium)
    try:
        browser.send("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1, mobile=False)
        bt.start_game(browser, server)
        state = bt.start_scene(browser, "Night1")
        office = state["scene"]
        before = browser.evaluate("quillmarsh.frameStats().drawn")
        heap = wasm = 0
        restarts = 0
        started = time.monotonic()
        step = 0
        while time.monotonic() - started < seconds:
            state = bt.inspect(browser)
            if state["scene"] != office:
                # A lost night starts again, as a player would.
                restarts += 1
                state = bt.start_scene(browser, office)
            controls = {o.get("role"): o for o in state["objects"] if o.get("role")}
            # A player's round: a light, the monitor and a camera or two, the monitor shut again.
            plan = [ROLES["leftLight"], ROLES["leftLight"], ROLES["monitor"], ROLES["camera"], ROLES["monitor"],
                    ROLES["rightLight"], ROLES["rightLight"], ROLES["rightDoor"], ROLES["rightDoor"]]
            role = plan[step % len(plan)]
            step += 1
            if role in controls:
                c = controls[role]
                bt.tap(browser, state, c["x"] + c["w"] / 2, c["y"] + c["h"] / 2)
            used = browser.send("Runtime.getHeapUsage")["usedSize"]
            heap = max(heap, used)
            wasm = max(wasm, browser.evaluate("quillmarsh.frameStats().wasmBytes"))
            time.sleep(1.5)
        stats = browser.evaluate("quillmarsh.frameStats()")
        return stats, stats["drawn"] - before, time.monotonic() - started, heap, wasm, restarts
    finally:
        browser.close()
        server.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--chromium", default=os.environ.get("QM_CHROMIUM") or "chromium")
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--night-seconds", type=float, default=400)
    args = parser.parse_args()

    code = sum(gzipped(os.path.join(args.site, name)) for name in CODE)
    print(f"code download (gzip -9 of {', '.join(CODE)}): {mb(code)}")

    times, fetched = [], set()
    for _ in range(args.loads):
        at, names = first_frame(args.chromium, args.site)
        times.append(at)
        fetched.update(names)
    first = sum(gzipped(os.path.join(args.site, urllib.parse.unquote(n).lstrip("/"))) for n in fetched)
    print(f"download before the first menu frame ({len(fetched)} files, gzip -9): {mb(first)}")
    print(f"page load to the first menu frame: median {statistics.median(times):.0f} ms "
          f"of {args.loads} (each: {', '.join(f'{t:.0f}' for t in times)})")

    stats, drawn, played, heap, wasm, restarts = play_night(args.chromium, args.site, args.night_seconds)
    print(f"night at 1280x720: {drawn} frames drew in {played:.0f} s (the night started again {restarts} times "
          f"after an attack); work per drawn frame: "
          f"p50 {stats['p50']:.2f} ms, p99 {stats['p99']:.2f} ms, longest {stats['max']:.2f} ms; "
          f"{stats['making']} of them made a picture or text, p99 {stats['makingP99']:.2f} ms; "
          f"the longest frame that stood still for a scene's pictures: {stats['longestStall']:.0f} ms")
    print(f"heap through the night: JavaScript {mb(heap)}, wasm memory {mb(wasm)}, together {mb(heap + wasm)}")


if __name__ == "__main__":
    main()
