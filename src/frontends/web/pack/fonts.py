#!/usr/bin/python3
"""Subsets the Noto fonts to the characters the game's texts use and writes them as WOFF2.

The texts live in the sources (the eight text tables, the language names), so every
character of every source file under the given folders is kept, with all of printable
ASCII and Latin-1 for numbers, names and what a player types. Usage:
    fonts.py OUT_DIR SOURCE_DIR... -- FACE=FONT_FILE[#INDEX]...
Each FACE becomes OUT_DIR/FACE.woff2; INDEX picks a face of a font collection (.ttc).
"""

import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE_SUFFIXES = (".cpp", ".h", ".js", ".html")


def characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    for folder in folders:
        for base, _, names in os.walk(folder):
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    with open(os.path.join(base, name), encoding="utf-8") as f:
                        chars.update(f.read())
    return {c for c in chars if c.isprintable() or c in "\u200c\u200d"}


def write_face(out_dir, face, source, chars):
    path, _, index = source.partition("#")
    font = TTFont(path, fontNumber=int(index or 0), lazy=False)
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]  # Devanagari's conjuncts and marks need their shaping rules
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    font.flavor = "woff2"
    font.save(os.path.join(out_dir, face + ".woff2"))


def main(argv):
    if "--" not in argv:
        sys.exit(__doc__)
    split = argv.index("--")
    out_dir, folders, faces = argv[1], argv[2:split], argv[split + 1 :]
    os.makedirs(out_dir, exist_ok=True)
    chars = characters(folders)
    for spec in faces:
        face, _, source = spec.partition("=")
        write_face(out_dir, face, source, chars)


if __name__ == "__main__":
    main(sys.argv)
