#!/usr/bin/env python3
"""Serves the browser build on this machine only (127.0.0.1): each file sent
precompressed (FILE.br or FILE.gz, as the browser accepts) with its own type,
Content-Encoding and Vary, and with validators (ETag, Last-Modified) and
"Cache-Control: no-cache", so a browser keeps the files and asks each visit
whether they changed (the names are the same from build to build).

usage: tools/serve_web.py SITE_DIR [PORT]   (PORT 0: any free port, printed)
"""
import email.utils
import hashlib
import http.server
import os
import pathlib
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".zrk": "text/plain; charset=utf-8",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.BaseHTTPRequestHandler):
    site = pathlib.Path(".")
    server_version = "zorka-serve"
    sys_version = ""

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def resolve(self):
        """The file the request names inside the site, or None. Only plain
        names in the site folder itself: no dot files, no other folders."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        name = path.lstrip("/") or "index.html"
        if "/" in name or "\\" in name or name.startswith(".") or "\0" in name:
            return None
        file = self.site / name
        if file.suffix not in TYPES or not file.is_file() or file.is_symlink():
            return None
        return file

    def answer(self, send_body):
        file = self.resolve()
        if file is None:
            self.send_error(404, "Not found")
            return
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        encoding, body_file = None, file
        for name, suffix in ENCODINGS:
            packed = file.with_name(file.name + suffix)
            if name in accepted and packed.is_file() and packed.stat().st_mtime >= file.stat().st_mtime:
                encoding, body_file = name, packed
                break
        body = body_file.read_bytes()
        stat = body_file.stat()
        tag = '"' + hashlib.sha256(body).hexdigest()[:20] + (("-" + encoding) if encoding else "") + '"'
        headers = {
            "Content-Type": TYPES[file.suffix],
            "Cache-Control": "no-cache",
            "ETag": tag,
            "Last-Modified": email.utils.formatdate(stat.st_mtime, usegmt=True),
            "Vary": "Accept-Encoding",
            "X-Content-Type-Options": "nosniff",
        }
        if encoding:
            headers["Content-Encoding"] = encoding
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            for key in ("ETag", "Cache-Control", "Vary"):
                self.send_header(key, headers[key])
            self.end_headers()
            return
        self.send_response(200)
        for key, value in headers.items():
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def log_message(self, format, *args):
        if os.environ.get("ZORKA_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    site = pathlib.Path(argv[1]).resolve()
    if not (site / "index.html").is_file():
        sys.stderr.write(f"serve_web: {site} holds no index.html: run make web first\n")
        return 2
    port = int(argv[2]) if len(argv) == 3 else 8000
    Handler.site = site
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"zorka: serving {site} on http://127.0.0.1:{server.server_address[1]}/ (CTRL+C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
