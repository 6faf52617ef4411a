#!/usr/bin/env python3
"""KSeF stand-in of the client tests (HTTPS on 127.0.0.1). It knows the paths, methods and
documented statuses of the official open-api.json and answers from a script the test writes:
DIR/script.json maps "METHOD /template" (as in open-api.json, without /v2) to a list of
answers {status, body, headers, undocumented}; each request takes the first one. A request
outside the API gets 404 (no path) or 405 (no method); a scripted status the API does not
document for that operation gets 500, unless the answer says "undocumented". Every request
is written to DIR/requests.jsonl with its raw path, headers and body.
Usage: ksef_peer.py PORT OPENAPI DIR CERT KEY"""
import json
import os
import re
import ssl
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PORT = int(sys.argv[1])
API = json.load(open(sys.argv[2], encoding="utf-8"))
DIR = sys.argv[3]
SCRIPT = os.path.join(DIR, "script.json")
LOG = os.path.join(DIR, "requests.jsonl")

ROUTES = []
for template, ops in API["paths"].items():
    rx = "^" + re.sub(r"\{[^}]+\}", "[^/]+", re.escape(template).replace("\\{", "{").replace("\\}", "}")) + "$"
    ROUTES.append((re.compile(rx), template, {m.upper(): sorted(o.get("responses", {}).keys())
                                             for m, o in ops.items() if m in ("get", "post", "delete", "put")}))


def route(path):
    # literal templates win over ones with parameters ("sessions/current" before "{referenceNumber}")
    hits = [(t.count("{"), t, ms) for rx, t, ms in ROUTES if rx.match(path)]
    return min(hits) if hits else None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = self.rfile.read(length) if length else b""
        raw = self.path.split("?")[0]
        with open(LOG, "a", encoding="utf-8") as f:
            f.write(json.dumps({"method": self.command, "path": self.path,
                                "headers": [[k, v] for k, v in self.headers.items()],
                                "body": body.decode("utf-8", "replace")}) + "\n")
        if not raw.startswith("/v2/"):
            return self.answer(404)
        hit = route(raw[3:])
        if not hit:
            return self.answer(404)
        _, template, methods = hit
        if self.command not in methods:
            return self.answer(405)
        key = self.command + " " + template
        script = json.load(open(SCRIPT, encoding="utf-8")) if os.path.exists(SCRIPT) else {}
        queue = script.get(key, [])
        if not queue:
            return self.answer(500, ("no scripted answer for " + key).encode())
        a = queue.pop(0)
        script[key] = queue
        with open(SCRIPT, "w", encoding="utf-8") as f:
            json.dump(script, f)
        if str(a["status"]) not in methods[self.command] and not a.get("undocumented"):
            return self.answer(500, ("status %s not documented for %s" % (a["status"], key)).encode())
        b = a.get("body", "")
        data = (json.dumps(b) if isinstance(b, (dict, list)) else b).encode("utf-8")
        headers = a.get("headers", [])
        if isinstance(b, (dict, list)) and not any(k.lower() == "content-type" for k, _ in headers):
            headers = headers + [["Content-Type", "application/json"]]
        self.answer(a["status"], data, headers)

    do_GET = handle_any
    do_POST = handle_any
    do_DELETE = handle_any
    do_PUT = handle_any


server = ThreadingHTTPServer(("127.0.0.1", PORT), Handler)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(sys.argv[4], sys.argv[5])
server.socket = ctx.wrap_socket(server.socket, server_side=True)
server.serve_forever()
