#!/usr/bin/env python3
"""Checks that every source file under src/ includes only from its own layer
and from the layers it is allowed to use (docs/ARCHITECTURE.md has the map).

Output flows down and input flows up: the game uses the library, the library
the machine; the live layer presents the machine, the devices run on the live
layer, and the app puts them together. A file that includes from a layer above
its own, or past the one below it, is reported with its line, and the check
fails.

Usage: tools/check_layers.py [ROOT]     (ROOT: the repository, default: here)
"""
import pathlib
import re
import sys

# Each layer: the folders under src/ that make it, and the layers it may use.
# A frontend's device may see the machine it presents, the live layer it
# runs on and what the frontends share, but never the game or another device.
LAYERS = {
    "text": (["text"], []),
    "machine": (["machine"], ["text"]),
    "library": (["platform"], ["machine", "text"]),
    "game": (["core", "dungeon", "battle", "screens"], ["library", "text"]),
    "live": (["frontend/live"], ["machine", "text"]),
    "shared": (["frontend/shared"], ["machine", "text"]),
    "headless": (["frontend/headless"], ["live", "machine", "text"]),
    "terminal": (["frontend/terminal"], ["live", "shared", "machine", "text"]),
    "window": (["frontend/window"], ["live", "shared", "machine", "text"]),
    "web": (["frontend/web"], ["live", "shared", "machine", "text"]),
    # A session runs the game for bots, recording it as the app does.
    "session": (["session"], ["app", "game", "library", "machine", "text", "live"]),
    "app": (["app"], ["game", "library", "machine", "text", "live", "shared", "headless", "terminal", "window",
                      "web"]),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".cc", ".inc"}


def layer_of(relative):
    """The layer that a path below src/ belongs to, or None."""
    best = None
    for name, (folders, _) in LAYERS.items():
        for folder in folders:
            if relative == folder or relative.startswith(folder + "/"):
                if best is None or len(folder) > len(best[1]):
                    best = (name, folder)
    return best[0] if best else None


def check(root):
    src = root / "src"
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        own = layer_of(relative)
        if own is None:
            problems.append(f"src/{relative}: in no layer (add its folder to tools/check_layers.py)")
            continue
        allowed = {own, *LAYERS[own][1]}
        for number, text in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            target = match.group(1)
            # A name without a folder is a file beside the includer.
            if "/" not in target:
                continue
            used = layer_of(target)
            if used is None:
                problems.append(f"src/{relative}:{number}: includes \"{target}\", which is in no layer")
            elif used not in allowed:
                problems.append(f"src/{relative}:{number}: the {own} layer includes \"{target}\" "
                                f"from the {used} layer (it may use: {', '.join(sorted(allowed))})")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    if not (root / "src").is_dir():
        print(f"check_layers: no src/ in {root}", file=sys.stderr)
        return 2
    problems = check(root)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} include(s) cross the layers", file=sys.stderr)
        return 1
    print("check_layers: every include stays within the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
