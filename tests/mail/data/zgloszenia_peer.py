#!/usr/bin/env python3
"""Local peer of the support-ticket tests: the maker's ticket service. Records every request as
a JSON line (body in base64) and answers by the path's action: "napisz" 252 with the ticket
number, "dane" 254; a ticket identifier starting with "blad" gets 500.
Usage: zgloszenia_peer.py PORT LOGFILE"""
import base64
import json
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PORT = int(sys.argv[1])
LOG = sys.argv[2]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body):
        self.send_response(status, "WOX")
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = self.rfile.read(length) if length else b""
        with open(LOG, "a", encoding="utf-8") as f:
            f.write(json.dumps({"path": self.path, "body": base64.b64encode(body).decode("ascii")}) + "\n")
        parts = self.path.split("/")
        if len(parts) >= 7 and parts[-2].startswith("blad"):
            self.answer(500, "awaria serwisu".encode("utf-8"))
        elif "napisz" in parts:
            self.answer(252, b"STATUS=przyjete\r\nID=WOX-2026-0042\r\n")
        elif "dane" in parts:
            self.answer(254, b"OK")
        else:
            self.answer(404, b"brak")

    do_GET = do_POST


ThreadingHTTPServer(("127.0.0.1", PORT), Handler).serve_forever()
