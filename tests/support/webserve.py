#!/usr/bin/python3
"""A web server on 127.0.0.1 for one test: Python's http.server on a free
port, serving a folder. The first line it prints is "PORT n"; it ends when
its standard input closes.

Besides the folder's files it answers:
  /redirect/N/PATH   a redirect to /redirect/N-1/PATH, and /redirect/0/PATH
                     one to /PATH
  /to-ftp            a redirect to an ftp:// address
  /stream/N          N bytes of a page without a Content-Length
  /slow              a page that sends a byte a second, for a minute

With --tls CERT KEY it speaks HTTPS with that certificate. The pair beside
this script (webserve-cert.pem, webserve-key.pem) is a self-signed one for
127.0.0.1 made for the tests alone and trusted by nothing else.
"""

import argparse
import functools
import http.server
import ssl
import sys
import threading
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    def redirect(self, target):
        self.send_response(302)
        self.send_header("Location", target)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        parts = self.path.split("/", 3)
        if len(parts) == 4 and parts[1] == "redirect" and parts[2].isdigit():
            hops = int(parts[2])
            self.redirect("/" + parts[3] if hops == 0 else "/redirect/%d/%s" % (hops - 1, parts[3]))
        elif self.path == "/to-ftp":
            self.redirect("ftp://127.0.0.1/recipe.html")
        elif len(parts) == 3 and parts[1] == "stream" and parts[2].isdigit():
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.end_headers()
            left = int(parts[2])
            chunk = b"<p>" + b"x" * 65530 + b"</p>"
            try:
                while left > 0:
                    self.wfile.write(chunk[:left])
                    left -= len(chunk)
            except OSError:
                pass
        elif self.path == "/slow":
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", "60")
            self.end_headers()
            try:
                for _ in range(60):
                    self.wfile.write(b" ")
                    self.wfile.flush()
                    time.sleep(1)
            except OSError:
                pass
        else:
            super().do_GET()

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that hangs up early is what some tests do


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.root)
    server = Server(("127.0.0.1", 0), handler)
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls[0], args.tls[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
