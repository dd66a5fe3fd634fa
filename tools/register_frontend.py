#!/usr/bin/env python3
"""Registers a frontend in a copy of src/app/frontends.cpp exactly as a
Markdown page shows it, so that the page's registration steps are the ones
that are built and tested. The page's code block that starts with the
comment `// src/app/frontends.cpp` holds #include lines, which go right
after the file's own header (before every other include, so that a header
that does not include what it uses fails to build), and table lines, which
go before the table's headless entry.

Usage: tools/register_frontend.py PAGE.md FRONTENDS_CPP OUTPUT
"""
import pathlib
import re
import sys

TARGET = "src/app/frontends.cpp"


def page_block(page):
    text = pathlib.Path(page).read_text(encoding="utf-8")
    for block in re.findall(r"^( *)```[a-z+]*\n(.*?)^\1```$", text, flags=re.S | re.M):
        indent, body = block
        lines = [line[len(indent):] if line.startswith(indent) else line for line in body.splitlines()]
        if lines and lines[0] == f"// {TARGET}":
            return lines[1:]
    return None


def main():
    page, source, output = sys.argv[1:4]
    block = page_block(page)
    if block is None:
        print(f"register_frontend: {page} has no code block for {TARGET}", file=sys.stderr)
        return 1
    includes = [line for line in block if line.startswith("#include")]
    entries = [line for line in block if line.strip() and not line.startswith("#include")]
    lines = pathlib.Path(source).read_text(encoding="utf-8").splitlines()
    own_header = next(i for i, line in enumerate(lines) if line.startswith("#include"))
    headless = [i for i, line in enumerate(lines) if line.strip().startswith('{"headless"')]
    if not headless or not includes or not entries:
        print(f"register_frontend: nothing to register, or no headless entry in {source}", file=sys.stderr)
        return 1
    lines[headless[0]:headless[0]] = entries
    lines[own_header + 1:own_header + 1] = includes
    pathlib.Path(output).parent.mkdir(parents=True, exist_ok=True)
    pathlib.Path(output).write_text("\n".join(lines) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
