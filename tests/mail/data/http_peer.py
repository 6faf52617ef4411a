#!/usr/bin/env python3
"""Local HTTP peer of the transport tests: records every request as a JSON line and answers
by path; with a certificate and key it speaks HTTPS. Usage: http_peer.py PORT LOGFILE [CERT KEY]"""
import json
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer

PORT = int(sys.argv[1])
LOG = sys.argv[2]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body):
        with open(LOG, "a", encoding="utf-8") as f:
            f.write(json.dumps({"method": self.command, "path": self.path,
                                "headers": [[k, v] for k, v in self.headers.items()],
                                "body": body.decode("utf-8", "replace")}) + "\n")

    def answer(self, status, body=b"", headers=(), reason=None):
        self.send_response(status, reason)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = self.rfile.read(length) if length else b""
        self.record(body)
        p = self.path.split("?")[0]
        if p == "/ok":
            self.answer(252, "odpowiedź ąę".encode("utf-8"),
                        [("X-WOX", "alfa, beta"), ("X-WOX-Extra", "nie"), ("Content-Type", "text/plain; charset=utf-8")],
                        "Przyjete")
        elif p == "/redirect-other":
            self.answer(302, b"", [("Location", "http://localhost:%d/ok" % PORT)])
        elif p == "/redirect-same":
            self.answer(302, b"", [("Location", "/ok")])
        elif p == "/file":
            self.answer(200, b"zawartosc pliku")
        elif p == "/missing":
            self.answer(404, b"brak", [], "Not Found")
        elif p == "/slow":
            import time
            time.sleep(30)
            self.answer(200, b"late")
        else:
            self.answer(200, b"{}", [("Content-Type", "application/json")])

    do_GET = handle_any
    do_POST = handle_any
    do_PUT = handle_any


server = HTTPServer(("127.0.0.1", PORT), Handler)
if len(sys.argv) > 4:
    import ssl
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(sys.argv[3], sys.argv[4])
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
server.serve_forever()
