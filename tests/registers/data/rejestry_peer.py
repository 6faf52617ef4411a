#!/usr/bin/env python3
"""Local stand-in for the public registers, speaking each one's documented interface:
the Ministry of Finance white list (REST/JSON), GUS BIR 1.1 (SOAP 1.2, answers in MTOM
form as the real service sends them), EU VIES checkVat (SOAP 1.1), the NBP rate tables
(REST/JSON) and the postcode service (form POST, statuses 255/256/456).

usage: rejestry_peer.py PORT REQUEST_LOG"""
import html
import json
import re
import sys
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PORT = int(sys.argv[1])
LOG = sys.argv[2]

BIR_KEY = "abcde12345abcde12345"
BIR_SID = "s1d0000000000001"

# ---- white list data ----
WL_SUBJECTS = {
    "5260250274": {
        "name": "\"PRZYKŁADOWA\" SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ",
        "nip": "5260250274", "statusVat": "Czynny", "regon": "000002217", "pesel": None,
        "krs": "0000012345", "residenceAddress": None,
        "workingAddress": "ul. Prosta 1, 00-001 Warszawa",
        "representatives": [], "authorizedClerks": [], "partners": [],
        "registrationLegalDate": "2001-05-10", "registrationDenialBasis": None, "registrationDenialDate": None,
        "restorationBasis": None, "restorationDate": None, "removalBasis": None, "removalDate": None,
        "accountNumbers": ["61109010140000071219812874", "27114020040000300201355387"],
        "hasVirtualAccounts": False,
    },
    "1132853869": {
        "name": "JAN KOWALSKI <b>SKLEP</b>", "nip": "1132853869", "statusVat": "Zwolniony", "regon": "012345675",
        "krs": None, "residenceAddress": "Długa 5, 3-400 Gdzieś", "workingAddress": None,
        "registrationLegalDate": "2010-01-04", "removalDate": "2020-02-01", "restorationDate": "2021-03-01",
        "accountNumbers": [], "hasVirtualAccounts": True,
    },
}


def wl_result(extra):
    r = {"requestDateTime": "15-06-2026 14:22:11", "requestId": "Ab12c-8f3k9aa"}
    r.update(extra)
    return {"result": r}


def whitelist(path, query):
    if "date" not in query or not re.fullmatch(r"\d{4}-\d{2}-\d{2}", query["date"][0]):
        return 400, "application/json", json.dumps({"code": "WL-103", "message": "Pole 'data' nie może być puste."})
    parts = path.split("/")[2:]   # after /api
    if parts[:2] == ["search", "nip"] and len(parts) == 3:
        return 200, "application/json", json.dumps(wl_result({"subject": WL_SUBJECTS.get(parts[2])}))
    if parts[:2] == ["search", "regon"] and len(parts) == 3:
        found = [s for s in WL_SUBJECTS.values() if s["regon"] == parts[2]]
        return 200, "application/json", json.dumps(wl_result({"subject": found[0] if found else None}))
    if parts[:2] == ["search", "bank-account"] and len(parts) == 3:
        found = [s for s in WL_SUBJECTS.values() if parts[2] in s["accountNumbers"]]
        return 200, "application/json", json.dumps(wl_result({"subjects": found}))
    if parts[0] == "check" and len(parts) == 5 and parts[3] == "bank-account":
        key = "nip" if parts[1] == "nip" else "regon"
        ok = any(s[key] == parts[2] and parts[4] in s["accountNumbers"] for s in WL_SUBJECTS.values())
        return 200, "application/json", json.dumps(wl_result({"accountAssigned": "TAK" if ok else "NIE"}))
    return 400, "application/json", json.dumps({"code": "WL-100", "message": "Nieoczekiwany błąd."})


# ---- BIR ----
BIR_SEARCH = {
    # a limited company
    "5260250274": [{"Regon": "000002217", "Nip": "5260250274", "StatusNip": "", "Nazwa": "PRZYKŁADOWA SPÓŁKA Z O.O.",
                    "Wojewodztwo": "MAZOWIECKIE", "Powiat": "Warszawa", "Gmina": "Śródmieście",
                    "Miejscowosc": "Warszawa", "KodPocztowy": "00-001", "Ulica": "ul. Prosta", "NrNieruchomosci": "1",
                    "NrLokalu": "12", "Typ": "P", "SilosID": "6", "DataZakonczeniaDzialalnosci": "",
                    "MiejscowoscPoczty": "Warszawa"}],
    # a partnership whose registered name runs to many words and marks
    "7251801126": [{"Regon": "123456785", "Nip": "7251801126", "StatusNip": "",
                    "Nazwa": "PRZEDSIĘBIORSTWO HANDLOWO-USŁUGOWE „ŻURAW” JAN KOWALSKI SPÓŁKA JAWNA",
                    "Wojewodztwo": "ŁÓDZKIE", "Powiat": "Łódź", "Gmina": "Łódź-Bałuty", "Miejscowosc": "Łódź",
                    "KodPocztowy": "91-001", "Ulica": "ul. Zgierska", "NrNieruchomosci": "7", "NrLokalu": "",
                    "Typ": "P", "SilosID": "6", "DataZakonczeniaDzialalnosci": "", "MiejscowoscPoczty": "Łódź"}],
    # a company whose full report the service fails to give
    "1111111111": [{"Regon": "111111110", "Nip": "1111111111", "Nazwa": "SPÓŁKA BEZ RAPORTU SP. Z O.O.",
                    "Wojewodztwo": "MAZOWIECKIE", "Powiat": "Warszawa", "Gmina": "Wola", "Miejscowosc": "Warszawa",
                    "KodPocztowy": "01-001", "Ulica": "ul. Wolska", "NrNieruchomosci": "2", "NrLokalu": "", "Typ": "P",
                    "SilosID": "6", "DataZakonczeniaDzialalnosci": "", "MiejscowoscPoczty": "Warszawa"}],
    # a legal person kept in a register other than KRS
    "9999999999": [{"Regon": "999999990", "Nip": "9999999999", "Nazwa": "NIEPUBLICZNA SZKOŁA PODSTAWOWA",
                    "Wojewodztwo": "MAŁOPOLSKIE", "Powiat": "Kraków", "Gmina": "Kraków", "Miejscowosc": "Kraków",
                    "KodPocztowy": "30-001", "Ulica": "ul. Szkolna", "NrNieruchomosci": "3", "NrLokalu": "", "Typ": "P",
                    "SilosID": "6", "DataZakonczeniaDzialalnosci": "", "MiejscowoscPoczty": "Kraków"}],
    # a sole trader who also farms: two entries of one REGON
    "1132853869": [{"Regon": "012345675", "Nip": "1132853869", "Nazwa": "JAN KOWALSKI USŁUGI", "Wojewodztwo": "ŚLĄSKIE",
                    "Powiat": "bielski", "Gmina": "Jasienica", "Miejscowosc": "Jasienica", "KodPocztowy": "43385",
                    "Ulica": "", "NrNieruchomosci": "5", "NrLokalu": "", "Typ": "F", "SilosID": "1",
                    "MiejscowoscPoczty": "Jasienica"},
                   {"Regon": "012345675", "Nip": "1132853869", "Nazwa": "JAN KOWALSKI GOSPODARSTWO", "Wojewodztwo": "ŚLĄSKIE",
                    "Powiat": "bielski", "Gmina": "Jasienica", "Miejscowosc": "Jasienica", "KodPocztowy": "43-385",
                    "Ulica": "", "NrNieruchomosci": "5", "NrLokalu": "", "Typ": "F", "SilosID": "2",
                    "MiejscowoscPoczty": "Jasienica"}],
}
BIR_REPORTS = {
    ("000002217", "BIR11OsPrawna"): {"praw_regon9": "000002217", "praw_nazwaSkrocona": "PRZYKŁADOWA",
                                     "praw_numerWRejestrzeEwidencji": "0000012345",
                                     "praw_rodzajRejestruEwidencji_Nazwa": "REJESTR PRZEDSIĘBIORCÓW",
                                     "praw_dataPowstania": "2001-05-01",
                                     "praw_dataRozpoczeciaDzialalnosci": "2001-05-10",
                                     "praw_dataZawieszeniaDzialalnosci": "2024-01-10",
                                     "praw_dataWznowieniaDzialalnosci": "2024-03-01",
                                     "praw_adSiedzKraj_Nazwa": "POLSKA", "praw_numerTelefonu": "221234567",
                                     "praw_adresEmail": "biuro@przyklad.pl", "praw_adSiedzWojewodztwo_Symbol": "14",
                                     "praw_adSiedzPowiat_Symbol": "65", "praw_adSiedzGmina_Symbol": "011"},
    ("123456785", "BIR11OsPrawna"): {"praw_regon9": "123456785", "praw_dataPowstania": "1995-03-01",
                                     "praw_dataRozpoczeciaDzialalnosci": "1995-03-01", "praw_adSiedzKraj_Nazwa": "POLSKA",
                                     "praw_numerTelefonu": "426543210"},
    ("999999990", "BIR11OsPrawna"): {"praw_regon9": "999999990", "praw_numerWRejestrzeEwidencji": "15/2010",
                                     "praw_rodzajRejestruEwidencji_Nazwa": "EWIDENCJA SZKÓŁ I PLACÓWEK NIEPUBLICZNYCH",
                                     "praw_dataPowstania": "2010-09-01", "praw_adSiedzKraj_Nazwa": "POLSKA"},
    # a person's names are in the general report only
    ("012345675", "BIR11OsFizycznaDaneOgolne"): {"fiz_regon9": "012345675", "fiz_nip": "1132853869",
                                                 "fiz_nazwisko": "KOWALSKI", "fiz_imie1": "JAN", "fiz_imie2": ""},
    ("012345675", "BIR11OsFizycznaDzialalnoscCeidg"): {"fiz_regon9": "012345675", "fiz_dataPowstania": "2010-01-04",
                                                       "fizC_numerWRejestrzeEwidencji": "CEIDG/2010/0001",
                                                       "fizC_RodzajRejestru_Nazwa":
                                                           "CENTRALNA EWIDENCJA I INFORMACJA O DZIAŁALNOŚCI GOSPODARCZEJ",
                                                       "fiz_dataRozpoczeciaDzialalnosci": "2010-01-04",
                                                       "fiz_dataZawieszeniaDzialalnosci": "2025-05-01"},
    ("012345675", "BIR11OsFizycznaDzialalnoscRolnicza"): {"fiz_regon9": "012345675", "fiz_dataPowstania": "2015-04-01"},
    # activity codes: one record per code, the predominant one marked
    ("000002217", "BIR11OsPrawnaPkd"): [{"praw_pkdKod": "6201Z", "praw_pkdNazwa": "DZIAŁALNOŚĆ ZWIĄZANA Z OPROGRAMOWANIEM",
                                         "praw_pkdPrzewazajace": "0"},
                                        {"praw_pkdKod": "6202Z", "praw_pkdNazwa": "DZIAŁALNOŚĆ ZWIĄZANA Z DORADZTWEM",
                                         "praw_pkdPrzewazajace": "1"}],
    # a person's codes of every register in one report, told apart by the silo
    ("012345675", "BIR11OsFizycznaPkd"): [{"fiz_pkd_Kod": "0111Z", "fiz_pkd_Przewazajace": "1", "fiz_Silos_ID": "2"},
                                          {"fiz_pkd_Kod": "4711Z", "fiz_pkd_Przewazajace": "1", "fiz_Silos_ID": "1"},
                                          {"fiz_pkd_Kod": "4719Z", "fiz_pkd_Przewazajace": "0", "fiz_Silos_ID": "1"}],
}


def dane_xml(records):
    out = "<root>"
    for r in records:
        out += "<dane>" + "".join("<%s>%s</%s>" % (k, html.escape(v, quote=False), k) for k, v in r.items()) + "</dane>"
    return out + "</root>"


def soap12(operation, result_text):
    body = ('<s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope" xmlns:a="http://www.w3.org/2005/08/addressing">'
            '<s:Header><a:Action s:mustUnderstand="1">http://CIS/BIR/PUBL/2014/07/IUslugaBIRzewnPubl/%sResponse</a:Action></s:Header>'
            '<s:Body><%sResponse xmlns="http://CIS/BIR/PUBL/2014/07"><%sResult>%s</%sResult></%sResponse></s:Body></s:Envelope>'
            % (operation, operation, operation, html.escape(result_text, quote=False), operation, operation))
    boundary = "uuid:4f2c1a8e-0000-4b5e-9d3c-peer+id=1"
    mtom = ("--%s\r\nContent-ID: <http://tempuri.org/0>\r\nContent-Transfer-Encoding: 8bit\r\n"
            "Content-Type: application/xop+xml;charset=utf-8;type=\"application/soap+xml\"\r\n\r\n%s\r\n--%s--\r\n"
            % (boundary, body, boundary))
    ctype = 'multipart/related; type="application/xop+xml"; start="<http://tempuri.org/0>"; boundary="%s"; start-info="application/soap+xml"' % boundary
    return 200, ctype, mtom


def xml_value(body, name):
    m = re.search(r"<(?:\w+:)?%s>(.*?)</(?:\w+:)?%s>" % (name, name), body, re.S)
    return html.unescape(m.group(1)) if m else None


def bir(headers, body):
    m = re.search(r"<wsa:Action>http://CIS/BIR/PUBL/2014/07/IUslugaBIRzewnPubl/(\w+)</wsa:Action>", body)
    if not m:
        return 400, "text/plain", "no action"
    op = m.group(1)
    if op == "Zaloguj":
        return soap12(op, BIR_SID if xml_value(body, "pKluczUzytkownika") == BIR_KEY else "")
    if headers.get("sid") != BIR_SID:
        return soap12(op, "")
    if op == "DaneSzukajPodmioty":
        nip = xml_value(body, "Nip")
        if nip == "7740001454":   # the register has a fault of its own
            return 500, "text/plain", "Internal Server Error"
        if nip == "9540001232":   # a record of 100 000 attributes
            return soap12(op, '<root><dane%s><Regon>000002217</Regon></dane></root>'
                          % "".join(' a%d="1"' % i for i in range(100000)))
        recs = BIR_SEARCH.get(nip)
        if not recs:
            return soap12(op, dane_xml([{"ErrorCode": "4", "ErrorMessagePl": "Nie znaleziono podmiotu dla podanych kryteriów wyszukiwania.",
                                         "ErrorMessageEn": "No data found for the specified search criteria.", "Nip": nip or ""}]))
        return soap12(op, dane_xml(recs))
    if op == "DanePobierzPelnyRaport":
        if xml_value(body, "pRegon") == "111111110":
            return 500, "text/plain", "Internal Server Error"
        rep = BIR_REPORTS.get((xml_value(body, "pRegon"), xml_value(body, "pNazwaRaportu")))
        if isinstance(rep, dict):
            rep = [rep]
        return soap12(op, dane_xml(rep) if rep else dane_xml([{"ErrorCode": "4"}]))
    if op == "Wyloguj":
        return soap12(op, "true")
    return 400, "text/plain", "unknown operation"


# ---- VIES ----
VIES = {("DE", "811907980"): ("BAYER AG", "Kaiser-Wilhelm-Allee 1\n51373 Leverkusen"),
        ("FR", "40303265045"): ("SA ODIGEO & <CIE>", "1 RUE X\n75001 PARIS")}


def vies(body):
    cc, num = xml_value(body, "countryCode"), xml_value(body, "vatNumber")
    env = '<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>%s</soap:Body></soap:Envelope>'
    if cc is None or num is None or not re.fullmatch(r"[A-Z]{2}", cc) or not re.fullmatch(r"[0-9A-Za-z+*.]{2,12}", num):
        return 500, "text/xml", env % "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>INVALID_INPUT</faultstring></soap:Fault>"
    if cc == "IT":
        return 500, "text/xml", env % "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>MS_UNAVAILABLE</faultstring></soap:Fault>"
    if (cc, num) == ("DE", "999999999"):   # the answer's element of 100 000 attributes
        return 200, "text/xml", env % ('<ns2:checkVatResponse xmlns:ns2="urn:ec.europa.eu:taxud:vies:services:checkVat:types"%s>'
                                       "<ns2:valid>true</ns2:valid></ns2:checkVatResponse>"
                                       % "".join(' a%d="1"' % i for i in range(100000)))
    name, addr = VIES.get((cc, num), ("---", "---"))
    valid = "true" if (cc, num) in VIES else "false"
    return 200, "text/xml", env % (
        '<ns2:checkVatResponse xmlns:ns2="urn:ec.europa.eu:taxud:vies:services:checkVat:types">'
        "<ns2:countryCode>%s</ns2:countryCode><ns2:vatNumber>%s</ns2:vatNumber><ns2:requestDate>2026-06-15+02:00</ns2:requestDate>"
        "<ns2:valid>%s</ns2:valid><ns2:name>%s</ns2:name><ns2:address>%s</ns2:address></ns2:checkVatResponse>"
        % (cc, num, valid, html.escape(name), html.escape(addr)))


# ---- NBP ----
NBP_DAYS = {
    "2024-02-29": "042/A/NBP/2024",
    "2026-06-12": "113/A/NBP/2026",
    "2026-06-15": "114/A/NBP/2026",
    "2026-06-16": "115/A/NBP/2026",
}
NBP_RATES = [("bat (Tajlandia)", "THB", 0.1123), ("dolar amerykański", "USD", 3.9012), ("euro", "EUR", 4.2575),
             ("forint (Węgry)", "HUF", 0.011234), ("jen (Japonia)", "JPY", 0.025031), ("korona islandzka", "ISK", 0.02871),
             ("frank szwajcarski", "CHF", 4.5121), ("funt szterling", "GBP", 5.0117), ("korona czeska", "CZK", 0.1711),
             ("hrywna (Ukraina)", "UAH", 0.0941), ("lej rumuński", "RON", 0.8561), ("SDR (MFW)", "XDR", 5.3012)]


def nbp(path):
    m = re.fullmatch(r"/api/exchangerates/tables/A/(\d{4}-\d{2}-\d{2})/?", path)
    if not m:
        return 400, "text/plain", "400 BadRequest - Błędny zakres dat / Invalid date range"
    day = m.group(1)
    if day == "2026-06-11":   # an OK answer that is no table of rates
        return 200, "application/json; charset=utf-8", json.dumps({"status": "maintenance"})
    if day not in NBP_DAYS:
        return 404, "text/plain", "404 NotFound - Not Found - Brak danych"
    bump = 0.0001 if day == "2026-06-16" else 0.0
    rates = [{"currency": c, "code": k, "mid": round(v + (bump if k == "EUR" else 0), 6)} for c, k, v in NBP_RATES]
    return 200, "application/json; charset=utf-8", json.dumps(
        [{"table": "A", "no": NBP_DAYS[day], "effectiveDate": day, "rates": rates}], ensure_ascii=False)


# ---- postcodes ----
def kody(form):
    bom = "\ufeff"
    teryt = "1465011=Warszawa/mazowieckie\r\n1402042=bielski/śląskie\r\n"
    if "szukkod" in form:
        code = form["szukkod"][0]
        if code == "00-001":
            return 255, bom + "OK\r\n00-001|1465011|~Warszawa (Śródmieście)|ul. Prosta|Warszawa|mazowieckie\r\n" + teryt
        if code == "43-385":
            return 256, ("OK\r\n43-385|1402042|Jasienica|wieś|bielski|śląskie\r\n"
                         "43-385|1402043|Rudzica|wieś|bielski|śląskie\r\n" + teryt)
        if code == "99-999":
            return 255, "zła odpowiedź"
        return 456, "Brak kodu " + code
    city, street = form.get("miasto", [""])[0], form.get("ulica", [""])[0]
    if city == "Warszawa" and street == "Prosta":
        return 255, "OK\r\n00-001|1465011|Warszawa|Prosta\r\n" + teryt
    if city == "Jasienica":
        return 256, ("OK\r\n43-385|1402042|x|Jasienica|\r\n43-386|1402042|x||Rudzica\r\n" + teryt)
    return 456, "Brak adresu"


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def handle_one(self, method):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        body = raw.decode("utf-8", "replace")
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        headers = {k.lower(): v for k, v in self.headers.items()}
        with open(LOG, "a", encoding="utf-8") as f:
            f.write(json.dumps({"method": method, "path": url.path, "query": url.query, "headers": headers,
                                "body": body}, ensure_ascii=False) + "\n")
        if url.path.startswith("/api/exchangerates/"):
            status, ctype, text = nbp(url.path)
        elif url.path.startswith("/api/"):
            status, ctype, text = whitelist(url.path, query)
        elif url.path == "/bir":
            status, ctype, text = bir(headers, body)
        elif url.path == "/vies":
            status, ctype, text = vies(body)
        elif url.path == "/kody":
            status, text = kody(urllib.parse.parse_qs(body, keep_blank_values=True))
            ctype = "text/plain; charset=utf-8"
        else:
            status, ctype, text = 404, "text/plain", "not found"
        data = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        self.handle_one("GET")

    def do_POST(self):
        self.handle_one("POST")


ThreadingHTTPServer(("127.0.0.1", PORT), Handler).serve_forever()
