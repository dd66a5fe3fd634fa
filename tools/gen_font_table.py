#!/usr/bin/env python3
"""Generates the 16-dot bitmap font of the pixel renderer.

Reads the public-domain Shinonome 16-dot fonts (Debian package
xfonts-shinonome) and writes src/frontend/shared/font_16dot.inc, the glyphs
indexed by Shift-JIS code:

  shnm8x16r  JIS X 0201, 8x16: ASCII (with the yen sign at 5Ch and the
             overline at 7Eh, as on the PC-98) and half-width katakana
  shnmk16    JIS X 0208, 16x16: the full-width characters

shnm8x16a is the ISO 8859-1 set and is not used. The fonts are PCF files
(optionally gzipped); this tool reads PCF directly, so it needs nothing but
Python 3.

usage: tools/gen_font_table.py [FONT_DIR [OUTPUT]]
       FONT_DIR defaults to /usr/share/fonts/X11/misc
"""
import gzip
import pathlib
import struct
import sys

PCF_PROPERTIES = 1 << 0
PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8

PCF_BYTE_MASK = 1 << 2  # set: integers most significant byte first
PCF_BIT_MASK = 1 << 3  # set: bitmap bits most significant first
PCF_COMPRESSED_METRICS = 0x100


class PcfFont:
    """The glyphs of one PCF font as {encoding: rows}, each row a list of 0/1
    over the font's cell (font ascent + descent rows, cell width columns)."""

    def __init__(self, data):
        if data[:4] != b"\x01fcp":
            raise ValueError("not a PCF font")
        (count,) = struct.unpack_from("<i", data, 4)
        self.data = data
        self.tables = {}
        for i in range(count):
            kind, fmt, size, offset = struct.unpack_from("<iiii", data, 8 + 16 * i)
            self.tables[kind] = (fmt, offset)

    def _table(self, kind):
        fmt, offset = self.tables[kind]
        (stored,) = struct.unpack_from("<i", self.data, offset)
        order = ">" if stored & PCF_BYTE_MASK else "<"
        return stored, order, offset + 4

    def font_ascent(self):
        kind = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
        _, order, pos = self._table(kind)
        ascent, descent = struct.unpack_from(order + "ii", self.data, pos + 8)
        return ascent, descent

    def metrics(self):
        fmt, order, pos = self._table(PCF_METRICS)
        result = []
        if fmt & PCF_COMPRESSED_METRICS:
            (n,) = struct.unpack_from(order + "h", self.data, pos)
            pos += 2
            for i in range(n):
                lsb, rsb, width, ascent, descent = (b - 0x80 for b in self.data[pos + 5 * i : pos + 5 * i + 5])
                result.append((lsb, rsb, width, ascent, descent))
        else:
            (n,) = struct.unpack_from(order + "i", self.data, pos)
            pos += 4
            for i in range(n):
                lsb, rsb, width, ascent, descent, _ = struct.unpack_from(order + "hhhhhH", self.data, pos + 12 * i)
                result.append((lsb, rsb, width, ascent, descent))
        return result

    def bitmaps(self):
        fmt, order, pos = self._table(PCF_BITMAPS)
        (n,) = struct.unpack_from(order + "i", self.data, pos)
        offsets = struct.unpack_from(order + "%di" % n, self.data, pos + 4)
        sizes = struct.unpack_from(order + "4i", self.data, pos + 4 + 4 * n)
        start = pos + 4 + 4 * n + 16
        blob = self.data[start : start + sizes[fmt & 3]]
        return fmt, offsets, blob

    def encodings(self):
        _, order, pos = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, _default = struct.unpack_from(order + "hhhhh", self.data, pos)
        per_row = max2 - min2 + 1
        n = per_row * (max1 - min1 + 1)
        indices = struct.unpack_from(order + "%dH" % n, self.data, pos + 10)
        result = {}
        for i, glyph in enumerate(indices):
            if glyph != 0xFFFF:
                result[((min1 + i // per_row) << 8) | (min2 + i % per_row)] = glyph
        return result

    def glyphs(self, cell_width):
        ascent, descent = self.font_ascent()
        metrics = self.metrics()
        fmt, offsets, blob = self.bitmaps()
        pad = 1 << (fmt & 3)
        unit = 1 << ((fmt >> 4) & 3)
        msb_bytes = bool(fmt & PCF_BYTE_MASK)
        msb_bits = bool(fmt & PCF_BIT_MASK)
        result = {}
        for code, index in self.encodings().items():
            lsb, rsb, _, g_ascent, g_descent = metrics[index]
            width = rsb - lsb
            stride = (width + 8 * pad - 1) // (8 * pad) * pad
            cell = [[0] * cell_width for _ in range(ascent + descent)]
            for r in range(g_ascent + g_descent):
                row = bytearray(blob[offsets[index] + r * stride : offsets[index] + (r + 1) * stride])
                if msb_bytes != msb_bits and unit > 1:
                    for k in range(0, len(row), unit):
                        row[k : k + unit] = row[k : k + unit][::-1]
                y = ascent - g_ascent + r
                for c in range(width):
                    byte = row[c // 8]
                    bit = (byte >> (7 - c % 8)) & 1 if msb_bits else (byte >> (c % 8)) & 1
                    x = lsb + c
                    if bit and 0 <= y < len(cell) and 0 <= x < cell_width:
                        cell[y][x] = 1
            result[code] = cell
        return result


def load(path):
    data = path.read_bytes()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return PcfFont(data)


def jis_to_sjis(code):
    row, cell = code >> 8, code & 0xFF
    lead = ((row + 1) >> 1) + (0x70 if row <= 0x5E else 0xB0)
    if row & 1:
        trail = cell + 0x1F + (1 if cell >= 0x60 else 0)
    else:
        trail = cell + 0x7E
    return (lead << 8) | trail


def packed(cell, width, rows_per_word):
    """Packs rows, leftmost pixel in the highest bit, top row first, into
    64-bit words of rows_per_word rows each."""
    words = []
    for start in range(0, 16, rows_per_word):
        value = 0
        for row in cell[start : start + rows_per_word]:
            bits = 0
            for pixel in row[:width]:
                bits = (bits << 1) | pixel
            value = (value << width) | bits
        words.append("0x%016X" % value)
    return words


def main():
    fonts = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "/usr/share/fonts/X11/misc")
    output = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else "src/frontend/shared/font_16dot.inc")
    half = load(fonts / "shnm8x16r.pcf.gz").glyphs(8)
    full = load(fonts / "shnmk16.pcf.gz").glyphs(16)
    for name, glyphs in (("shnm8x16r", half), ("shnmk16", full)):
        heights = {len(cell) for cell in glyphs.values()}
        if heights != {16}:
            raise SystemExit("%s: expected a 16-dot font, found heights %s" % (name, sorted(heights)))

    lines = [
        "// Generated by tools/gen_font_table.py from the Shinonome 16-dot fonts",
        "// (shnm8x16r and shnmk16, public domain). Do not edit; run the tool again.",
        "//",
        "// Each glyph is 16 rows, top row first, the leftmost pixel in the highest",
        "// bit: a half-width glyph is 8 rows of 8 bits per word, a full-width glyph",
        "// 4 rows of 16 bits per word. Both tables are sorted by Shift-JIS code.",
        "",
        "inline constexpr HalfWidthGlyph kHalfWidthGlyphs[] = {",
    ]
    for code in sorted(half):
        if code > 0xFF:
            continue
        words = packed(half[code], 8, 8)
        lines.append("    {0x%02X, {%s}}," % (code, ", ".join(words)))
    lines += ["};", "", "inline constexpr FullWidthGlyph kFullWidthGlyphs[] = {"]
    for code in sorted(full, key=jis_to_sjis):
        if not (0x21 <= code >> 8 <= 0x7E and 0x21 <= code & 0xFF <= 0x7E):
            continue
        words = packed(full[code], 16, 4)
        lines.append("    {0x%04X, {%s}}," % (jis_to_sjis(code), ", ".join(words)))
    lines += ["};", ""]
    output.write_text("\n".join(lines))
    print("%s: %d half-width and %d full-width glyphs" % (output, len(half), len(full)))


if __name__ == "__main__":
    main()
