#!/usr/bin/env python3
"""Local stand-in for the maker's web service in the shell tests. Records every request as a
JSON line and answers from files the test writes into DIR: "status" and "odpowiedz" for the
update check, any other file for GET /pliki/NAME. With a certificate and key it speaks HTTPS.
Usage: serwis_peer.py PORT LOGFILE DIR [CERT KEY]"""
import json
import os
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer

PORT = int(sys.argv[1])
LOG = sys.argv[2]
DIR = sys.argv[3]


def read(name, default=b""):
    try:
        with open(os.path.join(DIR, name), "rb") as f:
            return f.read()
    except OSError:
        return default


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", ctype="text/plain; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = self.rfile.read(length) if length else b""
        with open(LOG, "a", encoding="utf-8") as f:
            f.write(json.dumps({"method": self.command, "path": self.path,
                                "type": self.headers.get("Content-Type", ""),
                                "body": body.decode("utf-8", "replace")}) + "\n")
        p = self.path.split("?")[0]
        if p.startswith("/pliki/"):
            name = os.path.basename(p)
            data = read(name, None)
            if data is None:
                self.answer(404, b"brak")
            else:
                self.answer(200, data, "application/octet-stream")
        elif "/aktualizacja" in p:
            self.answer(int(read("status", b"252").strip() or b"252"), read("odpowiedz"))
        else:
            self.answer(200, b"OK")

    do_GET = handle_any
    do_POST = handle_any


server = HTTPServer(("127.0.0.1", PORT), Handler)
if len(sys.argv) > 5:
    import ssl
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(sys.argv[4], sys.argv[5])
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
server.serve_forever()
