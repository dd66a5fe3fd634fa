#!/usr/bin/env python3
"""Writes the browser build's font table: the 16-dot font with only the
full-width glyphs that the game can print.

The full table (src/frontend/shared/font_16dot.inc) holds every JIS X 0208
glyph; the game's texts, in both languages, use a few hundred of them. Every
character outside ASCII that appears in the given sources (the text tables
and the game's other literals) is turned into its Shift-JIS code with the
game's own encoding table, and only those full-width glyphs are kept. The
half-width table is kept whole: it is small, and the game draws its maps
with it. A character the subset lacks shows the renderer's replacement
glyph, so a missing glyph is plain to see, never blank.

usage: tools/gen_web_font.py FULL_TABLE SJIS_ENCODE_TABLE OUTPUT SOURCE...
"""
import pathlib
import re
import sys

FULL_WIDTH_ROW = re.compile(r"^\s*\{0x([0-9A-Fa-f]{4}), \{")
PAIR = re.compile(r"\{0x([0-9A-Fa-f]+), 0x([0-9A-Fa-f]{4})\}")


def encoding_table(path):
    return {int(u, 16): int(s, 16) for u, s in PAIR.findall(pathlib.Path(path).read_text(encoding="utf-8"))}


def wanted_codes(sources, encode):
    codes = set()
    for source in sources:
        for character in pathlib.Path(source).read_text(encoding="utf-8"):
            code = encode.get(ord(character))
            if code is not None:
                codes.add(code)
    return codes


def subset(full_table, codes):
    """The full table's text with the full-width rows not in `codes` left out."""
    out = []
    in_full_width = False
    kept = 0
    for line in full_table.splitlines(keepends=True):
        if "kFullWidthGlyphs[]" in line:
            in_full_width = True
        row = FULL_WIDTH_ROW.match(line) if in_full_width else None
        if row and int(row.group(1), 16) not in codes:
            continue
        if row:
            kept += 1
        out.append(line)
    return "".join(out), kept


def main(argv):
    if len(argv) < 5:
        sys.stderr.write(__doc__)
        return 2
    full_path, encode_path, output = argv[1], argv[2], pathlib.Path(argv[3])
    codes = wanted_codes(argv[4:], encoding_table(encode_path))
    text, kept = subset(pathlib.Path(full_path).read_text(encoding="utf-8"), codes)
    header = (
        "// Generated at build time by tools/gen_web_font.py: the full-width glyphs\n"
        f"// the game can print ({kept} of them), for the browser build.\n"
    )
    output.parent.mkdir(parents=True, exist_ok=True)
    new = header + text
    if not output.exists() or output.read_text(encoding="utf-8") != new:
        output.write_text(new, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
