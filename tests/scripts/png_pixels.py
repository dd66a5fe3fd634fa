#!/usr/bin/env python3
"""Prints the size and a digest of the RGB pixels of each PNG given, so two
pictures can be compared by what they show rather than by their bytes
(which depend on the zlib that wrote them). Reads 8-bit RGB, RGBA, grey and
palette images of any bit depth up to 8, non-interlaced.

usage: png_pixels.py FILE...
"""
import hashlib
import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def rgb_pixels(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i : i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    if interlace or depth > 8:
        raise ValueError("interlaced or 16-bit PNG")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color]
    bits_per_pixel = channels * depth
    stride = (width * bits_per_pixel + 7) // 8
    step = max(1, bits_per_pixel // 8)
    raw = zlib.decompress(idat)
    previous = bytearray(stride)
    out = bytearray()
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            predictor = [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]
            line[i] = (line[i] + predictor) & 0xFF
        previous = line
        for x in range(width):
            if depth == 8:
                sample = line[x * channels : (x + 1) * channels]
            else:
                bit = x * depth
                sample = [(line[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)]
            if color == 3:
                out += bytes(palette[sample[0]])
            elif color in (0, 4):
                out += bytes([sample[0] * 255 // ((1 << depth) - 1)] * 3)
            else:
                out += bytes(sample[:3])
    return width, height, bytes(out)


def main():
    for path in sys.argv[1:]:
        with open(path, "rb") as f:
            width, height, pixels = rgb_pixels(f.read())
        print("%dx%d %s" % (width, height, hashlib.sha256(pixels).hexdigest()))


if __name__ == "__main__":
    main()
