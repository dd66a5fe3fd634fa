#!/usr/bin/env python3
"""Lists the sounds in raw 16-bit signed little-endian mono PCM: one line per
run of sound (silences shorter than --gap milliseconds do not split one),
with its start and length in milliseconds and its pitch in Hz, counted from
its zero crossings.
    pcm_sounds.py FILE [--rate 48000] [--gap 10]
"""
import argparse
import array
import sys


def sounds(samples, rate, gap_ms):
    gap = rate * gap_ms // 1000
    found = []
    i, n = 0, len(samples)
    while i < n:
        if samples[i] == 0:
            i += 1
            continue
        start = last_loud = i
        crossings = 0
        sign = samples[i] > 0
        j = i
        while j < n and j - last_loud <= gap:
            s = samples[j]
            if s != 0:
                if (s > 0) != sign:
                    crossings += 1
                    sign = s > 0
                last_loud = j
            j += 1
        length = last_loud + 1 - start
        found.append((start * 1000 / rate, length * 1000 / rate, crossings / 2 * rate / length))
        i = last_loud + 1
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--rate", type=int, default=48000)
    parser.add_argument("--gap", type=int, default=10)
    args = parser.parse_args()
    samples = array.array("h")
    with open(args.file, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder == "big":
        samples.byteswap()
    for start, length, pitch in sounds(samples, args.rate, args.gap):
        print(f"{start:.0f} {length:.0f} {pitch:.1f}")


if __name__ == "__main__":
    main()
