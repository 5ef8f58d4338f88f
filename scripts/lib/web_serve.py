#!/usr/bin/env python3
"""Serves the built page (scripts/web): the right types for WebAssembly and the manifest, and
no caching headers of its own, so a reload after a rebuild gets the new files.
Usage: web_serve.py FOLDER [--port N] [--host ADDRESS]"""

import argparse
import functools
import http.server
import socket
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
         ".data": "application/octet-stream"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def guess_type(self, path):
        for suffix, kind in TYPES.items():
            if path.endswith(suffix):
                return kind
        return super().guess_type(path)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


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
