#!/usr/bin/python3
"""The browser tests: a real headless Chromium, driven over the DevTools protocol, against
pages served from this machine's loopback address.

    browser_tests.py [--chromium PATH] gtest SITE NAME   run the GoogleTest page NAME
    browser_tests.py [--chromium PATH] page SITE TEST    run TEST against the game's page

Every wait has a generous limit so a broken page fails instead of hanging; no test
measures time.
"""

import argparse
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

import websocket

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "src", "frontends", "web"))
import serve  # noqa: E402

LIMIT = 120  # seconds any one wait may take before the test fails


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Server:
    """The folder served on 127.0.0.1 at a free port, until stop()."""

    def __init__(self, root):
        self.httpd = serve.make_server(root, "127.0.0.1", 0)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """One headless Chromium with a fresh profile, and its first tab over the protocol."""

    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="qm-chromium-")
        flags = [
            "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-extensions", "--mute-audio", "--window-size=1280,720",
            f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
        ]
        # Chromium refuses to start as root with its sandbox; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen([chromium, *flags, "about:blank"], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        port = self._devtools_port()
        tab = None
        deadline = time.monotonic() + LIMIT
        while tab is None and time.monotonic() < deadline:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as answer:
                pages = [t for t in json.load(answer) if t.get("type") == "page"]
            tab = pages[0] if pages else None
            if tab is None:
                time.sleep(0.1)
        check(tab is not None, "Chromium opened no tab")
        self.ws = websocket.create_connection(tab["webSocketDebuggerUrl"], suppress_origin=True, timeout=LIMIT)
        self.next_id = 0
        self.events = []
        self.console = []
        self.send("Page.enable")
        self.send("Runtime.enable")

    def _devtools_port(self):
        deadline = time.monotonic() + LIMIT
        for line in self.process.stderr:
            if "DevTools listening on ws://" in line:
                threading.Thread(target=self._drain, daemon=True).start()
                return int(line.split("ws://", 1)[1].split("/", 1)[0].rsplit(":", 1)[1])
            if time.monotonic() > deadline:
                break
        raise Failure("Chromium did not open its DevTools port")

    def _drain(self):
        for _ in self.process.stderr:
            pass

    def send(self, method, **params):
        self.next_id += 1
        me = self.next_id
        self.ws.send(json.dumps({"id": me, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == me:
                if "error" in message:
                    raise Failure(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            self._note(message)

    def _note(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            args = message["params"].get("args", [])
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif message.get("method") == "Runtime.exceptionThrown":
            self.console.append("exception: " + json.dumps(message["params"]["exceptionDetails"])[:2000])
        else:
            self.events.append(message)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page; a promise is awaited."""
        result = self.send("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def wait_for(self, expression, what):
        deadline = time.monotonic() + LIMIT
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise Failure(f"gave up waiting for {what}")

    def open(self, url):
        self.send("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete'", f"{url} to load")

    def screenshot(self):
        return base64.b64decode(self.send("Page.captureScreenshot", format="png")["data"])

    def close(self):
        try:
            self.ws.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)


GAME_READY = "window.quillmarsh !== undefined"
# The flashing-lights warning is dismissed, as a returning player has.
WARNING_SEEN = "localStorage.setItem('quillmarsh.options.warningSeen', 'i:1')"

# What the game's canvas shows: the share of pixels that are not black, and how many
# colours (of 4096 buckets) appear.
CANVAS_STATS = """(() => {
    const c = document.getElementById('qm-canvas');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let lit = 0; const colours = new Set();
    for (let i = 0; i < d.length; i += 16) {
        if (d[i] > 24 || d[i + 1] > 24 || d[i + 2] > 24) lit++;
        colours.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
    }
    return {lit: lit / (d.length / 16), colours: colours.size};
})()"""


# The colours in a part of the canvas (CSS pixels), as CANVAS_STATS counts them.
REGION_STATS = """((x, y, w, h) => {
    const c = document.getElementById('qm-canvas'), r = c.width / c.clientWidth;
    const d = c.getContext('2d').getImageData(Math.round(x * r), Math.round(y * r),
                                              Math.max(1, Math.round(w * r)), Math.max(1, Math.round(h * r))).data;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4) colours.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
    return {colours: colours.size};
})"""


def inspect(browser):
    return browser.evaluate("quillmarsh.inspect()")


def start_game(browser, server, query=""):
    """The page opened afresh with the warning already dismissed."""
    browser.open(server.url("index.html"))
    browser.evaluate(WARNING_SEEN)
    browser.open(server.url("index.html" + query))
    browser.wait_for(GAME_READY, "the game to start")


def start_scene(browser, name):
    check(browser.evaluate(f"quillmarsh.startScene({json.dumps(name)})"), f"the page refused the scene {name}")
    # A few frames, so the scene's first frame is drawn (an unchanged frame is not drawn again).
    frames = inspect(browser)["frames"]
    browser.wait_for(f"quillmarsh.inspect().frames > {frames} + 3", f"{name} to run")
    return inspect(browser)


def tap(browser, state, x, y):
    """A finger's tap at logical (x, y), through the browser's own touch events."""
    point = {"x": state["left"] + x * state["scale"], "y": state["top"] + y * state["scale"]}
    browser.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
    browser.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def control(state, role):
    found = [o for o in state["objects"] if o.get("role") == role]
    check(found, f"no control with role {role} in {state['scene']}")
    return found[0]


def stored(browser, key):
    return browser.evaluate(f"localStorage.getItem('quillmarsh.settings.' + {json.dumps(key)})")


# ---- the game's page -------------------------------------------------------------------


def offlineAfterTheFirstVisit(browser, server):
    """After one visit the service worker holds every file: the page starts with no server."""
    browser.open(server.url("index.html"))
    browser.wait_for(GAME_READY, "the game to start")
    browser.wait_for("navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null)",
                     "the service worker")
    browser.send("Page.reload")
    browser.wait_for("navigator.serviceWorker.controller !== null", "the page to be under the service worker")
    files = browser.evaluate("fetch('build.json').then(r => r.json()).then(b => b.files.length)")
    cached = browser.wait_for(
        f"caches.keys().then(names => names.length === 1 && caches.open(names[0]))"
        f".then(c => c && c.keys()).then(k => k && k.length >= {files} && k.length)",
        "every file in the cache")
    check(cached >= files, f"{cached} of {files} files cached")
    server.stop()
    browser.open(server.url("index.html?from=offline"))
    browser.wait_for(GAME_READY, "the game to start with the server gone")


def deviceLanguageComesFromTheBrowser(browser, server):
    """A first start takes the first of the browser's languages that the game speaks."""
    # The game's own first-start rule decides the rest: only a bare "zh" is 中文.
    cases = [
        ("uk-UA,en-US", "Українська"),
        ("xx-XX,zh", "中文"),  # a tag the game does not know is passed over
        ("zh-CN", "English"),
        ("fr-FR,ru", "English"),  # French is known, though not spoken: the game's English
        ("pt-BR,pt", "Português"),
        ("id-ID", "Indonesia"),
    ]
    for accept, language in cases:
        browser.send("Network.enable")
        browser.send("Network.setUserAgentOverride", userAgent=browser.evaluate("navigator.userAgent"),
                     acceptLanguage=accept)
        browser.open(server.url("index.html"))
        browser.evaluate("localStorage.clear()")
        browser.send("Page.reload")
        browser.wait_for(GAME_READY, "the game to start")
        check(stored(browser, "Language") == "s:" + language,
              f"{accept} (the page sees {browser.evaluate('navigator.languages')}): "
              f"stored {stored(browser, 'Language')!r}, expected {language!r}")


def settingsSurviveAReload(browser, server):
    """What the game stored is read back after a reload, even when the browser's language
    has changed meanwhile."""
    browser.send("Network.enable")
    ua = browser.evaluate("navigator.userAgent")
    browser.send("Network.setUserAgentOverride", userAgent=ua, acceptLanguage="ru-RU")
    browser.open(server.url("index.html"))
    browser.wait_for(GAME_READY, "the game to start")
    check(stored(browser, "Language") == "s:русский", "the first start stores the device's language")
    browser.send("Network.setUserAgentOverride", userAgent=ua, acceptLanguage="en-US")
    browser.send("Page.reload")
    browser.wait_for(GAME_READY, "the game to start again")
    check(stored(browser, "Language") == "s:русский", "the stored language is kept")


def everySceneLoadsAndDraws(browser, server):
    """Each scene of the game's list draws a full picture, with every picture it shows."""
    start_game(browser, server)
    for scene in inspect(browser)["scenes"]:
        state = start_scene(browser, scene)
        stats = browser.evaluate(CANVAS_STATS)
        check(stats["lit"] > 0.05 and stats["colours"] > 40, f"{scene} looks blank: {stats}")
        check(state["rasterised"] > 0, f"{scene}: nothing was rasterised")
        # Every control's picture is on the canvas where the layout report puts it.
        controls = browser.evaluate("quillmarsh.layout().filter(i => i.kind === 'picture' && i.control"
                                    " && i.rect[2] >= 24 && i.rect[3] >= 24)")
        check(controls, f"{scene} reports no control")
        for item in controls:
            x, y, w, h = (v * state["scale"] for v in item["rect"])
            region = browser.evaluate(f"({REGION_STATS})({x + state['left']}, {y + state['top']}, {w}, {h})")
            check(region["colours"] >= 4, f"{scene}: {item['path']} is not drawn at {item['rect']}: {region}")
    broken = [line for line in browser.console if "cannot" in line]
    check(not broken, f"the page could not draw or play: {broken[:5]}")


LEFT_DOOR_ROLE = 2  # ControlRole::LeftDoor


def aTapOnTheDoorButtonClosesTheDoor(browser, server):
    """A finger's tap where the left door button is drawn slides the left door shut."""
    start_game(browser, server)
    state = start_scene(browser, "Night1")
    door = next(o for o in state["objects"] if o["name"] == "LeftDoor")
    check(door.get("openness") == 1, f"the door starts open: {door}")
    button = control(state, LEFT_DOOR_ROLE)
    tap(browser, state, button["x"] + button["w"] / 2, button["y"] + button["h"] / 2)
    browser.wait_for("quillmarsh.inspect().objects.some(o => o.name === 'LeftDoor' && o.openness === 0)",
                     "the left door to close")


def hiddenPagePausesTheNight(browser, server):
    """While the page is hidden the night's clock stands still; shown again, it waits under
    the pause menu until the player resumes, and then runs on."""
    start_game(browser, server)
    start_scene(browser, "Night1")
    browser.wait_for("quillmarsh.inspect().time > 0.5", "the night to run")
    browser.evaluate("""(() => {
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
        document.dispatchEvent(new Event('visibilitychange'));
    })()""")
    browser.wait_for("quillmarsh.inspect().focused === 0", "the game to lose its focus")
    paused = inspect(browser)
    frames = browser.evaluate("new Promise(done => { let n = 0; const f = () => ++n < 30 ? requestAnimationFrame(f)"
                              " : done(n); requestAnimationFrame(f); })")
    check(frames == 30, "the page went on drawing frames")
    check(inspect(browser)["time"] == paused["time"], "game time passed while the page was hidden")
    browser.evaluate("""(() => {
        delete document.hidden; delete document.visibilityState;
        document.dispatchEvent(new Event('visibilitychange'));
    })()""")
    # The pause menu's button, by its text (the page is in English here).
    find = "quillmarsh.layout().find(i => i.kind === 'text' && i.text === 'Resume')"
    resume = browser.wait_for(find, "the pause menu")
    check(inspect(browser)["time"] == paused["time"], "game time passed under the pause menu")
    x, y, w, h = resume["rect"]
    tap(browser, inspect(browser), x + w / 2, y + h / 2)
    browser.wait_for(f"quillmarsh.inspect().time > {paused['time']}", "the night to run on")


def theMenusLanguageChoiceSurvivesAReload(browser, server):
    """A language picked with a tap in the main menu is the language after a reload."""
    start_game(browser, server)
    state = inspect(browser)
    chooser = next(o for o in state["objects"] if o["name"] == "Language")
    tap(browser, state, chooser["x"] + chooser["w"] - 30, chooser["y"] + chooser["h"] / 2)
    browser.wait_for("localStorage.getItem('quillmarsh.settings.Language') !== 's:English'", "a new language")
    chosen = stored(browser, "Language")
    labels = {o.get("text") for o in inspect(browser)["objects"]}
    browser.send("Page.reload")
    browser.wait_for(GAME_READY, "the game to start again")
    check(stored(browser, "Language") == chosen, "the chosen language is kept")
    browser.wait_for(f"quillmarsh.inspect().objects.some(o => o.text === {json.dumps(sorted(t for t in labels if t)[0])})",
                     "the menu in the chosen language")


def theProgressRecordSurvivesAReloadAndADamagedOneIsNone(browser, server):
    """The front end's record of the player's progress, kept in localStorage beside the
    settings, is on the menu after a reload; a damaged one reads as none."""
    best = "quillmarsh.inspect().objects.find(o => o.name === 'BestEndless')"
    start_game(browser, server)
    browser.evaluate("localStorage.setItem('quillmarsh.progress.record', 's:won.1=easy\\nbestTime=98\\n')")
    browser.send("Page.reload")
    browser.wait_for(GAME_READY, "the game to start again")
    browser.wait_for(f"({best} || {{}}).text?.includes('01:38')", "the best endless time on the menu")
    browser.evaluate("localStorage.setItem('quillmarsh.progress.record', 's:bestTime=98\\nwon.1=sometimes\\n')")
    browser.send("Page.reload")
    browser.wait_for(GAME_READY, "the game to start again")
    browser.wait_for(f"{best} !== undefined", "the menu")
    check(browser.evaluate(f"{best}.text") == "", "a damaged record shows no best time")


def aPhoneInPortraitIsAskedToTurn(browser, server):
    """Held upright, a phone shows the notice to turn it, in the player's language; turned
    to landscape, the game."""
    browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    browser.send("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
    browser.send("Network.enable")
    browser.send("Network.setUserAgentOverride", userAgent=browser.evaluate("navigator.userAgent"),
                 acceptLanguage="es-ES")
    start_game(browser, server)
    shown = "getComputedStyle(document.getElementById('qm-rotate')).display !== 'none'"
    check(browser.evaluate(shown), "no notice in portrait")
    text = browser.wait_for("document.getElementById('qm-rotate-text').textContent", "the notice's text")
    check(text and text != "Rotate your phone to landscape", f"the notice is not in Spanish: {text!r}")
    browser.send("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=3, mobile=True)
    browser.wait_for(f"!({shown})", "the notice to go in landscape")
    state = inspect(browser)
    check(abs(state["scale"] - 390 / 1080) < 0.01, f"the game is not letterboxed to the phone's height: {state}")


REFERENCE = os.path.join(HERE, "..", "tools", "reference")

# Scripted runs: the page's parameters, the same as the runner's options without their
# dashes, and a script file (sent to the page as a data: address).
HEADLESS_RUNS = [
    ([("scene", "Night1"), ("difficulty", "easy"), ("policy", "guard"), ("seed", "1"), ("until", "420")], None),
    ([("scene", "Night4"), ("difficulty", "hard"), ("policy", "idle"), ("seed", "3"), ("until", "420")], None),
    ([("scene", "Night6"), ("difficulty", "normal"), ("policy", "guard"), ("seed", "11"), ("until", "150"),
      ("do", "20 tap left-door"), ("do", "40 focus off"), ("do", "45 focus on"), ("do", "60 tap monitor"),
      ("do", "61 cam 2-B")], None),
    ([("scene", "StartScene"), ("device-language", "Russian"), ("seed", "2"), ("until", "30")], "menus.txt"),
    ([("scene", "StartScene"), ("device-language", "Chinese"), ("set-int", "MaxCompletedLevel=8"), ("seed", "6"),
      ("until", "400"), ("policy", "guard")], "custom-apply.txt"),
]


def aScriptedRunEndsInThePageAsTheRunnerEndsIt(browser, server, sim):
    """The same seed, script and arguments give the same end line in the page's headless
    mode as quillmarsh-sim prints last: the game is one program on two front ends."""
    check(sim and os.path.exists(sim), f"no quillmarsh-sim at {sim!r}")
    for params, script in HEADLESS_RUNS:
        args = [sim]
        for name, value in params:
            args += ["--" + name, value]
        query = [("headless", "1")] + params
        if script:
            path = os.path.join(REFERENCE, script)
            args += ["--script", path]
            with open(path, encoding="utf-8") as f:
                query.append(("script", "data:text/plain;charset=utf-8," + urllib.parse.quote(f.read())))
        ran = subprocess.run(args, capture_output=True, text=True, check=False, timeout=LIMIT)
        check(ran.returncode == 0, f"{args}: {ran.stderr}")
        expected = ran.stdout.rstrip("\n").rsplit("\n", 1)[-1]
        browser.open(server.url("index.html?" + urllib.parse.urlencode(query)))
        got = browser.wait_for("document.getElementById('qm-result').textContent", f"the page's run of {params}")
        check(got == expected, f"{params}:\n page   {got[:600]}\n runner {expected[:600]}")
    check(not browser.evaluate("localStorage.length"), "the headless page wrote to the player's storage")


PAGE_TESTS = {f.__name__: f for f in (aScriptedRunEndsInThePageAsTheRunnerEndsIt, aPhoneInPortraitIsAskedToTurn, offlineAfterTheFirstVisit, deviceLanguageComesFromTheBrowser,
                                      settingsSurviveAReload, everySceneLoadsAndDraws,
                                      aTapOnTheDoorButtonClosesTheDoor, hiddenPagePausesTheNight,
                                      theMenusLanguageChoiceSurvivesAReload,
                                      theProgressRecordSurvivesAReloadAndADamagedOneIsNone)}


def run_gtest(browser, server, name):
    browser.open(server.url(f"gtest.html?test={name}"))
    result = browser.wait_for("document.getElementById('qm-result').textContent", f"{name} to finish")
    print(browser.evaluate("document.getElementById('qm-log').textContent"))
    check(result == "exit 0", f"{name}: {result}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--chromium", default=os.environ.get("QM_CHROMIUM") or shutil.which("chromium"))
    parser.add_argument("--sim", help="the native quillmarsh-sim, for the tests that compare with it")
    parser.add_argument("kind", choices=("gtest", "page"))
    parser.add_argument("site")
    parser.add_argument("name")
    args = parser.parse_args()
    if not args.chromium:
        sys.exit("no Chromium found: install it (scripts/setup.sh web) or name it with --chromium")
    if args.kind == "page" and args.name not in PAGE_TESTS:
        sys.exit(f"no page test {args.name}")

    server = Server(args.site)
    browser = Browser(args.chromium)
    try:
        if args.kind == "gtest":
            run_gtest(browser, server, args.name)
        else:
            test = PAGE_TESTS[args.name]
            if "sim" in test.__code__.co_varnames[: test.__code__.co_argcount]:
                test(browser, server, args.sim)
            else:
                test(browser, server)
    except Failure as failure:
        for line in browser.console[-40:]:
            print("page:", line)
        print(f"FAILED: {failure}")
        return 1
    finally:
        browser.close()
        try:
            server.stop()
        except Exception:  # already stopped by the test
            pass
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
