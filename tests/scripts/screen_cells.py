#!/usr/bin/env python3
"""A pane captured with its attributes (tmux capture-pane -e), cell by cell:
each line lists its cells as character, foreground, background and the other
attributes in force. A blank's foreground shows nowhere (unless the cell is
reversed), so it is left out: two captures that look alike read alike.
Usage: screen_cells.py CAPTURE"""
import re
import sys

SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def apply(state, params):
    fg, bg, attrs = state
    tokens = params.split(";") if params else ["0"]
    i = 0
    while i < len(tokens):
        n = int(tokens[i] or 0)
        if n == 0:
            fg, bg, attrs = "", "", frozenset()
        elif n in (38, 48):
            width = 3 if tokens[i + 1] == "5" else 5
            value = ";".join(tokens[i:i + width])
            fg, bg = (value, bg) if n == 38 else (fg, value)
            i += width - 1
        elif 30 <= n <= 37 or 90 <= n <= 97 or n == 39:
            fg = "" if n == 39 else str(n)
        elif 40 <= n <= 47 or 100 <= n <= 107 or n == 49:
            bg = "" if n == 49 else str(n)
        elif 20 <= n <= 29:
            attrs = attrs - {n - 20, 2 if n == 22 else n - 20}
        else:
            attrs = attrs | {n}
        i += 1
    return fg, bg, attrs


def cells(text):
    state = ("", "", frozenset())
    out = []
    for line in text.split("\n"):
        row = []
        at = 0
        for match in SGR.finditer(line):
            row += [(ch, state) for ch in line[at:match.start()]]
            state = apply(state, match.group(1))
            at = match.end()
        row += [(ch, state) for ch in line[at:]]
        shown = []
        for ch, (fg, bg, attrs) in row:
            if ch == " " and 7 not in attrs:
                fg = "-"
            shown.append(f"{ch}/{fg}/{bg}/{','.join(map(str, sorted(attrs)))}")
        out.append(" ".join(shown))
    return "\n".join(out)


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8") as f:
        print(cells(f.read()))
