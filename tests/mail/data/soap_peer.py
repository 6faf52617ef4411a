#!/usr/bin/env python3
"""Local SOAP peer of the SMS gateway tests: records every request as a JSON line and answers
SendSms by the number: "...13" is refused (fail code 113), "...14" answers fail code 0 with a
status other than "success", anything else is sent with the id 4242.
Usage: soap_peer.py PORT LOGFILE"""
import json
import re
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer

PORT = int(sys.argv[1])
LOG = sys.argv[2]

ANSWER = """<?xml version="1.0" encoding="UTF-8"?>
<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" xmlns:n="urn:ActionWebService">
<soap:Body><n:SendSmsResponse><return>
<result><execution_status>%s</execution_status><fail_code>%d</fail_code><fail_description>%s</fail_description></result>
<sms>%s</sms>
</return></n:SendSmsResponse></soap:Body></soap:Envelope>"""


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = self.rfile.read(length) if length else b""
        text = body.decode("utf-8", "replace")
        with open(LOG, "a", encoding="utf-8") as f:
            f.write(json.dumps({"path": self.path, "headers": [[k, v] for k, v in self.headers.items()],
                                "body": text}) + "\n")
        m = re.search(r"<msisdn[^>]*>([^<]*)</msisdn>", text)
        number = m.group(1) if m else ""
        if number.endswith("13"):
            out = ANSWER % ("failure", 113, "Numer zablokowany &amp; odrzucony", "")
        elif number.endswith("14"):
            out = ANSWER % ("queued", 0, "", "")
        else:
            out = ANSWER % ("success", 0, "", "<item><id>4242</id><expire_at>2026-07-01T12:00:00</expire_at></item>")
        data = out.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


HTTPServer(("127.0.0.1", PORT), Handler).serve_forever()
