#!/usr/bin/python3
"""Writes the browser game's table of resources: every picture path, and every sound
path with its length in seconds, read from the original WAV files at build time.

A clip's length decides the game's timing, so it must be exactly what the desktop reads
from the same file (data size over byte rate, as a double), never a length measured
from the compressed copy the page plays. Usage:
    assettable.py OUT.cpp ROOT...
Roots are searched in order; the first file of a path wins, as on the desktop.
"""

import os
import struct
import sys


def wav_length(path):
    """Seconds of a RIFF WAVE file, or None when it is not one we can read."""
    with open(path, "rb") as f:
        header = f.read(12)
        if len(header) < 12 or header[0:4] != b"RIFF" or header[8:12] != b"WAVE":
            return None
        byte_rate = 0
        while True:
            chunk = f.read(8)
            if len(chunk) < 8:
                return None
            ident, size = chunk[0:4], struct.unpack("<I", chunk[4:8])[0]
            if ident == b"fmt ":
                fmt = f.read(16)
                if size < 16 or len(fmt) < 16:
                    return None
                byte_rate = struct.unpack("<I", fmt[8:12])[0]
                f.seek(size - 16 + (size & 1), os.SEEK_CUR)
            elif ident == b"data":
                return None if byte_rate == 0 else size / byte_rate
            else:
                f.seek(size + (size & 1), os.SEEK_CUR)


def resources(roots):
    pictures, sounds = {}, {}
    for root in roots:
        for base, _, names in os.walk(root):
            for name in names:
                stem, ext = os.path.splitext(name)
                key = os.path.relpath(os.path.join(base, stem), root).replace(os.sep, "/")
                if ext == ".svg":
                    pictures.setdefault(key, True)
                elif ext == ".wav" and key not in sounds:
                    length = wav_length(os.path.join(base, name))
                    if length is not None:
                        sounds[key] = length
    return sorted(pictures), sorted(sounds.items())


def literal(text):
    return '"' + "".join(c if c.isascii() and c.isprintable() and c not in '"\\' else
                         "".join(f"\\x{b:02x}" for b in c.encode()) + '""' for c in text) + '"'


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    pictures, sounds = resources(argv[2:])
    lines = [
        "// Made at build time by src/frontends/web/pack/assettable.py; not edited by hand.",
        '#include "frontends/web/WebResources.h"',
        "",
        "namespace qm::web {",
        "",
        "const std::vector<std::string_view>& builtPictures() {",
        "    static const std::vector<std::string_view> paths = {",
        *[f"        {literal(p)}," for p in pictures],
        "    };",
        "    return paths;",
        "}",
        "",
        "const std::vector<BuiltSound>& builtSounds() {",
        "    static const std::vector<BuiltSound> sounds = {",
        *[f"        {{{literal(p)}, {length.hex()}}},  // {length!r} s" for p, length in sounds],
        "    };",
        "    return sounds;",
        "}",
        "",
        "}  // namespace qm::web",
        "",
    ]
    text = "\n".join(lines)
    out = argv[1]
    if not os.path.exists(out) or open(out, encoding="utf-8").read() != text:
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv)
