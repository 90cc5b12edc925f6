#!/usr/bin/python3
"""Serves a Pottiva recipe server folder over FTP with pyftpdlib.

Everything below --root can be read; nothing can be changed, except that
files can be stored in pottiva/upload (store only: no listing, no reading,
no deleting there). Prints "PORT <n>" on its first line of standard output
once it listens, and ends when its standard input closes, so a program that
starts it for a while never leaves it behind.

    /usr/bin/python3 server/serve.py --root server --port 2121 --user cook --password secret
    /usr/bin/python3 server/serve.py --root server --port 2121 --user anonymous
"""

import argparse
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

READ_ONLY = "elr"  # change folder, list, retrieve
UPLOAD_ONLY = "ew"  # change folder, store


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the server folder (holds pottiva/)")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=2121, help="port; 0 takes a free one")
    parser.add_argument("--user", default="anonymous", help="the one login; anonymous takes any password")
    parser.add_argument("--password", default="", help="its password")
    parser.add_argument("--passive-ports", default="", help="range for passive data connections, e.g. 60000-60099")
    parser.add_argument("--verbose", action="store_true", help="log every command to standard error")
    parser.add_argument("--keep-running", action="store_true", help="do not end when standard input closes")
    args = parser.parse_args()

    logging.basicConfig(level=logging.INFO if args.verbose else logging.WARNING, stream=sys.stderr)

    root = os.path.realpath(args.root)
    upload = os.path.join(root, "pottiva", "upload")
    if not os.path.isdir(upload):
        parser.error("%s has no pottiva/upload folder" % root)

    authorizer = DummyAuthorizer()
    if args.user == "anonymous":
        authorizer.add_anonymous(root, perm=READ_ONLY)
    else:
        authorizer.add_user(args.user, args.password, root, perm=READ_ONLY)
    authorizer.override_perm(args.user, upload, perm=UPLOAD_ONLY, recursive=True)

    handler = FTPHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0  # a wrong password is refused at once
    handler.banner = "Pottiva recipe server ready."
    handler.permit_foreign_addresses = False
    if args.passive_ports:
        first, last = (int(p) for p in args.passive_ports.split("-"))
        handler.passive_ports = range(first, last + 1)

    server = FTPServer((args.host, args.port), handler)
    print("PORT %d" % server.address[1], flush=True)

    if not args.keep_running:
        def watch_stdin():
            try:
                while sys.stdin.buffer.read(4096):
                    pass
            finally:
                os._exit(0)

        threading.Thread(target=watch_stdin, daemon=True).start()

    server.serve_forever()


if __name__ == "__main__":
    main()
