#!/usr/bin/env python3
"""Local stand-in of the post's tracking SOAP service. Every request is checked and recorded as
a JSON line (SOAPAction, content type, WS-Security user name, password and its type, the
operation and the number). A request without the public account ("sledzeniepp" / "PPSA" as
PasswordText) gets the service's authentication fault.
sprawdzPrzesylke answers by the 19th digit of the number:
  1 found with three events, 2 no such consignment (-1), 3 a wrong number (-2), 4 a SOAP fault,
  5 an answer that is no XML, 6 an answer after 4 seconds, 7 HTTP 503 with a text page,
  8 more consignments of the number and no events (1), 9 a document with a DTD,
  anything else found with no data but the number.
Usage: sledzenie_peer.py PORT LOGFILE [CERT KEY]: with a certificate and its key over HTTPS."""
import json
import sys
import time
import xml.etree.ElementTree as ET
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from xml.sax.saxutils import escape

PORT = int(sys.argv[1])
LOG = sys.argv[2]

SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
WSSE = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"
TEXT = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText"
SLED = "http://sledzenie.pocztapolska.pl"

FAULT = """<?xml version="1.0" encoding="utf-8"?>
<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body><soapenv:Fault>
<faultcode xmlns:wsse="%s">wsse:%s</faultcode><faultstring>%s</faultstring>
</soapenv:Fault></soapenv:Body></soapenv:Envelope>"""

EVENT = """<ax21:zdarzenie xsi:type="ax21:Zdarzenie"><ax21:czas>%s</ax21:czas>
<ax21:jednostka xsi:type="ax21:Jednostka"><ax21:daneSzczegolowe xsi:nil="true"/><ax21:nazwa>%s</ax21:nazwa></ax21:jednostka>
<ax21:kod>%s</ax21:kod><ax21:konczace>%s</ax21:konczace><ax21:nazwa>%s</ax21:nazwa>%s</ax21:zdarzenie>"""


def przesylka(numer, status, dane):
    return """<?xml version="1.0" encoding="utf-8"?>
<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body>
<ns:sprawdzPrzesylkeResponse xmlns:ns="http://sledzenie.pocztapolska.pl"><ns:return
 xmlns:ax21="http://sledzenie.pocztapolska.pl/xsd" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
 xsi:type="ax21:Przesylka">%s<ax21:numer>%s</ax21:numer><ax21:status>%d</ax21:status></ns:return>
</ns:sprawdzPrzesylkeResponse></soapenv:Body></soapenv:Envelope>""" % (dane, escape(numer), status)


def dane(numer, zdarzenia):
    return """<ax21:danePrzesylki xsi:type="ax21:DanePrzesylki"><ax21:dataNadania>2026-06-10</ax21:dataNadania>
<ax21:format>A</ax21:format><ax21:kodKrajuNadania>PL</ax21:kodKrajuNadania><ax21:kodKrajuPrzezn>PL</ax21:kodKrajuPrzezn>
<ax21:kodRodzPrzes>PPE</ax21:kodRodzPrzes><ax21:krajNadania>Polska</ax21:krajNadania><ax21:krajPrzezn>Polska</ax21:krajPrzezn>
<ax21:masa>1.5</ax21:masa><ax21:numer>%s</ax21:numer><ax21:rodzPrzes>Paczka pocztowa</ax21:rodzPrzes>
<ax21:urzadNadania xsi:type="ax21:Jednostka"><ax21:daneSzczegolowe xsi:nil="true"/><ax21:nazwa>UP Warszawa 1</ax21:nazwa></ax21:urzadNadania>
<ax21:urzadPrzezn xsi:type="ax21:Jednostka"><ax21:daneSzczegolowe xsi:nil="true"/><ax21:nazwa>UP Łódź 5</ax21:nazwa></ax21:urzadPrzezn>
<ax21:zakonczonoObsluge>true</ax21:zakonczonoObsluge><ax21:zdarzenia>%s</ax21:zdarzenia></ax21:danePrzesylki>""" % (
        escape(numer), zdarzenia)


def znaleziona(numer):
    zdarzenia = "".join([
        EVENT % ("2026-06-10 09:15", "UP Warszawa 1", "P_NAD", "false", "Nadanie", '<ax21:przyczyna xsi:nil="true"/>'),
        EVENT % ("2026-06-11 07:40", "UP Łódź 5", "P_A", "false", "Awizo &amp; powtórne doręczenie",
                 "<ax21:przyczyna><ax21:kod>P_A_1</ax21:kod><ax21:nazwa>Adresat nieobecny</ax21:nazwa></ax21:przyczyna>"),
        EVENT % ("2026-06-12 12:05", "UP Łódź 5", "P_D", "true", "Doręczenie", ""),
    ])
    return przesylka(numer, 0, dane(numer, zdarzenia))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, text, content_type="text/xml; charset=utf-8"):
        data = text.encode("utf-8")
        try:
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = self.rfile.read(length) if length else b""
        rec = {"path": self.path, "soapaction": self.headers.get("SOAPAction", ""),
               "content_type": self.headers.get("Content-Type", "")}
        try:
            env = ET.fromstring(body)
            token = env.find("{%s}Header/{%s}Security/{%s}UsernameToken" % (SOAP, WSSE, WSSE))
            haslo = token.find("{%s}Password" % WSSE) if token is not None else None
            rec["username"] = token.findtext("{%s}Username" % WSSE) if token is not None else None
            rec["password"] = haslo.text if haslo is not None else None
            rec["password_type"] = haslo.get("Type") if haslo is not None else None
            op = env.find("{%s}Body" % SOAP)[0]
            rec["operation"] = op.tag
            rec["numer"] = op.findtext("{%s}numer" % SLED)
        except Exception as e:  # noqa: BLE001 - the record says what was wrong
            rec["error"] = str(e)
        with open(LOG, "a", encoding="utf-8") as f:
            f.write(json.dumps(rec, ensure_ascii=False) + "\n")
        if "error" in rec:
            return self.answer(500, FAULT % (WSSE, "InvalidSecurity", "Nieczytelne zapytanie"))
        if rec["username"] != "sledzeniepp" or rec["password"] != "PPSA" or rec["password_type"] != TEXT:
            return self.answer(500, FAULT % (WSSE, "FailedAuthentication",
                                             "The security token could not be authenticated or authorized"))
        if rec["operation"] != "{%s}sprawdzPrzesylke" % SLED or rec["soapaction"] != '"urn:sprawdzPrzesylke"':
            return self.answer(500, FAULT % (WSSE, "Client", "Nieznana operacja"))
        numer = rec["numer"] or ""
        znak = numer[18] if len(numer) > 18 else ""
        if znak == "1":
            return self.answer(200, znaleziona(numer))
        if znak == "2":
            return self.answer(200, przesylka(numer, -1, ""))
        if znak == "3":
            return self.answer(200, przesylka(numer, -2, ""))
        if znak == "4":
            return self.answer(500, FAULT % (WSSE, "Server", "Błąd wewnętrzny usługi"))
        if znak == "5":
            return self.answer(200, "<html><body>To nie jest SOAP", "text/html")
        if znak == "6":
            time.sleep(4)
            return self.answer(200, znaleziona(numer))
        if znak == "7":
            return self.answer(503, "Serwis chwilowo niedostępny", "text/plain")
        if znak == "8":
            return self.answer(200, przesylka(numer, 1, dane(numer, "")))
        if znak == "9":
            return self.answer(200, '<?xml version="1.0"?><!DOCTYPE e [<!ENTITY a "aaaaaaaa">]>'
                               + przesylka(numer, 0, "").split("?>", 1)[1].replace("<ax21:numer>", "<ax21:numer>&a;", 1))
        return self.answer(200, przesylka(numer, 0, ""))


class Server(ThreadingHTTPServer):
    allow_reuse_address = True


server = Server(("127.0.0.1", PORT), Handler)
if len(sys.argv) > 4:
    import ssl
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(sys.argv[3], sys.argv[4])
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
server.serve_forever()
