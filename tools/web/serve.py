#!/usr/bin/python3
"""A static server for the browser page on 127.0.0.1. Usage: serve.py SITE PORT ISOLATED(0|1)
With ISOLATED=1 every answer carries the headers that make the page cross-origin isolated,
so it gets browser threads. Prints "serving http://127.0.0.1:PORT/" once it listens."""
import functools, http.server, sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".mp3": "audio/mpeg", ".json": "application/json"}

    def end_headers(self):
        if self.server.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass


def main():
    site, port, isolated = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1"
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=site))
    server.isolated = isolated
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
