#!/usr/bin/env python3
"""Writes out the code block of a Markdown page whose first line is the
comment `// PATH`, so that code shown in the documents is built and tested.

Usage: tools/code_block.py PAGE.md PATH OUTPUT
"""
import pathlib
import re
import sys


def main():
    page, path, output = sys.argv[1:4]
    text = pathlib.Path(page).read_text(encoding="utf-8")
    for block in re.findall(r"^```[a-z+]*\n(.*?)^```$", text, flags=re.S | re.M):
        if block.startswith(f"// {path}\n"):
            pathlib.Path(output).parent.mkdir(parents=True, exist_ok=True)
            pathlib.Path(output).write_text(block, encoding="utf-8")
            return 0
    print(f"code_block: {page} has no code block for {path}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
