#!/usr/bin/python3
"""The page beside a reference page (a minimal Phaser 3 page doing level 1's kind of work), in
Debian's headless chromium as a phone meets them: 390 x 844 CSS pixels at ratio 3, touch, a
fresh profile per run, runs alternating between the variants. Prints medians and ranges and
writes every run to a JSON file. The figures go to docs/benchmarks.md; nothing here passes or
fails on them.

  ours_level  ?scene=GamePlay, no service worker: first visit, second and third load
  ours_splash the splash first, with the service worker: first visit (its install counted),
              then a start from the offline cache
  peer        the reference page at 720 x 1280; peer_hd at the screen's device pixels

Per load: navigation to the first drawn frame, the frames longer than 50 ms in the 3 s after
it (and the longest), and the bytes the server sent. After the third load of ours_level and
peer_hd, 5 s of play: main-thread CPU per frame and frames drawn.

Usage: page_side_by_side.py WEB_BUILD PEER_FOLDER RUNS OUT.json [VARIANTS]
(PEER_FOLDER holds the reference page's index.html, game.js and phaser.min.js.)"""

import functools
import http.server
import json
import os
import statistics
import sys
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "scripts", "lib"))
from cdp import Browser, BrowserError  # noqa: E402
import web_serve  # noqa: E402

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
NO_WORKER = "delete Navigator.prototype.serviceWorker;"  # the page then registers none
# Every animation frame's time from the document's start, and the main thread's long tasks.
FRAMES = """window.__frames = []; window.__tasks = [];
(function tick(t) { window.__frames.push(t); requestAnimationFrame(tick); })(0);
try { new PerformanceObserver(function (list) { list.getEntries().forEach(function (e) {
  window.__tasks.push([e.startTime, e.duration]); }); }).observe({type: "longtask", buffered: true}); } catch (e) {}"""
WINDOW_MS = 3000
LONG_MS = 50


def counting(handler):
    class Counting(handler):
        sent = [0]

        def log_message(self, *args):
            pass

        def copyfile(self, source, outputfile):
            data = source.read()
            self.sent[0] += len(data)
            outputfile.write(data)

    return Counting


def serve(folder, handler):
    cls = counting(handler)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(cls, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, cls.sent


def long_frames(frames, first_ms):
    """(count over LONG_MS, longest, second frame) of the frame intervals from the first drawn frame
    on, for WINDOW_MS."""
    span = [first_ms] + [t for t in frames if first_ms < t <= first_ms + WINDOW_MS]
    gaps = [b - a for a, b in zip(span, span[1:])]
    return sum(g > LONG_MS for g in gaps), max(gaps or [0]), gaps[0] if gaps else None


def load(page, url, first, sent):
    sent[0] = 0
    page.send("Page.navigate", url=url)
    first_ms = page.wait_for(first, timeout=90, what="the first frame")
    time.sleep(WINDOW_MS / 1000 + 0.3)
    frames = page.evaluate("window.__frames")
    count, longest, second = long_frames(frames, first_ms)
    # The main thread's own long tasks (over 50 ms) after the first frame, apart from frames
    # the browser was late with.
    tasks = [d for t, d in page.evaluate("window.__tasks") if first_ms - 1 <= t <= first_ms + WINDOW_MS]
    return {"first_ms": first_ms, "long_frames": count, "longest_ms": longest, "second_frame_ms": second,
            "long_tasks": len(tasks), "longest_task_ms": max(tasks or [0]), "bytes": sent[0]}


def start_level(page):
    dump = "JSON.parse(UTF8ToString(Module._HookfallWebDumpState()))"
    page.wait_for(f"typeof Module._HookfallWebDumpState === 'function' && {dump}.scene.name === 'GamePlay'",
                  what="play")
    x, y = page.wait_for(
        "(function(){var s=UTF8ToString(Module.ccall('HookfallWebPagePoint','number',['string'],['StartButton']));"
        "if(!s)return null;var r=Module.canvas.getBoundingClientRect();var p=s.split(' ').map(Number);"
        "return [r.left+p[0],r.top+p[1]];})()", what="START")
    page.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 0}])
    time.sleep(0.08)
    page.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    page.wait_for(f"!{dump}.objects.some(o => o.name === 'StartGame')", what="the level to start")


def play(page, ours):
    if ours:
        start_level(page)
    time.sleep(0.5)
    metric = lambda: {m["name"]: m["value"] for m in page.send("Performance.getMetrics")["metrics"]}
    f0, m0 = len(page.evaluate("window.__frames")), metric()
    time.sleep(5)
    f1, m1 = len(page.evaluate("window.__frames")), metric()
    frames = f1 - f0
    out = {"frames_5s": frames, "thread_ms_per_frame": (m1["ThreadTime"] - m0["ThreadTime"]) * 1000 / frames,
           "task_ms_per_frame": (m1["TaskDuration"] - m0["TaskDuration"]) * 1000 / frames}
    if ours:
        out["own_frame_ms"] = page.evaluate("Module._HookfallWebFrameMillis()")
    return out


def installed(page):
    """The service worker controls the page and keeps every file of its list."""
    page.wait_for("navigator.serviceWorker && navigator.serviceWorker.controller !== null", timeout=60,
                  what="the service worker")
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if page.evaluate("caches.keys().then(n => Promise.all(n.map(k => caches.open(k).then(c => c.keys()))))"
                         ".then(l => l.reduce((a, k) => a + k.length, 0))", await_promise=True) >= 8:
            return
        time.sleep(0.1)
    raise BrowserError("the service worker did not keep the page's files")


def run(variant, urls, sent):
    browser = Browser()
    try:
        page = browser.page()
        for domain in ("Page.enable", "Runtime.enable", "Performance.enable"):
            page.send(domain)
        page.send("Emulation.setDeviceMetricsOverride", **PHONE)
        page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.send("Page.addScriptToEvaluateOnNewDocument", source=FRAMES)
        ours = variant.startswith("ours")
        if variant != "ours_splash":
            page.send("Page.addScriptToEvaluateOnNewDocument", source=NO_WORKER)
        first = "window.hookfallFirstFrameMs" if ours else "window.peerFirstFrameMs"
        url = urls[variant]
        counter = sent["ours" if ours else "peer"]
        result = {"variant": variant}
        labels = ("cold", "cached") if variant == "ours_splash" else ("cold", "second", "third")
        for i, label in enumerate(labels):
            if i > 0:
                page.send("Page.navigate", url="about:blank")
                time.sleep(0.5)
            result[label] = load(page, url, first, counter)
            if variant == "ours_splash" and label == "cold":
                installed(page)
                time.sleep(1)
                result[label]["bytes_with_worker"] = counter[0]
        if variant in ("ours_level", "peer_hd", "peer"):
            result["play"] = play(page, ours)
        return result
    finally:
        browser.stop()


def summary(results):
    by = {}
    for r in results:
        if "error" not in r:
            by.setdefault(r["variant"], []).append(r)

    def med(variant, path):
        values = []
        for r in by.get(variant, []):
            v = r
            for key in path:
                v = v.get(key) if isinstance(v, dict) else None
            if v is not None:
                values.append(v)
        return (statistics.median(values), min(values), max(values)) if values else None

    rows = []
    for variant in ("ours_level", "ours_splash", "peer", "peer_hd"):
        for load_name in ("cold", "second", "third", "cached"):
            for key in ("first_ms", "long_frames", "longest_ms", "second_frame_ms", "long_tasks", "longest_task_ms",
                        "bytes", "bytes_with_worker"):
                m = med(variant, (load_name, key))
                if m:
                    rows.append((f"{variant} {load_name} {key}", m))
        for key in ("thread_ms_per_frame", "task_ms_per_frame", "frames_5s", "own_frame_ms"):
            m = med(variant, ("play", key))
            if m:
                rows.append((f"{variant} play {key}", m))
    return rows


def main():
    web_build, peer_folder, runs, out = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    variants = sys.argv[5].split(",") if len(sys.argv) > 5 else ["ours_level", "peer", "ours_splash", "peer_hd"]
    ours_server, ours_sent = serve(os.path.abspath(web_build), web_serve.Handler)
    peer_server, peer_sent = serve(os.path.abspath(peer_folder), http.server.SimpleHTTPRequestHandler)
    ours = f"http://127.0.0.1:{ours_server.server_address[1]}/index.html"
    peer = f"http://127.0.0.1:{peer_server.server_address[1]}/index.html"
    urls = {"ours_level": ours + "?scene=GamePlay", "ours_splash": ours, "peer": peer, "peer_hd": peer + "?hd=1"}
    sent = {"ours": ours_sent, "peer": peer_sent}
    results = []
    try:
        for i in range(runs):
            for variant in (variants if i % 2 == 0 else variants[::-1]):
                started = time.monotonic()
                try:
                    r = run(variant, urls, sent)
                except BrowserError as error:
                    r = {"variant": variant, "error": str(error)}
                r["iteration"] = i
                results.append(r)
                print(i, variant, f"{time.monotonic() - started:.0f} s", json.dumps(
                    {k: v for k, v in r.items() if k not in ("variant", "iteration")})[:400], flush=True)
                with open(out, "w") as f:
                    json.dump(results, f, indent=1)
    finally:
        ours_server.shutdown()
        peer_server.shutdown()
    for name, (m, lo, hi) in summary(results):
        print(f"{name:40s} {m:10.2f}  [{lo:.2f} - {hi:.2f}]")
    return 0


if __name__ == "__main__":
    sys.exit(main())
