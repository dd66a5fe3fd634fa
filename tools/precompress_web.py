#!/usr/bin/env python3
"""Writes FILE.gz and FILE.br beside each of the browser build's files, for a
server that sends them precompressed (tools/serve_web.py does). Brotli comes
from the brotli command (Debian package brotli); without it only gzip is
written, and the page is sent gzip-compressed.

usage: tools/precompress_web.py SITE_DIR
"""
import gzip
import os
import pathlib
import shutil
import subprocess
import sys

COMPRESSED = (".html", ".js", ".wasm", ".webmanifest", ".svg")


def write_if_changed(path, data):
    """Writes only what changed, and marks it as new as its source either way:
    the server sends a compressed file only when it is not older."""
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)
    else:
        os.utime(path)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    site = pathlib.Path(argv[1])
    brotli = shutil.which("brotli")
    for path in sorted(site.iterdir()):
        if path.suffix not in COMPRESSED or not path.is_file():
            continue
        data = path.read_bytes()
        write_if_changed(path.with_name(path.name + ".gz"), gzip.compress(data, compresslevel=9, mtime=0))
        if brotli:
            packed = subprocess.run([brotli, "-c", "-q", "11", str(path)], check=True, capture_output=True).stdout
            write_if_changed(path.with_name(path.name + ".br"), packed)
        else:
            path.with_name(path.name + ".br").unlink(missing_ok=True)
    if not brotli:
        print("precompress_web: no brotli command (apt-get install brotli); gzip only", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
