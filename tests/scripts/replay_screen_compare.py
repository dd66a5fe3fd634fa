"""Compares a screen dump (zorka --screen) with what a terminal showed
(tmux capture-pane), column for column.

A double-byte character covers two columns. Where the terminal draws it one
column wide, zorka puts a blank after it; that blank must be there and is
taken out here, so the rows must then be the same, character for character. Exit status 1 and a
diff when they are not.

Usage: python3 replay_screen_compare.py EXPECTED SHOWN [ROWS]
"""
import difflib
import sys
import unicodedata


def without_pads(line):
    out = []
    skip = False
    for i, ch in enumerate(line):
        if skip:
            skip = False
            continue
        out.append(ch)
        narrow_pair = ord(ch) > 0x7E and unicodedata.east_asian_width(ch) not in ("W", "F", "H")
        if narrow_pair and i + 1 < len(line):
            # Without its blank the rest of the row has slid one column left.
            skip = line[i + 1] == " "
            if not skip:
                out.append("<no blank>")
    return "".join(out).rstrip()


def rows(path, count):
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    lines = (lines + [""] * count)[:count]
    return lines


def main():
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 24
    expected = [line.rstrip() for line in rows(sys.argv[1], count)]
    shown = [without_pads(line) for line in rows(sys.argv[2], count)]
    if expected == shown:
        return 0
    sys.stdout.writelines(difflib.unified_diff([l + "\n" for l in expected], [l + "\n" for l in shown],
                                               "expected", "shown"))
    return 1


if __name__ == "__main__":
    sys.exit(main())
