#!/usr/bin/env python3
"""Every file and folder that docs/code.md names exists, so the map never points at code that
moved. A path is a word with a slash that starts at one of the top folders (engine/, game/,
scenes/, app/, tests/, fuzz/, bench/, scripts/, packaging/, cmake/, docs/), or a file name of
the root (CMakeLists.txt, README.md); a trailing "/" or punctuation is not part of it.
Usage: code_map_paths.py ROOT [DOC]"""
import pathlib
import re
import sys

TOPS = ("engine", "game", "scenes", "app", "tests", "fuzz", "bench", "scripts", "packaging",
        "cmake", "docs", ".ci")
PATH = re.compile(r"(?<![\w./-])((?:%s)/[\w./*-]*|CMakeLists\.txt|README\.md)" % "|".join(
    re.escape(t) for t in TOPS))


def named_paths(text):
    for match in PATH.finditer(text):
        path = match.group(1).rstrip(".,;:)")
        if path.endswith("/"):
            path = path[:-1]
        yield path


def main():
    root = pathlib.Path(sys.argv[1])
    doc = root / (sys.argv[2] if len(sys.argv) > 2 else "docs/code.md")
    text = doc.read_text(encoding="utf-8")
    missing = []
    seen = 0
    for path in sorted(set(named_paths(text))):
        seen += 1
        if "*" in path:
            if not list(root.glob(path)):
                missing.append(path)
        elif not (root / path).exists():
            missing.append(path)
    for path in missing:
        print(f"{doc.relative_to(root)} names {path}, which does not exist", file=sys.stderr)
    if seen == 0:
        print(f"{doc} names no path at all", file=sys.stderr)
        return 1
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
