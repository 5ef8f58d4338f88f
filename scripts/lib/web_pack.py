#!/usr/bin/python3
"""Puts a brotli and a gzip copy beside every compressible file of the built page (the server,
scripts/lib/web_serve.py, sends the one the browser accepts). A copy carries its file's time,
so the server can tell a copy that is older than its file; an up-to-date copy is kept.
Usage: web_pack.py WEB_BUILD_DIR (Debian's python3 with python3-brotli)."""

import gzip
import os
import sys

import brotli

# Pictures are compressed already; everything else the page loads shrinks.
COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".txt")


def pack(path):
    source = os.stat(path)
    with open(path, "rb") as f:
        data = None
        for suffix, squeeze in ((".br", lambda d: brotli.compress(d, quality=11)),
                                (".gz", lambda d: gzip.compress(d, compresslevel=9, mtime=0))):
            out = path + suffix
            try:
                if os.stat(out).st_mtime_ns == source.st_mtime_ns:
                    continue
            except OSError:
                pass
            if data is None:
                data = f.read()
            # Written beside and renamed, so a server never sends half a copy.
            partial = out + ".partial"
            with open(partial, "wb") as w:
                w.write(squeeze(data))
            os.utime(partial, ns=(source.st_atime_ns, source.st_mtime_ns))
            os.replace(partial, out)


def main():
    folder = sys.argv[1]
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and name.endswith(COMPRESSIBLE):
            pack(path)
        elif name.endswith((".br", ".gz")) and not os.path.exists(path[:-3]):
            os.remove(path)  # its file is gone
    return 0


if __name__ == "__main__":
    sys.exit(main())
