#!/usr/bin/env python3
"""Local SOAP peer of the SMS gateway tests: records every request as a JSON line and answers
by the operation of its SOAPAction.
SendSms by the number: "...13" is refused (fail code 113), "...14" answers fail code 0 with a
status other than "success", "...15" answers "success" without an SMS item, anything else is sent with the id 4242.
SmsStatus, RevokeSms and MarkRead answer one item per id asked for; the id 500 answers a SOAP
fault with HTTP status 500. ReceiveSms answers two received messages and "has more" while
after_id is 0. The login "odmowa" is refused by every operation but SendSms (fail code 101).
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


RESULT = """<result><execution_status>%s</execution_status><fail_code>%d</fail_code><fail_description>%s</fail_description></result>"""

FAULT = """<?xml version="1.0" encoding="UTF-8"?>
<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body><soap:Fault>
<faultcode>soap:Server</faultcode><faultstring>Serwer przeciążony</faultstring></soap:Fault></soap:Body></soap:Envelope>"""


def envelope(operation, inner):
    return ("""<?xml version="1.0" encoding="UTF-8"?>
<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" xmlns:n="urn:ActionWebService">
<soap:Body><n:%sResponse><return>%s</return></n:%sResponse></soap:Body></soap:Envelope>""" % (operation, inner, operation))


def items(field, rows):
    return "<%s>%s</%s>" % (field, "".join("<item>%s</item>" % r for r in rows), field)


def other_operation(operation, text):
    """The answer and HTTP status of the operations other than SendSms."""
    ids = [int(v) for v in re.findall(r"<item[^>]*>\s*(-?\d+)\s*</item>", text)]
    if 500 in ids:
        return FAULT, 500
    login = re.search(r"<login[^>]*>([^<]*)</login>", text)
    if login and login.group(1) == "odmowa":
        return envelope(operation, RESULT % ("failure", 101, "Błędny login")), 200
    ok = RESULT % ("success", 0, "")
    if operation == "SmsStatus":
        rows = ["<id>%d</id><status>delivered</status><sent_at>2026-06-15T10:00:00</sent_at>"
                "<delivered_at>2026-06-15T10:00:05</delivered_at><fail_code></fail_code><user_id>u%d</user_id>" % (i, i)
                for i in ids]
        return envelope(operation, ok + items("sms_status", rows)), 200
    if operation == "RevokeSms":
        return envelope(operation, ok + items("revoke_sms", ["<id>%d</id><revoke_status>revoked</revoke_status>" % i
                                                             for i in ids])), 200
    if operation == "MarkRead":
        return envelope(operation, ok + items("mark_read", ["<id>%d</id><marked_at>2026-06-15T11:00:00</marked_at>" % i
                                                            for i in ids])), 200
    if operation == "ReceiveSms":
        after = re.search(r"<after_id[^>]*>([^<]*)</after_id>", text)
        more = "true" if after and after.group(1).strip() == "0" else "false"
        rows = ["<id>7</id><msisdn>48600100200</msisdn><body>Dzięki &amp; do zobaczenia</body>"
                "<inserted_at>2026-06-15T09:00:00</inserted_at><received_at>2026-06-15T08:59:58</received_at><marked_at></marked_at>",
                "<id>8</id><msisdn>48600100300</msisdn><body>Proszę o fakturę</body>"
                "<inserted_at>2026-06-15T09:30:00</inserted_at><received_at>2026-06-15T09:29:59</received_at>"
                "<marked_at>2026-06-15T09:31:00</marked_at>"]
        return envelope(operation, ok + "<contain_sms>true</contain_sms><has_more>%s</has_more>" % more
                        + items("receive_sms", rows)), 200
    return FAULT, 500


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
        operation = (self.headers.get("SOAPAction", "") or "").strip('"').rsplit("/", 1)[-1]
        if operation != "SendSms":
            out, status = other_operation(operation, text)
            data = out.encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            return
        m = re.search(r"<msisdn[^>]*>([^<]*)</msisdn>", text)
        number = m.group(1) if m else ""
        if number.endswith("13"):
            out = ANSWER % ("failure", 113, "Numer zablokowany &amp; odrzucony", "")
        elif number.endswith("14"):
            out = ANSWER % ("queued", 0, "", "")
        elif number.endswith("15"):   # taken, but without the SMS id
            out = ANSWER % ("success", 0, "", "")
        elif number.endswith("77"):   # a result element of 100 000 attributes
            out = ANSWER.replace("<result>", "<result" + "".join(' a%d="1"' % i for i in range(100000)) + ">", 1) % (
                "success", 0, "", "")
        else:
            out = ANSWER % ("success", 0, "", "<item><id>4242</id><expire_at>2026-07-01T12:00:00</expire_at></item>")
        data = out.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


HTTPServer(("127.0.0.1", PORT), Handler).serve_forever()
