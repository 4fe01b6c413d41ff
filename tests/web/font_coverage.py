#!/usr/bin/python3
"""Checks that the browser build's cut-down fonts show every text the game has as the whole
fonts do: every character of every string in the content (names and paths too, which costs
nothing) and the printable ASCII the code formats itself (numbers, prompts). A character of an
Arabic run is looked up in the Arabic faces, any other in the Latin faces, as the text shaper
picks them; one the whole face has must be in its cut-down copy.
Usage: font_coverage.py SUBSET_DIR CONTENT_DIR WHOLE_FONT..."""
import json
import os
import sys

from fontTools.ttLib import TTFont

LATIN = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]
ARABIC = ["NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"]
ARABIC_BLOCKS = [(0x0600, 0x06FF), (0x0750, 0x077F), (0x08A0, 0x08FF), (0xFB50, 0xFDFF), (0xFE70, 0xFEFF)]


def is_arabic(c):
    return any(lo <= ord(c) <= hi for lo, hi in ARABIC_BLOCKS)


def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings_of(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings_of(v)


def content_texts(content):
    """(file, string) for every string value of every JSON file under `content`."""
    for folder, _, names in os.walk(content):
        for name in sorted(names):
            if name.endswith(".json"):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    for s in strings_of(json.load(f)):
                        yield os.path.relpath(path, content), s


def needs(text):
    """(character, faces) pairs: an Arabic text's letters and its neutral characters (spaces,
    digits, punctuation) are shaped with the Arabic faces; Latin letters and any text without
    Arabic use the Latin faces."""
    arabic = any(is_arabic(c) for c in text)
    for c in text:
        if c in "\n\r\t":
            continue
        if is_arabic(c) or (arabic and not c.isalpha()):
            yield c, ARABIC
        else:
            yield c, LATIN


def main():
    subset_dir, content, whole_fonts = sys.argv[1], sys.argv[2], sys.argv[3:]
    cmaps, whole = {}, {}
    for path in whole_fonts:
        whole[os.path.basename(path)] = set(TTFont(path)["cmap"].getBestCmap())
    for name in LATIN + ARABIC:
        cmaps[name] = set(TTFont(os.path.join(subset_dir, name))["cmap"].getBestCmap())
        if name not in whole:
            sys.exit("font_coverage: the whole font %s is not given" % name)
    texts = [("the game's own text", "".join(chr(c) for c in range(0x20, 0x7F)))] + list(content_texts(content))
    missing = {}
    for where, text in texts:
        for c, faces in needs(text):
            for face in faces:
                if ord(c) in whole[face] and ord(c) not in cmaps[face]:
                    missing.setdefault((c, face), where)
    for (c, face), where in sorted(missing.items()):
        print("font_coverage: U+%04X %r (in %s) is not in %s" % (ord(c), c, where, face))
    if missing:
        sys.exit("font_coverage: %d characters are missing; widen web/font-unicodes.txt" % len(missing))
    print("font_coverage: the cut-down fonts keep every character of %d texts" % len(texts))


if __name__ == "__main__":
    main()
