#!/usr/bin/env python3
"""Browser tests of the page: Debian's headless chromium on a phone-sized touch screen plays
the WebAssembly build as a player would, by fingers. The game's state is read through the
page's test seam (the same dump as --dump-state), never guessed from pixels.

Usage: browser_tests.py WEB_BUILD_DIR [--hookfall NATIVE_HOOKFALL] [--work DIR]
Prints one line per test and closes with 'N passed, N failed'; exits 1 on any failure."""

import argparse
import base64
import functools
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lib"))
from cdp import Browser, BrowserError  # noqa: E402
import web_serve  # noqa: E402  the page's own server (scripts/web): compressed files, revalidation

PHONE = {"width": 360, "height": 640, "deviceScaleFactor": 2, "mobile": True}


class QuietHandler(web_serve.Handler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Game:
    """One page of the game, driven by touch."""

    def __init__(self, page, base_url):
        self.base_url = base_url
        self.attach(page)

    def attach(self, page):
        """Drives this tab from now on, as a phone's screen."""
        self.page = page
        page.send("Page.enable")
        page.send("Runtime.enable")
        page.send("Emulation.setDeviceMetricsOverride", **PHONE)
        page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def open(self, query=""):
        self.page.send("Page.navigate", url=self.base_url + query)
        self.page.wait_for("window.hookfallFirstFrameMs !== undefined && typeof Module._HookfallWebDumpState"
                           " === 'function'", what="the first frame")
        return self.page.evaluate("window.hookfallFirstFrameMs")

    def reload(self):
        self.page.evaluate("window.hookfallFirstFrameMs = undefined")
        self.page.send("Page.reload")
        time.sleep(0.2)
        self.page.wait_for("window.hookfallFirstFrameMs !== undefined", what="the first frame after reload")

    def dump(self):
        return json.loads(self.page.evaluate("UTF8ToString(Module._HookfallWebDumpState())"))

    def wait_scene(self, name, timeout=20):
        self.page.wait_for(f"JSON.parse(UTF8ToString(Module._HookfallWebDumpState())).scene.name === {json.dumps(name)}",
                           timeout=timeout, what=f"scene {name}")

    def point(self, name, timeout=10):
        """Where the object is on screen, in CSS pixels of the page."""
        expression = (f"(function(){{var p = UTF8ToString(Module.ccall('HookfallWebPagePoint', 'number', ['string'],"
                      f" [{json.dumps(name)}])); if (!p) return null; var r = Module.canvas.getBoundingClientRect();"
                      f" var xy = p.split(' ').map(Number); return [r.left + xy[0], r.top + xy[1]];}})()")
        return self.page.wait_for(expression, timeout=timeout, what=f"{name} on screen")

    def touch(self, kind, points):
        self.page.send("Input.dispatchTouchEvent", type=kind,
                       touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                                    for i, (x, y) in points])

    def tap(self, name):
        x, y = self.point(name)
        self.touch("touchStart", [(0, (x, y))])
        time.sleep(0.08)
        self.touch("touchEnd", [])

    def tap_at(self, x, y):
        self.touch("touchStart", [(0, (x, y))])
        time.sleep(0.08)
        self.touch("touchEnd", [])

    def key(self, key, code, key_code):
        """A key pressed and let go, as a keyboard sends it to the page."""
        for kind in ("rawKeyDown", "keyUp"):
            self.page.send("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                           windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)
            time.sleep(0.05)

    def wait_state(self, condition, what, timeout=20):
        """Waits until the condition holds on the dump `d` (find(d, name) looks an object up)."""
        return self.page.wait_for("(function(){var d = JSON.parse(UTF8ToString(Module._HookfallWebDumpState()));"
                                  " var find = (d, n) => d.objects.find(o => o.name === n) || null;"
                                  f" return ({condition});}})()", timeout=timeout, what=what)

    def frames(self):
        return self.dump()["frames"]

    def wait_page_frames(self, count):
        """The browser's own frames: a held game runs no game frame at all (its steps are
        steady), but the page goes on drawing."""
        self.page.evaluate("new Promise(function (done) { var left = %d; (function next() {"
                           " if (left-- <= 0) done(); else requestAnimationFrame(next); })(); })" % count,
                           await_promise=True)

    def wait_frames(self, count):
        start = self.frames()
        self.page.wait_for(f"JSON.parse(UTF8ToString(Module._HookfallWebDumpState())).frames >= {start + count}",
                           what=f"{count} frames")

    def press_play(self):
        """The menu's PLAY; a new game's tutorial offer that comes first is answered PLAY."""
        self.tap("PlayButton")
        self.wait_frames(3)
        if find(self.dump(), "TutorialOfferDialogue") is not None:
            self.tap("TutorialOfferPlayButton")

    def start_level(self):
        self.wait_scene("MainMenu")
        self.press_play()
        self.wait_scene("GamePlay")
        self.tap("StartButton")
        self.page.wait_for("(function(){var d = JSON.parse(UTF8ToString(Module._HookfallWebDumpState()));"
                           " return !d.objects.some(o => o.name === 'StartGame');})()", what="the level to start")

    def stored(self):
        """Every save asked for has reached IndexedDB (its transaction committed)."""
        self.page.wait_for("Module.hookfallStorage && Module.hookfallStorage.pending.size === 0 &&"
                           " Module.hookfallStorage.stored === Module.hookfallStorage.requested",
                           what="every save stored")

    def stored_file(self, name, store="files"):
        """What IndexedDB holds under name, read through a connection of the test's own: text
        for bytes, the value itself for anything else, None when missing."""
        return self.page.evaluate("""new Promise(function (done, fail) {
            var open = indexedDB.open("hookfall");
            open.onerror = function () { fail(open.error); };
            open.onsuccess = function () {
                var db = open.result;
                if (!db.objectStoreNames.contains(%s)) { db.close(); done(null); return; }
                var get = db.transaction(%s, "readonly").objectStore(%s).get(%s);
                get.onsuccess = function () {
                    db.close();
                    var v = get.result;
                    done(v === undefined ? null : v instanceof Uint8Array ? new TextDecoder().decode(v) : v);
                };
                get.onerror = function () { db.close(); fail(get.error); };
            };
        })""" % (json.dumps(store), json.dumps(store), json.dumps(store), json.dumps(name)), await_promise=True)

    def stored_save(self):
        text = self.stored_file("SavedGame.json")
        return json.loads(text) if text else None

    def shown(self, notice):
        return self.page.evaluate(f"document.getElementById({json.dumps(notice)}).classList.contains('shown')")

    def clear_storage(self):
        origin = self.base_url.rsplit("/", 1)[0]
        self.page.send("Storage.clearDataForOrigin", origin=origin, storageTypes="indexeddb")


def find(dump, name):
    for entry in dump["objects"]:
        if entry["name"] == name:
            return entry
    return None


def logged(dump, text):
    return any(text in line["text"] for line in dump["log"])


# ---- the tests -------------------------------------------------------------------------------

def test_page_loads_and_draws_the_menu(game, ctx):
    game.open()
    game.wait_scene("MainMenu")
    dump = game.dump()
    assert find(dump, "PlayButtonLabel")["text"] == "PLAY", "the menu's Play button"
    # The canvas fills the portrait phone screen.
    size = game.page.evaluate("(function(){var r = Module.canvas.getBoundingClientRect(); return [r.width, r.height,"
                              " Module.canvas.width, Module.canvas.height];})()")
    assert size[:2] == [360, 640], f"canvas covers the screen, got {size}"
    assert size[2:] == [720, 1280], f"canvas drawn at device pixels, got {size}"
    # Nothing scrolls.
    assert game.page.evaluate("document.scrollingElement.scrollHeight <= innerHeight"), "the page scrolls"


def canvas_box(game):
    return game.page.evaluate("(function(){var r = Module.canvas.getBoundingClientRect(); return [r.left, r.top,"
                              " r.width, r.height, Module.canvas.width, Module.canvas.height];})()")


def test_a_computers_wide_window_keeps_the_centred_9_by_16_column(game, ctx):
    try:
        game.page.send("Emulation.setTouchEmulationEnabled", enabled=False)
        game.page.send("Emulation.setDeviceMetricsOverride", width=640, height=360, deviceScaleFactor=2, mobile=False)
        game.page.wait_for("Module.canvas.height === 720", what="the canvas to follow the wide window")
        left, top, width, height, pixels_w, pixels_h = canvas_box(game)
        assert (width, height, top) == (202.5, 360, 0), f"9:16 column expected, got {canvas_box(game)}"
        assert abs(left - (640 - 202.5) / 2) < 1, f"the column is centred, got {canvas_box(game)}"
        assert pixels_w == 405, f"drawn at device pixels, got {canvas_box(game)}"
        assert not game.shown("turn"), "a computer's window is told to turn"
    finally:
        game.page.send("Emulation.setDeviceMetricsOverride", **PHONE)
        game.page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    game.page.wait_for("Module.canvas.height === 1280", what="the canvas to follow the turn back")
    # Input follows too: the menu's button is still where a finger finds it.
    x, y = game.point("PlayButton")
    assert 0 < x < 360 and 0 < y < 640


def test_a_phone_held_sideways_pauses_under_a_turn_notice_and_resumes_upright(game, ctx):
    try:
        game.page.send("Emulation.setDeviceMetricsOverride", width=640, height=360, deviceScaleFactor=2, mobile=True,
                       screenOrientation={"type": "landscapePrimary", "angle": 90})
        game.page.wait_for("document.getElementById('turn').classList.contains('shown')", what="the turn notice")
        game.wait_page_frames(3)  # the page still draws, but the game holds
        before = game.dump()["time"]
        game.wait_page_frames(20)
        assert game.dump()["time"] == before, "game time ran under the turn notice"
        text = game.page.evaluate("document.getElementById('turn').innerText")
        assert "Turn your phone" in text, text
        # Opaque: nothing of the game shows through the notice.
        alpha = game.page.evaluate("(function(){var c = getComputedStyle(document.getElementById('turn'))"
                                   ".backgroundColor.match(/[0-9.]+/g); return c.length > 3 ? Number(c[3]) : 1;})()")
        assert alpha == 1, f"the turn notice lets {1 - alpha:.0%} of the game through"
    finally:
        game.page.send("Emulation.setDeviceMetricsOverride", **PHONE)
    game.page.wait_for("!document.getElementById('turn').classList.contains('shown')", what="the notice to go")
    before = game.dump()["time"]
    game.page.wait_for(f"JSON.parse(UTF8ToString(Module._HookfallWebDumpState())).time > {before}",
                       what="game time to run again upright")


def test_the_canvas_follows_a_change_of_the_pixel_ratio_alone(game, ctx):
    try:
        game.page.send("Emulation.setDeviceMetricsOverride", **dict(PHONE, deviceScaleFactor=3))
        game.page.wait_for("Module.canvas.width === 1080 && Module.canvas.height === 1920",
                           what=f"the canvas drawn at the new ratio (now {canvas_box(game)})")
        assert canvas_box(game)[2:4] == [360, 640]
    finally:
        game.page.send("Emulation.setDeviceMetricsOverride", **PHONE)
    game.page.wait_for("Module.canvas.width === 720", what="the canvas back at 2x")
    x, y = game.point("PlayButton")
    assert 0 < x < 360 and 0 < y < 640


def test_a_tall_phone_draws_the_bands_and_keeps_controls_out_of_the_insets(game, ctx):
    tall = dict(PHONE, width=390, height=844)
    try:
        game.page.send("Emulation.setDeviceMetricsOverride", **tall)
        game.page.wait_for("Module.canvas.height === 1688", what="the canvas to fill the tall screen")
        game.wait_frames(3)
        shot = decode_png_rows(base64.b64decode(game.page.send("Page.captureScreenshot", format="png")["data"]))
        width, rows = shot
        # The 9:16 view is 390 x 693 CSS px in the middle: bands of about 75 px above and below.
        band_colours = {rows[y][x] for y in (20, 60, 790, 830) for x in range(0, width, 7)}
        assert len(band_colours) > 8, f"the bands are flat ({len(band_colours)} colours)"
        assert (11, 13, 34) not in band_colours or len(band_colours) > 40, "the bands are left black"
        x, y = game.point("PlayButton")
        assert 76 < y < 768, f"the menu's layout moved into the bands ({y})"
        # A notch and a home bar over the view's own edges: the view keeps clear of them.
        game.page.send("Emulation.setDeviceMetricsOverride", **PHONE)
        game.page.wait_for("Module.canvas.height === 1280", what="the canvas back on the phone")
        top_before = game.point("PlayButton")[1]
        set_insets(game, top=48, bottom=32)
        game.page.wait_for(f"(function(){{var p = UTF8ToString(Module.ccall('HookfallWebPagePoint', 'number',"
                           f" ['string'], ['PlayButton'])); return p && Number(p.split(' ')[1]) > {top_before + 5};}})()",
                           what="the view to move clear of the notch")
    finally:
        set_insets(game, top=0, bottom=0)
        game.page.send("Emulation.setDeviceMetricsOverride", **PHONE)
    game.page.wait_for("Module.canvas.height === 1280", what="the canvas back on the phone")


def set_insets(game, top, bottom):
    """A phone's safe-area insets: the browser's own override where it has one, else the
    page's inset probe set to them (the same path from there on)."""
    try:
        game.page.send("Emulation.setSafeAreaInsetsOverride", insets={"top": top, "bottom": bottom, "left": 0,
                                                                     "right": 0})
    except BrowserError:
        game.page.evaluate(f"document.getElementById('insets').style.padding = '{top}px 0 {bottom}px 0'")
    # The insets are read when the canvas's size changes.
    game.page.evaluate("window.dispatchEvent(new Event('resize'))")


def test_the_page_offers_no_exit_and_the_phones_back_is_the_games_back(game, ctx):
    # A page before the game's, so that leaving it has somewhere to go.
    game.page.send("Page.navigate", url="about:blank")
    game.page.wait_for("location.href === 'about:blank'", what="the page before")
    game.open()
    game.wait_scene("MainMenu")
    dump = game.dump()
    assert find(dump, "ExitButton") is None, "the page shows EXIT"
    # Escape is not a quit question in the page.
    game.key("Escape", "Escape", 27)
    game.wait_frames(5)
    assert find(game.dump(), "ExitDialogue") is None, "the page asks whether to quit"
    assert game.page.evaluate("location.pathname.endsWith('index.html')")
    # In play, the back gesture is MENU and the page stays.
    game.press_play()
    game.wait_scene("GamePlay")
    game.page.wait_for("history.state && history.state.hookfall", what="the page's history entry in play")
    game.page.evaluate("history.back()")
    game.wait_scene("MainMenu")
    assert game.page.evaluate("location.pathname.endsWith('index.html')"), "the back in play left the page"
    # From the main menu it leaves, at the first back.
    game.page.wait_for("!(history.state && history.state.hookfall)", what="the menu to give the entry up")
    game.page.evaluate("history.back()")
    wait_while_navigating(game.page, "location.href === 'about:blank'", "the back from the menu to leave the page")
    game.open()


def wait_while_navigating(page, condition, what, timeout=20):
    """Waits for the condition across a navigation (a question asked as the page goes fails)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            if page.evaluate(condition):
                return
        except BrowserError:
            pass
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


def test_an_installed_page_opened_fresh_leaves_at_the_first_back_from_the_menu(game, ctx):
    def history_index(page):
        return page.send("Page.getNavigationHistory")["currentIndex"]

    # A home-screen app starts a tab whose first history entry is the game: a back from its
    # first entry closes the app. The game's tab lets go of the saves first.
    game.page.send("Page.navigate", url="about:blank")
    wait_while_navigating(game.page, "location.href === 'about:blank'", "the game's tab to leave")
    fresh = Game(ctx["browser"].new_page(game.base_url), game.base_url)
    try:
        fresh.page.wait_for("window.hookfallFirstFrameMs !== undefined && typeof Module._HookfallWebDumpState"
                            " === 'function'", what="the fresh tab's first frame")
        fresh.wait_scene("MainMenu")
        fresh.wait_frames(5)
        assert history_index(fresh.page) == 0, "on the main menu the page holds an entry: the first back stays"
        # On the reset question and in the shop the back is the game's: the page holds an entry.
        for control, opened, closed in (
                ("ResetButton", "find(d, 'ResetDialogue')", "!find(d, 'ResetDialogue')"),
                ("ShopButton", "d.scene.name === 'PlayerSelection'", "d.scene.name === 'MainMenu'")):
            fresh.tap(control)
            fresh.wait_state(opened, f"{control} to open")
            fresh.page.wait_for("history.state && history.state.hookfall", what=f"an entry after {control}")
            assert history_index(fresh.page) == 1
            fresh.page.evaluate("history.back()")
            fresh.wait_state(closed, f"the back after {control} to be the game's")
            fresh.page.wait_for("!(history.state && history.state.hookfall)", what="the entry given up")
            assert history_index(fresh.page) == 0
            assert fresh.page.evaluate("location.pathname.endsWith('index.html')")
    finally:
        ctx["browser"].close_page(fresh.page)
    game.open()


def test_the_canvas_is_not_blank(game, ctx):
    game.wait_scene("MainMenu")
    shot = game.page.send("Page.captureScreenshot", format="png")["data"]
    pixels = decode_png(base64.b64decode(shot))
    colours = {pixels[i:i + 3] for i in range(0, len(pixels), 3 * 97)}
    assert len(colours) > 20, f"only {len(colours)} colours on the screenshot"


def test_tap_play_and_start_starts_the_level(game, ctx):
    game.start_level()
    dump = game.dump()
    assert dump["scene"]["name"] == "GamePlay"
    assert find(dump, "HookButton") is not None


def test_keys_press_the_front_end_controls_in_the_page(game, ctx):
    game.open()
    game.wait_scene("MainMenu")
    game.key("s", "KeyS", 83)
    game.wait_scene("PlayerSelection")
    assert find(game.dump(), "PrevButton") is None, "the first hook has no previous one"
    game.key("ArrowRight", "ArrowRight", 39)
    game.page.wait_for("(function(){var d = JSON.parse(UTF8ToString(Module._HookfallWebDumpState()));"
                       " return d.objects.some(o => o.name === 'PrevButton');})()", what="the next hook")
    # Backspace is the shop's back key, and the browser does not take it for its own.
    game.key("Backspace", "Backspace", 8)
    game.wait_scene("MainMenu")


def test_the_page_arrives_compressed(game, ctx):
    """A first visit (nothing cached) moves every text-like file compressed, as Chromium takes it."""
    page = game.page
    page.send("Network.enable")
    page.send("Network.setCacheDisabled", cacheDisabled=True)
    page.events.clear()
    try:
        game.open()
        time.sleep(0.5)  # the last responses' events
        page.send("Runtime.evaluate", expression="1")
    finally:
        page.send("Network.setCacheDisabled", cacheDisabled=False)
        page.send("Network.disable")
    responses, finished = {}, {}
    for event in page.events:
        params = event["params"]
        if event["method"] == "Network.responseReceived":
            headers = {k.lower(): v for k, v in params["response"]["headers"].items()}
            responses[params["requestId"]] = (params["response"]["url"].rsplit("/", 1)[-1].split("?")[0], headers)
        elif event["method"] == "Network.loadingFinished":
            finished[params["requestId"]] = params["encodedDataLength"]
    seen = {}
    for request, (name, headers) in responses.items():
        seen[name] = (headers.get("content-encoding"), finished.get(request))
    for name in ("index.html", "hookfall.js", "hookfall.wasm", "hookfall.data"):
        assert name in seen, f"{name} was not loaded ({sorted(seen)})"
        coding, wire = seen[name]
        assert coding in ("br", "gzip"), f"{name} came as {coding!r}"
        size = os.path.getsize(os.path.join(ctx["web_build"], name))
        assert wire is not None and wire < size * 0.8, f"{name}: {wire} bytes over the wire for {size}"


def test_a_first_visit_sends_each_file_once(game, ctx):
    """The page and its service worker's install together take each file from the server once
    (a new address: nothing of it is cached yet); the start address is index.html's copy."""
    server = counting_server(ctx["web_build"])
    try:
        page = Game(game.page, f"http://127.0.0.1:{server.server_address[1]}/index.html")
        page.open()
        wait_until_installed(page.page)
        time.sleep(0.5)
        sent = ["/index.html" if path == "/" else path for path in CountingHandler.bodies]
        twice = sorted({path for path in sent if sent.count(path) > 1})
        assert not twice, f"sent more than once: {twice} (all: {sent})"
        assert "/hookfall.wasm" in sent and "/icon-512.png" in sent, sent
    finally:
        server.shutdown()
        server.server_close()
    game.page.send("Page.navigate", url="about:blank")


def test_the_server_sends_the_coding_the_browser_accepts(game, ctx):
    """scripts/lib/web_serve.py on a small folder: the best accepted copy, with its headers; a
    copy older than its file is never sent; an unchanged file costs a 304."""
    import gzip
    import urllib.request
    folder = tempfile.mkdtemp(dir=ctx["work"])
    text = b"Hookfall " * 400
    with open(os.path.join(folder, "a.js"), "wb") as f:
        f.write(text)
    subprocess.run(["/usr/bin/python3", os.path.join(os.path.dirname(web_serve.__file__), "web_pack.py"), folder],
                   check=True)
    with open(os.path.join(folder, "old.js"), "wb") as f:
        f.write(gzip.compress(b"old"))
    os.rename(os.path.join(folder, "old.js"), os.path.join(folder, "b.js.gz"))
    with open(os.path.join(folder, "b.js"), "wb") as f:
        f.write(b"new")  # newer than its gzip copy
    server = serve(folder)
    base = f"http://127.0.0.1:{server.server_address[1]}/"

    def get(name, accept, tag=None, extra=None):
        request = urllib.request.Request(base + name, headers={"Accept-Encoding": accept, **(extra or {})})
        if tag:
            request.add_header("If-None-Match", tag)
        try:
            with urllib.request.urlopen(request, timeout=10) as reply:
                return reply.status, dict(reply.headers), reply.read()
        except urllib.error.HTTPError as error:
            return error.code, dict(error.headers), b""
    try:
        cases = [  # file, Accept-Encoding, coding expected
            ("a.js", "gzip, deflate, br", "br"),
            ("a.js", "gzip", "gzip"),
            ("a.js", "br;q=0, gzip;q=0.5", "gzip"),
            ("a.js", "", None),
            ("a.js", "identity", None),
            ("b.js", "gzip", None),  # its copy is older than the file
        ]
        for name, accept, coding in cases:
            status, headers, body = get(name, accept)
            assert status == 200, f"{name} with {accept!r}: {status}"
            assert headers.get("Content-Encoding") == coding, f"{name} with {accept!r}: {headers.get('Content-Encoding')}"
            assert headers.get("Content-Type") == "text/javascript", headers
            assert "Accept-Encoding" in headers.get("Vary", ""), headers
            assert int(headers["Content-Length"]) == len(body)
            plain = {"br": lambda b: __import__("brotli").decompress(b), "gzip": gzip.decompress, None: lambda b: b}
            assert plain[coding](body) == (text if name == "a.js" else b"new"), f"{name} with {accept!r}: wrong body"
        status, headers, _ = get("a.js", "br")
        again, _, body = get("a.js", "br", headers["ETag"])
        assert (again, body) == (304, b""), f"an unchanged file came again: {again}"
        other, _, _ = get("a.js", "gzip", headers["ETag"])
        assert other == 200, "the brotli copy's tag matched the gzip copy"
        # Chromium revalidates an HTTP/1.0 answer by its date alone.
        dated = {"If-Modified-Since": headers["Last-Modified"]}
        assert get("a.js", "br", extra=dated)[0] == 304, "an unchanged file came again for its date"
        assert get("a.js", "br", extra={"If-Modified-Since": "Mon, 01 Jan 2001 00:00:00 GMT"})[0] == 200, \
            "a file changed since the browser's date was not sent"
        assert get("a.js", "br", extra={"If-Modified-Since": "not a date"})[0] == 200, "a bad date counted"
    finally:
        server.shutdown()
        server.server_close()


def test_the_full_screen_ads_close_control_shows_its_cross(game, ctx):
    game.open()
    game.wait_scene("MainMenu")
    missing = game.page.evaluate("UTF8ToString(Module._HookfallWebMissingGlyphs())")
    assert missing == "", f"the page's fonts lack the code points {missing}"
    game.page.wait_for("JSON.parse(UTF8ToString(Module._HookfallWebDumpState())).log.some("
                       "l => l.text === 'HandleRewardBasedVideoLoaded event received')", what="a rewarded video to load")
    game.tap("VideoButton")  # a rewarded video: its close control comes after the countdown
    box = game.page.wait_for("(function(){var s = UTF8ToString(Module._HookfallWebAdClose()); if (!s) return null;"
                             " var r = Module.canvas.getBoundingClientRect(); var v = s.split(' ').map(Number);"
                             " return [r.left + v[0], r.top + v[1], v[2], v[3]];})()", timeout=30,
                             what="the ad's close control")
    x, y, w, h = box
    game.wait_frames(3)  # drawn at least once since it appeared
    shot = game.page.send("Page.captureScreenshot", format="png",
                          clip={"x": x + w * 0.3, "y": y + h * 0.3, "width": w * 0.4, "height": h * 0.4, "scale": 1})
    pixels = decode_png(base64.b64decode(shot["data"]))
    count = len(pixels) // 3
    dark = sum(1 for i in range(0, len(pixels), 3) if max(pixels[i:i + 3]) < 120)
    light = sum(1 for i in range(0, len(pixels), 3) if min(pixels[i:i + 3]) > 200)
    # The white disc with the dark cross across its middle: neither blank nor missing.
    assert light > count * 0.1, f"no white disc under the close control ({light} of {count})"
    assert dark > count * 0.05, f"the close control's cross is blank ({dark} dark pixels of {count})"
    game.tap_at(x + w / 2, y + h / 2)
    game.page.wait_for("UTF8ToString(Module._HookfallWebAdClose()) === ''", what="the ad to close")


def lowered_head(dump):
    """Where the hook's head is once the hook is down, in world units."""
    hook, head, target = (find(dump, name)["position"] for name in ("Hook", "HookRound", "HookTarget"))
    return target[0] + head[0] - hook[0], target[1] + head[1] - hook[1]


def catch_a_ball(game, timeout=60):
    """As a player does: the finger goes down on the hook control when a falling ball is about
    to reach the lowered hook, and stays there until the ball is caught. Returns the coins."""
    coins = game.dump()["save"]["Coins"]
    x, y = game.point("HookButton")
    hook_up = find(game.dump(), "Hook")["position"][1]
    lowered_x, lowered_y = lowered_head(game.dump())
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        dump = game.dump()
        if dump["save"]["Coins"] > coins:
            return dump["save"]["Coins"]
        ball = find(dump, "Ball")
        if ball and abs(ball["position"][0] - lowered_x) < 0.45 and lowered_y < ball["position"][1] < lowered_y + 3:
            game.touch("touchStart", [(0, (x, y))])
            game.wait_state(f"find(d, 'Hook').position[1] < {hook_up}", what=f"the held finger at {x}, {y} to lower the hook")
            time.sleep(1.0)
            game.touch("touchEnd", [])
            time.sleep(0.8)
        else:
            time.sleep(0.03)
    raise AssertionError(f"no coins after {timeout} s of play (still {coins}; {find(game.dump(), 'GameOverPanel')})")


def test_a_finger_on_the_hook_catches_a_ball_and_coins_rise(game, ctx):
    # With this seed the level's second ball falls in reach of the lowered hook.
    game.open("?seed=6")
    game.start_level()
    catch_a_ball(game)


def test_two_fingers_hold_hook_and_push_together(game, ctx):
    game.open()
    game.start_level()
    hook = game.point("HookButton")
    push = game.point("PushButton")
    before = game.dump()
    hook_y, rod = find(before, "Hook")["position"][1], find(before, "PushRod")["position"]
    game.touch("touchStart", [(0, hook)])
    game.touch("touchStart", [(0, hook), (1, push)])
    try:
        # Both move while both fingers are down, however slowly the frames come.
        game.wait_state(f"find(d, 'Hook').position[1] < {hook_y} &&"
                        f" ((p) => p[0] !== {rod[0]!r} || p[1] !== {rod[1]!r})(find(d, 'PushRod').position)",
                        what="the hook to drop and the push rod to move together")
    finally:
        game.touch("touchEnd", [])


def test_a_reload_keeps_coins_and_level(game, ctx):
    game.stored()
    saved = game.dump()["save"]
    assert saved["Coins"] > 0
    game.reload()
    game.wait_scene("MainMenu")
    again = game.dump()["save"]
    assert (again["Coins"], again["Level"]) == (saved["Coins"], saved["Level"]), f"{saved} became {again}"


def test_a_hidden_page_stops_game_time(game, ctx):
    def set_hidden(hidden):
        game.page.evaluate(
            "Object.defineProperty(document, 'hidden', {configurable: true, get: () => %s});"
            "Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => '%s'});"
            "document.dispatchEvent(new Event('visibilitychange'));" % ("true" if hidden else "false",
                                                                      "hidden" if hidden else "visible"))
    set_hidden(True)
    game.wait_page_frames(5)  # the page still draws, but the game holds
    before = game.dump()["time"]
    time.sleep(1.0)
    during = game.dump()["time"]
    set_hidden(False)
    assert during == before, f"game time ran while hidden: {before} -> {during}"
    game.wait_state(f"d.time > {during}", what="game time to go on when shown again")


def test_a_damaged_stored_save_is_replaced_by_a_new_game_with_the_warning(game, ctx):
    game.stored()
    # Edited by hand where the browser keeps it: the digest no longer matches.
    game.page.evaluate("""new Promise(function (done, fail) {
        var tx = Module.hookfallStorage.db.transaction("files", "readwrite");
        tx.objectStore("files").put(new TextEncoder().encode('{"Level": 9, "Coins": 99999, "Digest": "x"}'),
                                    "SavedGame.json");
        tx.oncomplete = done; tx.onabort = fail; })""", await_promise=True)
    game.reload()
    game.wait_scene("MainMenu")
    dump = game.dump()
    assert logged(dump, "Save file modification detected, Resetting your progress !"), "no warning in the log"
    assert dump["save"]["Coins"] != 99999 and dump["save"]["Level"] == 1, f"kept the damaged save: {dump['save']}"


def test_the_speaker_control_mutes_the_page_and_a_reload_keeps_it(game, ctx):
    def wait_muted(muted):
        game.page.wait_for("JSON.parse(UTF8ToString(Module._HookfallWebDumpState())).muted === %s"
                           % ("true" if muted else "false"), what=f"muted {muted}")
    game.open()
    game.wait_scene("MainMenu")
    assert game.dump()["muted"] is False, "the page starts muted"
    game.tap("SoundButton")
    wait_muted(True)
    game.stored()
    game.reload()
    game.wait_scene("MainMenu")
    dump = game.dump()
    assert dump["muted"] is True, "the reloaded page forgot the sound choice"
    assert dump["preferences"].get("SoundOff") == 1, f"preferences: {dump['preferences']}"
    game.tap("SoundButton")
    wait_muted(False)
    game.stored()


def buy_energy(game):
    """An energy pack from the menu (key 1): coins and energy change and are saved at once."""
    coins = game.dump()["save"]["Coins"]
    game.key("1", "Digit1", 49)
    game.page.wait_for(f"JSON.parse(UTF8ToString(Module._HookfallWebDumpState())).save.Coins === {coins - 10}",
                       what="the energy pack to be bought")


def test_a_damaged_stored_save_is_kept_aside_in_the_browser(game, ctx):
    # The test before left the damaged save's bytes in place of the save; the game kept them.
    kept = game.stored_file("SavedGame.json.rejected")
    assert kept and '"Coins": 99999' in kept, f"the rejected save was not kept aside: {kept!r}"


def test_a_foreign_stored_entry_is_kept_aside_and_warned_about(game, ctx):
    game.stored()
    game.page.evaluate("""new Promise(function (done, fail) {
        var tx = Module.hookfallStorage.db.transaction("files", "readwrite");
        tx.objectStore("files").put('{"Level": 40}', "SavedGame.json");  // text, not a file's bytes
        tx.objectStore("files").put(new Uint8Array([1]), 7);  // not a file name
        tx.oncomplete = done; tx.onabort = fail; })""", await_promise=True)
    game.reload()
    game.wait_scene("MainMenu")
    dump = game.dump()
    warned = [line["text"] for line in dump["log"] if "kept aside in IndexedDB" in line["text"]]
    assert len(warned) == 2, f"expected a warning for each foreign entry, got {warned}"
    assert game.stored_file("SavedGame.json", store="rejected") == '{"Level": 40}', "the foreign entry is gone"
    assert dump["save"]["Level"] == 1 and logged(dump, "New Game Creation Successful"), dump["save"]
    game.stored()
    assert game.stored_save()["Level"] == 1


def test_a_failing_indexeddb_write_is_kept_retried_and_lands_once_it_works(game, ctx):
    game.open()
    game.wait_scene("MainMenu")
    game.stored()
    before = game.stored_save()
    assert before["Coins"] >= 10, before
    # Every commit aborts (as a full quota or an evicted store does) until the test lets go.
    game.page.evaluate("window.realCommit = IDBTransaction.prototype.commit;"
                       " IDBTransaction.prototype.commit = function () { this.abort(); };")
    try:
        buy_energy(game)
        game.page.wait_for("Module.hookfallStorage.failures >= 3", what="the failing save to be tried again")
        assert game.page.evaluate("Module.hookfallStorage.pending.has('SavedGame.json')"), "the failed save was dropped"
        assert game.stored_save() == before, "a failed save changed what is stored"
        wanted = game.dump()["save"]
        assert wanted["Coins"] == before["Coins"] - 10, (before, wanted)
        game.wait_frames(2)
        failing = [line for line in game.dump()["log"] if "could not be stored" in line["text"]]
        assert len(failing) == 1, f"one warning for the failing spell, got {failing}"
    finally:
        game.page.evaluate("IDBTransaction.prototype.commit = window.realCommit;")
    game.stored()
    assert game.stored_save() == wanted, "the retried save did not land"
    game.wait_frames(2)
    dump = game.dump()
    assert logged(dump, "Web: the save is stored in the browser's IndexedDB again")
    # The browser was asked to keep the storage after the first save, and its answer logged.
    assert logged(dump, "Web: the browser keeps the saves") or logged(dump, "Web: persistent storage not granted"), \
        [line["text"] for line in dump["log"] if line["text"].startswith("Web:")]


def test_a_page_being_hidden_writes_the_save_that_waits(game, ctx):
    game.stored()
    game.page.evaluate("window.realCommit = IDBTransaction.prototype.commit;"
                       " IDBTransaction.prototype.commit = function () { this.abort(); };")
    try:
        buy_energy(game)
        game.page.wait_for("Module.hookfallStorage.failures >= 1 && Module.hookfallStorage.pending.size > 0",
                           what="the save to fail")
    finally:
        game.page.evaluate("IDBTransaction.prototype.commit = window.realCommit;")
    wanted = game.dump()["save"]
    # No retry is due: only the page going to the background may write it now.
    game.page.evaluate("clearTimeout(Module.hookfallStorage.retryTimer); Module.hookfallStorage.retryTimer = 0;")
    assert game.page.evaluate("Module.hookfallStorage.pending.size") > 0
    game.page.evaluate("Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});"
                       "document.dispatchEvent(new Event('visibilitychange'));")
    try:
        game.stored()
    finally:
        game.page.evaluate("delete document.visibilityState; document.dispatchEvent(new Event('visibilitychange'));")
    assert game.stored_save() == wanted


def test_a_tab_closed_right_after_a_catch_keeps_the_catch_on_reopening(game, ctx):
    game.open("?seed=6")
    game.start_level()
    coins = catch_a_ball(game)
    # Closed at once: no wait for the save to land.
    ctx["browser"].close_page(game.page)
    game.attach(ctx["browser"].new_page())
    game.open()
    game.wait_scene("MainMenu")
    assert game.dump()["save"]["Coins"] == coins, f"the catch was lost ({game.dump()['save']['Coins']} != {coins})"


def test_two_tabs_never_mix_or_lose_progress(game, ctx):
    game.open()
    game.wait_scene("MainMenu")
    game.stored()
    other = Game(ctx["browser"].new_page(), game.base_url)
    try:
        other.page.send("Page.navigate", url=game.base_url)
        other.page.wait_for("document.getElementById('elsewhere') && document.getElementById('elsewhere')"
                            ".classList.contains('shown')", what="the second tab to say the game is open elsewhere")
        assert other.page.evaluate("window.hookfallFirstFrameMs === undefined && !Module.hookfallStorage.owner"), \
            "the second tab started a game of its own"
        # The player goes back to the first tab, which plays on and saves.
        game.page.send("Page.bringToFront")
        buy_energy(game)
        game.stored()
        first = game.dump()["save"]
        # In the second tab the player takes over: it starts from the first tab's progress.
        other.page.send("Page.bringToFront")
        x, y = other.page.evaluate("(function(){var r = document.getElementById('play-here').getBoundingClientRect();"
                                   " return [r.left + r.width / 2, r.top + r.height / 2];})()")
        other.touch("touchStart", [(0, (x, y))])
        other.touch("touchEnd", [])
        other.page.wait_for("window.hookfallFirstFrameMs !== undefined", what="the second tab's game")
        other.wait_scene("MainMenu")
        assert other.dump()["save"] == first, "the second tab did not start from the first tab's progress"
        # The first tab gives up at once: it no longer saves, and its game stands still.
        game.page.wait_for("!Module.hookfallStorage.owner && document.getElementById('elsewhere').classList"
                           ".contains('shown')", what="the first tab to give up the game")
        game.page.send("Page.bringToFront")
        game.page.wait_for("JSON.parse(UTF8ToString(Module._HookfallWebDumpState())).log.some(l => l.text ==="
                           " 'Web: the game goes on in another tab; this one stops')", what="the first tab to stop")
        frames = game.frames()
        game.key("1", "Digit1", 49)
        time.sleep(0.5)  # nothing may happen here, however long it is
        assert game.frames() == frames, "the first tab's game runs on"
        assert game.dump()["save"] == first
        assert logged(game.dump(), "Web: the game was opened in another tab; this tab no longer saves")
        # The second tab's progress is what stays, even once the first is opened again.
        other.page.send("Page.bringToFront")
        buy_energy(other)
        other.stored()
        second = other.dump()["save"]
        assert second["Coins"] == first["Coins"] - 10, (first, second)
    finally:
        ctx["browser"].close_page(other.page)
    game.page.send("Page.bringToFront")
    game.open()
    game.wait_scene("MainMenu")
    assert game.dump()["save"] == second, "the first tab brought its older progress back"


def press_play_here(game):
    x, y = game.page.evaluate("(function(){var r = document.getElementById('play-here').getBoundingClientRect();"
                              " return [r.left + r.width / 2, r.top + r.height / 2];})()")
    game.touch("touchStart", [(0, (x, y))])
    game.touch("touchEnd", [])


def test_the_tab_that_lost_the_game_takes_it_back_with_the_newer_progress(game, ctx):
    game.open()
    game.wait_scene("MainMenu")
    other = Game(ctx["browser"].new_page(), game.base_url)
    try:
        other.page.send("Page.navigate", url=game.base_url)
        other.page.wait_for("document.getElementById('elsewhere') && document.getElementById('elsewhere')"
                            ".classList.contains('shown')", what="the second tab's notice")
        press_play_here(other)
        other.page.wait_for("window.hookfallFirstFrameMs !== undefined", what="the second tab's game")
        other.wait_scene("MainMenu")
        buy_energy(other)
        other.stored()
        newer = other.dump()["save"]
        # Back in the first tab, which shows the notice now: PLAY HERE starts it again, from the
        # second tab's progress, and the second tab gives up.
        game.page.send("Page.bringToFront")
        game.page.wait_for("document.getElementById('elsewhere').classList.contains('shown')",
                           what="the first tab's notice")
        game.page.evaluate("window.hookfallFirstFrameMs = undefined")
        press_play_here(game)
        # The tab reloads itself: the old page may vanish under an evaluation.
        deadline = time.monotonic() + 30
        while True:
            try:
                if game.page.evaluate("window.hookfallFirstFrameMs !== undefined && Module.hookfallStorage.owner"):
                    break
            except BrowserError:
                pass
            assert time.monotonic() < deadline, "the first tab did not play again"
            time.sleep(0.05)
        game.wait_scene("MainMenu")
        assert game.dump()["save"] == newer, "the first tab came back with its own older progress"
        other.page.wait_for("!Module.hookfallStorage.owner && document.getElementById('elsewhere').classList"
                            ".contains('shown')", what="the second tab to give up")
    finally:
        ctx["browser"].close_page(other.page)


def test_the_manifest_offers_a_maskable_icon_a_description_and_screenshots(game, ctx):
    with open(os.path.join(ctx["web_build"], "manifest.webmanifest")) as f:
        manifest = json.load(f)
    assert manifest.get("description"), "no description"
    maskable = [icon for icon in manifest["icons"] if "maskable" in icon.get("purpose", "")]
    assert maskable, "no maskable icon"
    assert manifest.get("screenshots"), "no screenshots"
    for entry in maskable + manifest["screenshots"]:
        with open(os.path.join(ctx["web_build"], entry["src"]), "rb") as f:
            data = f.read()
        size = f"{int.from_bytes(data[16:20], 'big')}x{int.from_bytes(data[20:24], 'big')}"
        assert data[:8] == b"\x89PNG\r\n\x1a\n" and size == entry["sizes"], f"{entry}: a {size} file"
    # The maskable icon fills its square to the edges (the launcher cuts its own shape out of it).
    width, rows = decode_png_rows(open(os.path.join(ctx["web_build"], maskable[0]["src"]), "rb").read())
    assert all(rows[y][x] != (0, 0, 0) for x, y in ((0, 0), (width - 1, 0), (0, width - 1))), "transparent corners"
    errors = game.page.send("Page.getInstallabilityErrors").get("installabilityErrors", [])
    assert not errors, f"installability errors: {errors}"


def test_a_session_recorded_in_the_page_replays_the_same_on_the_desktop(game, ctx):
    hookfall = ctx["hookfall"]
    assert hookfall, "needs --hookfall (the desktop build) to replay the recording"
    game.clear_storage()
    game.open("?record=1&seed=6")
    game.start_level()
    coins = catch_a_ball(game)
    hook = game.point("HookButton")
    push = game.point("PushButton")
    for _ in range(2):
        game.touch("touchStart", [(0, hook)])
        time.sleep(0.3)
        game.touch("touchStart", [(0, hook), (1, push)])
        time.sleep(0.3)
        game.touch("touchEnd", [])
        time.sleep(0.3)
    path = game.page.evaluate("UTF8ToString(Module._HookfallWebFinishRecording())")
    assert path, "the page did not finish its recording"
    web_dump = game.dump()
    recording = game.page.evaluate(f"FS.readFile({json.dumps(path)}, {{encoding: 'utf8'}})")
    work = ctx["work"]
    with open(os.path.join(work, "web-session.txt"), "w") as out:
        out.write(recording)
    data = tempfile.mkdtemp(dir=work)
    desktop_dump = os.path.join(work, "desktop-dump.json")
    run = subprocess.run([hookfall, "--headless", "--replay", os.path.join(work, "web-session.txt"),
                          "--data-dir", data, "--dump-state", desktop_dump], capture_output=True, text=True,
                         timeout=120)
    assert run.returncode == 0, run.stderr
    with open(desktop_dump) as f:
        replayed = json.load(f)
    with open(os.path.join(work, "web-dump.json"), "w") as out:
        json.dump(web_dump, out, indent=1)
    assert recording.count("\nframe ") >= 6, "the recording holds the touches"
    # What the hook does after the first catch depends on when the fingers came: only the
    # catch itself is certain; the end state is the replay's to match.
    assert web_dump["save"]["Coins"] >= coins, "the session's catch is in its end state"
    assert replayed["frames"] == web_dump["frames"]
    for key in ("scene", "time", "save", "objects"):
        assert replayed[key] == web_dump[key], f"'{key}' differs (see {work}/web-dump.json and desktop-dump.json)"


def desktop_progress(hookfall, *args):
    """The desktop build's progress command: (exit code, stdout, stderr)."""
    run = subprocess.run([hookfall, *args], capture_output=True, text=True, timeout=60)
    return run.returncode, run.stdout, run.stderr


def desktop_save(folder):
    with open(os.path.join(folder, "SavedGame.json")) as f:
        return json.load(f)


def leave_page(game):
    """Away from the page, so the next address (the same with another fragment) loads anew."""
    game.page.send("Page.navigate", url="about:blank")
    game.page.wait_for("location.href === 'about:blank' && document.readyState === 'complete'",
                       what="the blank page")


def open_fresh(game, fragment=""):
    """A new game on the page (storage cleared), opened at the page's address plus fragment."""
    leave_page(game)
    game.clear_storage()
    game.open(fragment)
    game.wait_scene("MainMenu")


def progress_card(save, hooks):
    return f"LEVEL {save['Level']}\n{save['Coins']} COINS\n{hooks} {'HOOK' if hooks == 1 else 'HOOKS'} BOUGHT"


def text_of(dump, name):
    entry = find(dump, name)
    return entry and entry.get("text")


def test_progress_moves_between_the_page_and_the_desktop_both_ways(game, ctx):
    hookfall = ctx["hookfall"]
    assert hookfall, "needs --hookfall (the desktop build) to move progress to and from the page"
    work = ctx["work"]
    # The page's progress: a game of its own (an energy pack bought: coins and energy moved).
    open_fresh(game)
    game.tap("Pack1Button")
    game.wait_state("find(d, 'CoinsText').text === '90'", what="the pack bought")
    game.stored()
    page_save = game.stored_save()
    assert page_save["Coins"] == 90 and page_save["Energy"] == 6, page_save

    # Page -> desktop: the exported file and the copied link, each into a desktop folder.
    game.tap("ProgressButton")
    game.tap("ProgressExportButton")
    exported = game.page.wait_for("Module.hookfallExport && Module.hookfallExport.copied !== undefined &&"
                                  " Module.hookfallExport", what="the export")
    game.wait_state("find(d, 'ProgressStatus').text.startsWith('Saved hookfall-progress.txt')",
                    what="the panel saying what the export did")
    assert exported["link"].startswith(game.base_url.split("?")[0] + "#progress="), exported["link"]
    page_file = os.path.join(work, "page-progress.txt")
    with open(page_file, "w") as out:
        out.write(exported["text"])
    summary = f"level {page_save['Level']}, {page_save['Coins']} coins, no hooks bought"
    for source in (page_file, exported["link"]):
        data = tempfile.mkdtemp(dir=work)
        code, out, err = desktop_progress(hookfall, "--data-dir", data, "--import-progress", source)
        assert code == 0, err
        assert out == f"hookfall: progress imported: {summary}\n", out
        for key in ("Level", "Coins", "Energy", "hashOfSaveData"):
            assert desktop_save(data)[key] == page_save[key], f"{key} moved from the page"

    # Desktop -> page: the desktop's export of that progress, by link and by file, into a new
    # game on the page, replaced only on REPLACE.
    code, out, err = desktop_progress(hookfall, "--data-dir", data, "--export-progress",
                                      os.path.join(work, "desktop-progress.txt"))
    assert code == 0, err
    fragment = out.split("link (after the game page's address): ")[1].strip()
    assert fragment.startswith("#progress="), out

    open_fresh(game, fragment)
    try:
        game.wait_state("find(d, 'ProgressReplaceButton') && find(d, 'ProgressReplaceButton').shown", what="both progresses")
    except BrowserError as error:
        raise AssertionError(f"{error}; the panel says {text_of(game.dump(), 'ProgressStatus')!r}")
    dump = game.dump()
    assert text_of(dump, "ProgressHereText") == progress_card({"Level": 1, "Coins": 100}, 0)
    assert text_of(dump, "ProgressIncomingText") == progress_card(page_save, 0)
    assert text_of(dump, "ProgressIncomingCaption") == "THE LINK"
    assert game.page.evaluate("location.hash") == "", "the link's fragment left the address"
    game.tap("ProgressReplaceButton")
    game.wait_state("find(d, 'ProgressStatus') && find(d, 'ProgressStatus').text.startsWith('Progress replaced')",
                    what="the replaced progress")
    game.stored()
    assert game.stored_save()["Coins"] == page_save["Coins"], "the link's progress is the page's now"
    assert game.stored_save()["Level"] == page_save["Level"]

    # The file through the page's file picker; KEEP changes nothing, REPLACE takes it.
    open_fresh(game)
    game.page.send("Page.setInterceptFileChooserDialog", enabled=True)
    try:
        for answer in ("ProgressKeepButton", "ProgressReplaceButton"):
            game.tap("ProgressButton")
            game.tap("ProgressImportButton")
            node = game.page.send("Runtime.evaluate", expression="document.getElementById('hookfall-progress-file')")
            game.page.send("DOM.setFileInputFiles", files=[os.path.join(work, "desktop-progress.txt")],
                           objectId=node["result"]["objectId"])
            game.wait_state("find(d, 'ProgressReplaceButton') && find(d, 'ProgressReplaceButton').shown", what="the file shown")
            assert text_of(game.dump(), "ProgressIncomingCaption") == "THE FILE"
            game.tap(answer)
            if answer == "ProgressKeepButton":
                game.wait_state("find(d, 'ProgressStatus').text === \"Kept this device's progress.\"", what="kept")
                game.stored()
                assert game.stored_save()["Coins"] == 100, "KEEP changed nothing"
                game.tap("ProgressCloseButton")
        game.wait_state("find(d, 'ProgressStatus') && find(d, 'ProgressStatus').text.startsWith('Progress replaced')",
                        what="the file's progress")
        game.stored()
        assert game.stored_save()["Coins"] == page_save["Coins"], "the picked file's progress is the page's now"
    finally:
        game.page.send("Page.setInterceptFileChooserDialog", enabled=False)


def test_a_bad_progress_link_or_file_changes_nothing_in_the_page(game, ctx):
    open_fresh(game)
    game.stored()
    before = game.stored_file("SavedGame.json")
    good = "#progress=" + base64.urlsafe_b64encode(zlib.compress(b"Hookfall progress 1\n", 9)[2:-4]).decode().rstrip("=")
    cases = [
        ("#progress=AQUA-v9oZWxs", "That link is cut short. Nothing changed."),
        ("#progress=%%%", "That link is damaged. Nothing changed."),
        (good, "That link is cut short. Nothing changed."),
    ]
    for fragment, notice in cases:
        leave_page(game)
        game.open(fragment)
        game.wait_state(f"find(d, 'ProgressStatus') && find(d, 'ProgressStatus').text === {json.dumps(notice)}",
                        what=notice)
        assert game.page.evaluate("location.hash") == "", "the bad link's fragment left the address"
        assert find(game.dump(), "ProgressReplaceButton") is None, "nothing offered to replace"
        game.stored()
        assert game.stored_file("SavedGame.json") == before, "the bad link changed the save"
    # A picture offered as a progress file.
    picture = os.path.join(ctx["work"], "not-progress.png")
    with open(picture, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + bytes(range(256)))
    game.page.send("Page.setInterceptFileChooserDialog", enabled=True)
    try:
        game.tap("ProgressImportButton")
        node = game.page.send("Runtime.evaluate", expression="document.getElementById('hookfall-progress-file')")
        game.page.send("DOM.setFileInputFiles", files=[picture], objectId=node["result"]["objectId"])
        game.wait_state("find(d, 'ProgressStatus').text === 'That file is not a text file. Nothing changed.'",
                        what="the picture refused")
    finally:
        game.page.send("Page.setInterceptFileChooserDialog", enabled=False)
    game.stored()
    assert game.stored_file("SavedGame.json") == before, "the bad file changed the save"


def run_end_state(dump):
    """What a watched run and the attempt it came from agree on: the record, the scene, and the
    shown objects with their texts and places (not what only one of them shows: the watched
    run's banner, SHARE's caption)."""
    objects = sorted(json.dumps([o["path"], o.get("text"), o.get("position")]) for o in dump["objects"]
                     if o.get("shown", True) and "WatchedRun" not in o["path"] and "ShareButton" not in o["path"])
    return {"save": dump["save"], "scene": dump["scene"], "objects": objects}


def close_an_ad(game, seconds=15):
    """A full-screen ad takes all input: a player closes it once its close control shows."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        box = game.page.evaluate("(function(){var s = UTF8ToString(Module._HookfallWebAdClose()); if (!s) return null;"
                                 " var r = Module.canvas.getBoundingClientRect(); var v = s.split(' ').map(Number);"
                                 " return [r.left + v[0], r.top + v[1], v[2], v[3]];})()")
        if box:
            x, y, w, h = box
            game.tap_at(x + w / 2, y + h / 2)
            game.page.wait_for("UTF8ToString(Module._HookfallWebAdClose()) === ''", what="the ad to close")
            return
        time.sleep(0.2)


def play_and_share_a_run(game):
    """Level 1 played by one finger on the hook until it is lost, then SHARE: the run link."""
    game.clear_storage()
    game.open()
    game.start_level()
    try:
        catch_a_ball(game, timeout=40)
    except AssertionError:
        pass  # a caught ball makes the run richer; without one it is still a run
    game.wait_state("find(d, 'GameOverPanel') !== null", what="the level to be lost", timeout=240)
    close_an_ad(game)
    game.wait_frames(90)  # the game-over steps are over: the game stands still
    game.tap("ShareButton")
    game.wait_state("d.runLink.indexOf('#run=') > 0", what="SHARE to make a link")
    dump = game.dump()
    assert game.page.evaluate("window.hookfallSharedLink") == dump["runLink"], "the page was not handed the link"
    assert dump["runLink"].startswith(game.base_url + "#run="), dump["runLink"][:80]
    assert len(dump["runLink"]) < 4096, f"a short attempt made a {len(dump['runLink'])}-character link"
    return dump


def watch(game, link):
    """Opens the link and waits for its run to end; the dump at the end."""
    # From another document: a page that differs only in its fragment is not loaded again.
    game.page.send("Page.navigate", url="about:blank")
    game.page.wait_for("location.href === 'about:blank'", what="a blank page")
    game.page.send("Page.navigate", url=link)
    game.page.wait_for("window.hookfallFirstFrameMs !== undefined && typeof Module._HookfallWebDumpState"
                       " === 'function'", what="the watched run's first frame")
    game.wait_state("d.watchedRun && d.watchedRun.ended", what="the watched run to end", timeout=240)
    game.wait_frames(90)
    dump = game.dump()
    assert not dump["watchedRun"]["diverged"], [l["text"] for l in dump["log"] if "Run:" in l["text"]]
    assert find(dump, "WatchedRunTitle")["text"].endswith("'S RUN"), find(dump, "WatchedRunTitle")
    return dump


def play_yourself(game):
    """The watched run's end control: the watcher's own page, without the run, at its menu."""
    close_an_ad(game)  # an ad over the run's end takes every tap until it is closed
    game.tap("WatchedRunPlayYourself")
    game.page.wait_for("location.hash === '' && location.search.indexOf('scene=MainMenu') >= 0 &&"
                       " window.hookfallFirstFrameMs !== undefined && typeof Module._HookfallWebDumpState"
                       " === 'function'", what="the watcher's own page", timeout=30)
    game.wait_scene("MainMenu")
    assert "watchedRun" not in game.dump(), "the watcher's own page still watches the run"


def test_a_run_shared_from_the_page_plays_the_same_in_another_profile_and_on_the_desktop(game, ctx):
    shared = play_and_share_a_run(game)
    link = shared["runLink"]
    game.stored()
    own_save = game.stored_save()
    # Another browser profile: nothing of the sharer's is there, and the watcher's own store
    # stays empty.
    other_browser = Browser()
    try:
        other = Game(other_browser.page(), game.base_url)
        watched = watch(other, link)
        assert run_end_state(watched) == run_end_state(shared), "the run played differently in another profile"
        assert other.stored_file("SavedGame.json") is None, "watching wrote a save into the watcher's store"
        # At the run's end PLAY YOURSELF leads to the watcher's own game at its menu.
        play_yourself(other)
    finally:
        other_browser.stop()
    # The same profile in a tab of its own: the sharer's progress is what it was.
    watched_here = watch(game, link)
    assert run_end_state(watched_here) == run_end_state(shared)
    assert game.stored_save() == own_save, "watching changed the watcher's stored progress"
    # The desktop build, headless, from a file holding the link: the same end state, and its
    # data folder is never written.
    hookfall = ctx["hookfall"]
    assert hookfall, "needs --hookfall (the desktop build) to watch the run"
    work = ctx["work"]
    link_file = os.path.join(work, "run-link.txt")
    with open(link_file, "w") as out:
        out.write(link + "\n")
    data = tempfile.mkdtemp(dir=work)
    desktop_dump = os.path.join(work, "run-desktop-dump.json")
    run = subprocess.run([hookfall, "--headless", "--replay", link_file, "--data-dir", data, "--frames",
                          str(watched["watchedRun"]["frame"] + 1), "--dump-state", desktop_dump],
                         capture_output=True, text=True, timeout=180)
    assert run.returncode == 0, run.stderr
    with open(desktop_dump) as f:
        replayed = json.load(f)
    assert replayed["watchedRun"]["ended"] and not replayed["watchedRun"]["diverged"]
    assert run_end_state(replayed) == run_end_state(shared), f"the desktop played the run differently (see {work})"
    assert os.listdir(data) == [], f"the desktop's watched run wrote into its data folder: {os.listdir(data)}"


def test_a_bad_run_link_gives_one_notice_and_the_players_own_game(game, ctx):
    game.clear_storage()
    game.open()
    game.wait_scene("MainMenu")
    game.stored()
    own_save = game.stored_save()
    for n, fragment in enumerate(("#run=AAAA", "#run=" + "A" * 90000, "#run=not*base64")):
        # Each in another query, so each is a page of its own, not the last one's fragment.
        game.page.send("Page.navigate", url=f"{game.base_url}?n={n}{fragment}")
        game.page.wait_for("!!document.getElementById('run-notice') &&"
                           " document.getElementById('run-notice').classList.contains('shown')",
                           what=f"the notice for {fragment[:20]}")
        game.wait_scene("MainMenu", timeout=30)
        dump = game.dump()
        assert "watchedRun" not in dump, "a bad link was watched"
        assert sum("run link" in l["text"] or "holds no run" in l["text"] for l in dump["log"]) == 1, dump["log"]
        assert game.stored_save() == own_save, "a bad link changed the progress"


def test_after_the_first_visit_the_game_starts_without_the_server(game, ctx):
    game.open()
    game.page.wait_for("navigator.serviceWorker.controller !== null && navigator.serviceWorker.controller.state"
                       " === 'activated'", what="the service worker to take the page")
    # Every file of the page is in the worker's cache once the worker is installed.
    deadline = time.monotonic() + 20
    while game.page.evaluate("caches.open('hookfall-v1').then(c => c.keys()).then(k => k.length)",
                             await_promise=True) < 8:
        assert time.monotonic() < deadline, "the service worker did not cache the page's files"
        time.sleep(0.1)
    ctx["server"].shutdown()
    ctx["server"].server_close()
    game.reload()
    game.wait_scene("MainMenu")


# ---- figures for docs/benchmarks.md (--measure): printed, never pass or fail on their values -------

def measure_download_size(game, ctx):
    """What the server sends a browser that takes brotli: each file's brotli copy where it has one."""
    total = 0
    for name in ("index.html", "hookfall.js", "hookfall.wasm", "hookfall.data", "manifest.webmanifest", "sw.js",
                 "icon-192.png", "icon-512.png"):
        path = os.path.join(ctx["web_build"], name)
        size = os.path.getsize(path + ".br" if os.path.exists(path + ".br") else path)
        ctx["figures"][f"served {name} (KB)"] = round(size / 1024)
        total += size
    ctx["figures"]["served page in all (KB)"] = round(total / 1024)


class CountingHandler(QuietHandler):
    """Counts the body bytes the server sends (a 304 sends none) and which paths it sent whole."""
    sent = 0
    bodies = []

    def copyfile(self, source, outputfile):
        data = source.read()
        CountingHandler.sent += len(data)
        CountingHandler.bodies.append(urllib.parse.urlsplit(self.path).path)
        outputfile.write(data)


def counting_server(folder):
    CountingHandler.sent, CountingHandler.bodies = 0, []
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(CountingHandler, directory=os.path.abspath(folder)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def wait_until_installed(page):
    """The service worker controls the page and holds every file of it."""
    page.wait_for("navigator.serviceWorker.controller !== null", what="the service worker")
    deadline = time.monotonic() + 30
    while page.evaluate("caches.open('hookfall-v1').then(c => c.keys()).then(k => k.length)", await_promise=True) < 8:
        assert time.monotonic() < deadline, "the service worker did not cache the page's files"
        time.sleep(0.1)


def measure_bytes_over_the_wire(game, ctx):
    """A first visit with nothing cached (the service worker's own install included), then a
    visit from the cache: the bodies the server sent, as the page's own server compresses them."""
    server = counting_server(ctx["web_build"])
    try:
        page = Game(game.page, f"http://127.0.0.1:{server.server_address[1]}/index.html")
        page.open()
        wait_until_installed(page.page)
        time.sleep(1)
        ctx["figures"]["first visit over the wire, worker's install included (KB)"] = round(CountingHandler.sent / 1024)
        CountingHandler.sent = 0
        page.page.send("Page.navigate", url="about:blank")
        time.sleep(0.3)
        page.open()
        time.sleep(1)
        ctx["figures"]["second visit over the wire (KB)"] = round(CountingHandler.sent / 1024, 1)
    finally:
        server.shutdown()
        server.server_close()


def measure_first_frame(game, ctx):
    game.clear_storage()
    times = sorted(game.open() for _ in range(5))
    ctx["figures"]["navigation to first frame (ms, median of 5)"] = round(times[2])


def measure_a_frame_in_play_and_a_save(game, ctx):
    game.clear_storage()
    game.open()
    game.start_level()
    time.sleep(3)  # 120 frames and more of play
    ctx["figures"]["one frame in play (ms, median of 120)"] = round(
        game.page.evaluate("Module._HookfallWebFrameMillis()"), 3)
    game.stored()
    ctx["figures"]["a save reaching IndexedDB (ms)"] = round(game.page.evaluate("Module.hookfallStorage.lastMs"), 2)


def decode_png_rows(data):
    """(width, rows of (r, g, b) tuples) of a PNG as decode_png reads it."""
    width = int.from_bytes(data[16:20], "big")
    pixels = decode_png(data)
    triples = [tuple(pixels[i:i + 3]) for i in range(0, len(pixels), 3)]
    return width, [triples[y * width:(y + 1) * width] for y in range(len(triples) // width)]


def decode_png(data):
    """RGB bytes of an 8-bit RGB or RGBA PNG without interlacing (what Chromium writes)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            channels = {2: 3, 6: 4}[body[9]]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, out, prev = zlib.decompress(idat), width * channels, bytearray(), bytearray(width * channels)
    for row in range(height):
        kind, line = raw[row * (stride + 1)], bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        for x in range(width):
            out += line[x * channels:x * channels + 3]
        prev = line
    return bytes(out)


# In order: each builds on the state the one before left (a level started, coins earned).
TESTS = [
    test_a_bad_run_link_gives_one_notice_and_the_players_own_game,
    test_a_run_shared_from_the_page_plays_the_same_in_another_profile_and_on_the_desktop,
    test_the_server_sends_the_coding_the_browser_accepts,
    test_a_first_visit_sends_each_file_once,
    test_the_page_arrives_compressed,
    test_page_loads_and_draws_the_menu,
    test_a_computers_wide_window_keeps_the_centred_9_by_16_column,
    test_a_phone_held_sideways_pauses_under_a_turn_notice_and_resumes_upright,
    test_the_canvas_follows_a_change_of_the_pixel_ratio_alone,
    test_a_tall_phone_draws_the_bands_and_keeps_controls_out_of_the_insets,
    test_the_page_offers_no_exit_and_the_phones_back_is_the_games_back,
    test_an_installed_page_opened_fresh_leaves_at_the_first_back_from_the_menu,
    test_the_canvas_is_not_blank,
    test_tap_play_and_start_starts_the_level,
    test_keys_press_the_front_end_controls_in_the_page,
    test_the_full_screen_ads_close_control_shows_its_cross,
    test_a_finger_on_the_hook_catches_a_ball_and_coins_rise,
    test_two_fingers_hold_hook_and_push_together,
    test_a_reload_keeps_coins_and_level,
    test_a_hidden_page_stops_game_time,
    test_a_damaged_stored_save_is_replaced_by_a_new_game_with_the_warning,
    test_the_speaker_control_mutes_the_page_and_a_reload_keeps_it,
    test_a_damaged_stored_save_is_kept_aside_in_the_browser,
    test_a_foreign_stored_entry_is_kept_aside_and_warned_about,
    test_a_failing_indexeddb_write_is_kept_retried_and_lands_once_it_works,
    test_a_page_being_hidden_writes_the_save_that_waits,
    test_a_tab_closed_right_after_a_catch_keeps_the_catch_on_reopening,
    test_two_tabs_never_mix_or_lose_progress,
    test_the_tab_that_lost_the_game_takes_it_back_with_the_newer_progress,
    test_the_manifest_offers_a_maskable_icon_a_description_and_screenshots,
    test_a_session_recorded_in_the_page_replays_the_same_on_the_desktop,
    test_progress_moves_between_the_page_and_the_desktop_both_ways,
    test_a_bad_progress_link_or_file_changes_nothing_in_the_page,
    test_after_the_first_visit_the_game_starts_without_the_server,  # last: it stops the server
]
MEASURES = [measure_download_size, measure_bytes_over_the_wire, measure_first_frame, measure_a_frame_in_play_and_a_save]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web_build")
    parser.add_argument("--hookfall", help="the desktop build's hookfall, to replay a page's recording")
    parser.add_argument("--work", help="folder for the recording and dumps (default: a new temporary one)")
    parser.add_argument("-k", help="run only the tests whose names contain this")
    parser.add_argument("--measure", action="store_true", help="measure the figures of docs/benchmarks.md instead of testing")
    args = parser.parse_args()
    for needed in ("hookfall.js", "hookfall.wasm", "index.html"):
        if not os.path.exists(os.path.join(args.web_build, needed)):
            print(f"browser tests: {needed} is missing in {args.web_build}; build the page first", file=sys.stderr)
            return 1
    work = args.work or tempfile.mkdtemp(prefix="hookfall-web-test-")
    os.makedirs(work, exist_ok=True)
    server = serve(os.path.abspath(args.web_build))
    base_url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = Browser()
    ctx = {"hookfall": args.hookfall, "work": work, "figures": {}, "web_build": args.web_build, "server": server,
           "browser": browser}
    passed = failed = 0
    try:
        game = Game(browser.page(), base_url)
        game.clear_storage()
        for test in MEASURES if args.measure else TESTS:
            if args.k and args.k not in test.__name__:
                continue
            started = time.monotonic()
            try:
                test(game, ctx)
                passed += 1
                print(f"PASS {test.__name__} ({time.monotonic() - started:.1f} s)", flush=True)
            except (AssertionError, BrowserError, subprocess.SubprocessError, OSError) as error:
                failed += 1
                print(f"FAIL {test.__name__}: {error}", flush=True)
                traceback.print_exc(limit=3)
                for line in game.page.console()[-15:]:
                    print(f"  page: {line[:300]}")
    finally:
        browser.stop()
        server.shutdown()
    for name, value in ctx["figures"].items():
        print(f"figure: {name}: {value}")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
