#!/usr/bin/env python3
"""Serves the built page (scripts/web): the right types for WebAssembly and the manifest, each
file compressed as the browser accepts it (the brotli or gzip copy that scripts/lib/web_pack.py
made beside it, sent with its Content-Encoding), and revalidation on every load (ETag), so a
reload after a rebuild gets the new files and an unchanged file costs only its headers.
Usage: web_serve.py FOLDER [--port N] [--host ADDRESS]"""

import argparse
import email.utils
import functools
import http.server
import os
import socket
import sys
import urllib.parse
from http import HTTPStatus

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
         ".data": "application/octet-stream", ".html": "text/html", ".png": "image/png", ".json": "application/json"}
# Best first: brotli is smaller than gzip where the browser takes it.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (q above 0)."""
    allowed = set()
    for part in (header or "").split(","):
        name, _, params = part.partition(";")
        name = name.strip().lower()
        quality = 1.0
        for param in params.split(";"):
            key, _, value = param.partition("=")
            if key.strip().lower() == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            allowed.add(name)
    return allowed


def compressed_copy(path, original, allowed):
    """(path, coding) of the copy to send: a compressed one only when it is at least as new as
    the file itself, so a file rebuilt without repacking is never served from its old copy."""
    for coding, suffix in ENCODINGS:
        if coding not in allowed:
            continue
        try:
            copy = os.stat(path + suffix)
        except OSError:
            continue
        if copy.st_mtime_ns >= original.st_mtime_ns:
            return path + suffix, coding
    return path, None


class Handler(http.server.SimpleHTTPRequestHandler):
    def guess_type(self, path):
        for suffix, kind in TYPES.items():
            if path.endswith(suffix):
                return kind
        return super().guess_type(path)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and urllib.parse.urlsplit(self.path).path.endswith("/"):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()  # folders without a slash, listings and missing files as before
        try:
            original = os.stat(path)
            chosen, coding = compressed_copy(path, original, accepted_encodings(self.headers.get("Accept-Encoding")))
            f = open(chosen, "rb")
        except OSError:
            self.send_error(HTTPStatus.NOT_FOUND, "File not found")
            return None
        try:
            fs = os.fstat(f.fileno())
            tag = f'"{fs.st_mtime_ns:x}-{fs.st_size:x}{"-" + coding if coding else ""}"'
            if self.unchanged(tag, original):
                self.send_response(HTTPStatus.NOT_MODIFIED)
                self.send_common(tag)
                self.end_headers()
                f.close()
                return None
            self.send_response(HTTPStatus.OK)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Length", str(fs.st_size))
            if coding:
                self.send_header("Content-Encoding", coding)
            self.send_header("Last-Modified", email.utils.formatdate(original.st_mtime, usegmt=True))
            self.send_common(tag)
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def unchanged(self, tag, original):
        """Whether the browser's copy is current: by its ETag, or by its date where it sends no
        tag (Chromium sends only the date to a server that answers in HTTP/1.0, as this one)."""
        if "If-None-Match" in self.headers:
            return tag in [t.strip() for t in self.headers["If-None-Match"].split(",")]
        try:
            since = email.utils.parsedate_to_datetime(self.headers.get("If-Modified-Since", ""))
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        if since is None or since.tzinfo is None:
            return False
        return int(original.st_mtime) <= since.timestamp()

    def send_common(self, tag):
        self.send_header("ETag", tag)
        # Caches keep one copy per coding; every load asks whether the file changed.
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")


def own_addresses():
    """This machine's address on the local network, as a phone beside it would reach it."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            probe.connect(("192.0.2.1", 9))  # no packet is sent: this only picks the outgoing interface
            return [probe.getsockname()[0]]
    except OSError:
        return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="0.0.0.0")
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer((args.host, args.port), functools.partial(Handler, directory=args.folder))
    port = server.server_address[1]
    print(f"Hookfall is served at http://localhost:{port}/", flush=True)
    if args.host in ("0.0.0.0", ""):
        for address in own_addresses():
            print(f"From a phone on the same network: http://{address}:{port}/", flush=True)
    print("Stop with Ctrl+C.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
