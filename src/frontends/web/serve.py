#!/usr/bin/env python3
"""Serves the browser game's folder (build-web/site) as plain static files.

The folder works on any web server; this one only adds the media types a browser
insists on (application/wasm for streaming compilation, the manifest's own type) and
asks browsers to check the service worker and the page on every visit, so a new build
is found. The browser tests import make_server() and serve on a port of their own.
"""

import argparse
import functools
import http.server
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".woff2": "font/woff2",
    ".mp3": "audio/mpeg",
    ".txt": "text/plain; charset=utf-8",
}

# Files that name the others: fetched fresh, so an old build is never mixed with a new one.
ALWAYS_CHECKED = ("/", "/index.html", "/sw.js", "/manifest.webmanifest", "/build.json")


class Handler(http.server.SimpleHTTPRequestHandler):
    # Connections are kept open: the page asks for a hundred pictures at once.
    protocol_version = "HTTP/1.1"
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        path = self.path.split("?", 1)[0]
        self.send_header("Cache-Control", "no-cache" if path in ALWAYS_CHECKED else "max-age=60")
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        if self.server.quiet:
            return
        super().log_message(format, *args)


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that closes a kept-open connection, or goes away mid-answer, is no error.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def make_server(root, host="127.0.0.1", port=0, quiet=True):
    """A threaded server of `root` on host:port (port 0 picks a free one); not yet serving."""
    server = Server((host, port), functools.partial(Handler, directory=root))
    server.quiet = quiet
    server.daemon_threads = True
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the folder to serve")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1", help="the address to listen on (loopback by default)")
    args = parser.parse_args()
    try:
        server = make_server(args.root, args.host, args.port, quiet=False)
    except OSError as error:
        sys.exit(f"serve: cannot listen on {args.host}:{args.port}: {error.strerror}")
    shown = f"[{args.host}]" if ":" in args.host else args.host
    print(f"Quillmarsh is served on http://{shown}:{server.server_address[1]}/", flush=True)
    if args.host not in ("127.0.0.1", "localhost", "::1"):
        print(
            "From another machine over plain HTTP the game plays, but browsers allow installing,\n"
            "offline play and sharing only from localhost or an HTTPS server.",
            flush=True,
        )
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
