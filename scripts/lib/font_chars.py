#!/usr/bin/env python3
"""Every character the game can put on screen: printable ASCII (numbers and formatted values)
and every character of every string literal in the game's own code, escapes decoded (the
drawer's "\\xE2\\x9C\\x95" is the ad's close cross). The page's fonts are cut down to this set,
so a text or a drawn glyph can never fall outside them.
Usage: font_chars.py OUT.txt SOURCE_FOLDER... (writes the characters as UTF-8, one line)."""

import os
import re
import sys

SUFFIXES = (".cpp", ".h", ".hpp", ".cc")
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", "'": "'", '"': '"', "?": "?",
                  "a": "\a", "b": "\b", "f": "\f", "v": "\v"}
HEX = "0123456789abcdefABCDEF"
RAW_START = re.compile(r'(?:u8|[uUL])?R"([^ ()\\\t\n]{0,16})\(')


def decode_body(body):
    """The text of a literal's body: escapes turned into bytes (\\x, octal) or characters."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\" or i + 1 == len(body):
            out += c.encode("utf-8")
            i += 1
            continue
        n = body[i + 1]
        if n == "x":
            digits = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            if digits:
                out.append(int(digits.group(0), 16) & 0xFF)
                i += 2 + len(digits.group(0))
                continue
        elif n in "uU":
            width = 4 if n == "u" else 8
            digits = body[i + 2:i + 2 + width]
            if re.fullmatch(r"[0-9A-Fa-f]{%d}" % width, digits):
                out += chr(int(digits, 16)).encode("utf-8")
                i += 2 + width
                continue
        elif n in "01234567":
            digits = re.match(r"[0-7]{1,3}", body[i + 1:]).group(0)
            out.append(int(digits, 8) & 0xFF)
            i += 1 + len(digits)
            continue
        out += SIMPLE_ESCAPES.get(n, n).encode("utf-8")
        i += 2
    return out.decode("utf-8", errors="ignore")


def literals(source):
    """The string literals of C++ source text, comments and character literals left out."""
    i, found = 0, []
    while i < len(source):
        if source.startswith("//", i):
            end = source.find("\n", i)
            i = len(source) if end < 0 else end
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            i = len(source) if end < 0 else end + 2
        elif (raw := RAW_START.match(source, i)) and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            end = source.find(close, raw.end())
            end = len(source) if end < 0 else end
            found.append(source[raw.end():end])
            i = end + len(close)
        elif source[i] == "'" and 0 < i < len(source) - 1 and source[i - 1] in HEX and source[i + 1] in HEX:
            i += 1  # a digit separator (1'000)
        elif source[i] in "\"'":
            quote, j = source[i], i + 1
            while j < len(source) and source[j] != quote and source[j] != "\n":
                j += 2 if source[j] == "\\" else 1
            if quote == '"':
                found.append(decode_body(source[i + 1:j]))
            i = j + 1
        else:
            i += 1
    return found


def characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    with open(os.path.join(root, name), encoding="utf-8") as f:
                        for text in literals(f.read()):
                            chars.update(c for c in text if c.isprintable())
    return "".join(sorted(chars))


def main():
    out, folders = sys.argv[1], sys.argv[2:]
    text = characters(folders)
    # Rewritten only when the set changed, so the fonts are not cut again for nothing.
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text + "\n":
                return 0
    except OSError:
        pass
    with open(out + ".partial", "w", encoding="utf-8") as f:
        f.write(text + "\n")
    os.replace(out + ".partial", out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
