#!/usr/bin/env python3
"""KSeF stand-in of the client tests (HTTPS on 127.0.0.1). It answers from a script the test
writes: DIR/script.json maps "METHOD /template" (as in open-api.json, without /v2) to a list of
answers {status, body, headers, undocumented}; each request takes the first one. A scripted
status the API does not document for that operation gets 500, unless the answer says
"undocumented". Every request is written to DIR/requests.jsonl with its raw path, headers and
body.

Before it is answered, every request is judged against the official description open-api.json:
the path and the method, the path, query and header parameters (each value against its schema),
the bearer token of an operation that asks for one, and the body against the operation's media
types and schema. The judging is the JSON Schema validator fastjsonschema (Debian's
python3-fastjsonschema) with its format checks (date-time, date, pattern, enum, lengths); the
description's OpenAPI 3.0 schemas are handed to it as JSON Schema (nullable becomes a type
null alternative). A request that breaks the description is answered 400 (404 or 405 for a path
or a method the description does not have), takes no scripted answer, and is written with its
reasons to DIR/violations.jsonl, which the test fixture reads to fail the test.
Usage: ksef_peer.py PORT OPENAPI DIR CERT KEY"""
import base64
import json
import os
import re
import ssl
import sys
import xml.etree.ElementTree as ET
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, unquote

import fastjsonschema

PORT = int(sys.argv[1])
API = json.load(open(sys.argv[2], encoding="utf-8"))
DIR = sys.argv[3]
SCRIPT = os.path.join(DIR, "script.json")
LOG = os.path.join(DIR, "requests.jsonl")
VIOLATIONS = os.path.join(DIR, "violations.jsonl")
METHODS = ("get", "post", "delete", "put")

# Words of an OpenAPI 3.0 schema that JSON Schema has not, or that only annotate.
ANNOTATIONS = {"nullable", "example", "discriminator", "xml", "externalDocs", "deprecated", "readOnly", "writeOnly"}


def json_schema(s):
    """An OpenAPI 3.0 schema object as a JSON Schema (draft 7) one."""
    if isinstance(s, list):
        return [json_schema(x) for x in s]
    if not isinstance(s, dict):
        return s
    out = {}
    for k, v in s.items():
        if k in ANNOTATIONS or k.startswith("x-"):
            continue
        if k == "properties":
            out[k] = {name: json_schema(p) for name, p in v.items()}
        elif k in ("items", "additionalProperties", "not", "allOf", "anyOf", "oneOf"):
            out[k] = json_schema(v)
        else:
            out[k] = v
    if s.get("nullable") is True:
        out = {"anyOf": [{"type": "null"}, out]}
    return out


COMPONENTS = {"schemas": json_schema(API.get("components", {}).get("schemas", {}))}


def base64_text(v):
    try:
        base64.b64decode(v, validate=True)
        return True
    except Exception:
        return False


# OpenAPI's own formats; the numeric ones name a width the schema bounds with minimum/maximum.
FORMATS = {"int32": lambda v: True, "int64": lambda v: True, "float": lambda v: True, "double": lambda v: True,
           "byte": base64_text, "binary": lambda v: True}
_validators = {}


def validator(schema):
    key = json.dumps(schema, sort_keys=True)
    if key not in _validators:
        root = {"allOf": [json_schema(schema)], "components": COMPONENTS}
        _validators[key] = fastjsonschema.compile(root, formats=FORMATS)
    return _validators[key]


def schema_errors(schema, value, what):
    try:
        validator(schema)(value)
        return []
    except fastjsonschema.JsonSchemaValueException as e:
        return ["%s: %s (%s)" % (what, e.message, json.dumps(value, ensure_ascii=False)[:120])]


def deref(s):
    """The schema a $ref or a lone allOf stands for (to learn a parameter's type)."""
    seen = 0
    while isinstance(s, dict) and seen < 20:
        seen += 1
        if "$ref" in s:
            node = API
            for part in s["$ref"].lstrip("#/").split("/"):
                node = node[part]
            s = node
        elif "type" not in s and len(s.get("allOf", [])) == 1:
            s = s["allOf"][0]
        else:
            break
    return s if isinstance(s, dict) else {}


def typed(schema, text):
    """A query or path text as the value its schema's type means, so the validator judges it."""
    t = deref(schema).get("type")
    if t == "integer" and re.fullmatch(r"-?[0-9]+", text):
        return int(text)
    if t == "number":
        try:
            return float(text)
        except ValueError:
            return text
    if t == "boolean" and text in ("true", "false"):
        return text == "true"
    return text


ROUTES = []
for template, ops in API["paths"].items():
    names = re.findall(r"\{([^}]+)\}", template)
    rx = "^" + re.sub(r"\\\{[^}]+\\\}", "([^/]+)", re.escape(template)) + "$"
    shared = ops.get("parameters", [])
    ROUTES.append((re.compile(rx), template, names,
                   {m.upper(): (o, shared + o.get("parameters", [])) for m, o in ops.items() if m in METHODS}))


def route(path):
    # literal templates win over ones with parameters ("sessions/current" before "{referenceNumber}")
    hits = []
    for rx, t, names, ms in ROUTES:
        m = rx.match(path)
        if m:
            hits.append((t.count("{"), t, dict(zip(names, m.groups())), ms))
    return min(hits, key=lambda h: (h[0], h[1])) if hits else None


def check(method, query, headers, body, op, params, path_values):
    errors = []
    # path parameters
    for p in params:
        if p.get("in") == "path":
            v = unquote(path_values.get(p["name"], ""))
            errors += schema_errors(p.get("schema", {}), typed(p.get("schema", {}), v), "path " + p["name"])
    # query parameters: each one described, each value valid, the required ones there
    given = {}
    for k, v in parse_qsl(query, keep_blank_values=True):
        given.setdefault(k, []).append(v)
    described = {p["name"]: p for p in params if p.get("in") == "query"}
    for name in given:
        if name not in described:
            errors.append("query %s: not a parameter of this operation" % name)
    for name, p in described.items():
        schema = p.get("schema", {})
        if name not in given:
            if p.get("required"):
                errors.append("query %s: required, missing" % name)
            continue
        if deref(schema).get("type") == "array":
            items = deref(schema).get("items", {})
            value = [typed(items, v) for v in given[name]]
        elif len(given[name]) > 1:
            errors.append("query %s: given %d times" % (name, len(given[name])))
            continue
        else:
            value = typed(schema, given[name][0])
        errors += schema_errors(schema, value, "query " + name)
    # header parameters and the bearer token
    lower = {k.lower(): v for k, v in headers.items()}
    for p in params:
        if p.get("in") == "header":
            name = p["name"].lower()
            if name in lower:
                errors += schema_errors(p.get("schema", {}), lower[name], "header " + p["name"])
            elif p.get("required"):
                errors.append("header %s: required, missing" % p["name"])
    security = op.get("security", API.get("security"))
    if security and any("Bearer" in s for s in security):
        auth = lower.get("authorization", "")
        if not re.fullmatch(r"Bearer [^\s]+", auth):
            errors.append("header Authorization: the operation asks for a bearer token")
    # the body
    rb = op.get("requestBody")
    media = (lower.get("content-type") or "").split(";")[0].strip().lower()
    if not rb:
        if body:
            errors.append("body: the operation takes none, %d bytes sent" % len(body))
        return errors
    if not body:
        if rb.get("required"):
            errors.append("body: required, none sent")
        return errors
    content = {k.lower(): v for k, v in rb.get("content", {}).items()}
    if media not in content:
        errors.append("Content-Type %r: the operation takes %s" % (media, ", ".join(sorted(content))))
        return errors
    schema = content[media].get("schema", {})
    if media.endswith("json"):
        def no_constant(c):
            raise ValueError("%s is not JSON" % c)
        try:
            value = json.loads(body.decode("utf-8"), parse_constant=no_constant)
        except (ValueError, UnicodeDecodeError) as e:
            return errors + ["body: not JSON (%s)" % e]
        errors += schema_errors(schema, value, "body")
    elif media.endswith("xml"):
        try:
            ET.fromstring(body)
        except ET.ParseError as e:
            errors.append("body: not well-formed XML (%s)" % e)
        errors += schema_errors(schema, body.decode("utf-8", "replace"), "body")
    return errors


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

    def refuse(self, status, errors):
        with open(VIOLATIONS, "a", encoding="utf-8") as f:
            f.write(json.dumps({"method": self.command, "path": self.path, "errors": errors}, ensure_ascii=False) + "\n")
        problem = {"title": "Zapytanie niezgodne z opisem API", "status": status, "detail": "; ".join(errors)}
        self.answer(status, json.dumps(problem, ensure_ascii=False).encode("utf-8"),
                    [("Content-Type", "application/problem+json")])

    def handle_any(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = self.rfile.read(length) if length else b""
        raw, _, query = self.path.partition("?")
        with open(LOG, "a", encoding="utf-8") as f:
            f.write(json.dumps({"method": self.command, "path": self.path,
                                "headers": [[k, v] for k, v in self.headers.items()],
                                "body": body.decode("utf-8", "replace")}) + "\n")
        hit = route(raw[3:]) if raw.startswith("/v2/") else None
        if not hit:
            return self.refuse(404, ["path %s: not in the description" % raw])
        _, template, path_values, methods = hit
        if self.command not in methods:
            return self.refuse(405, ["%s %s: not in the description" % (self.command, template)])
        op, params = methods[self.command]
        errors = check(self.command, query, dict(self.headers.items()), body, op, params, path_values)
        if errors:
            return self.refuse(400, errors)
        key = self.command + " " + template
        script = json.load(open(SCRIPT, encoding="utf-8")) if os.path.exists(SCRIPT) else {}
        queue = script.get(key, [])
        if not queue:
            return self.answer(500, ("no scripted answer for " + key).encode())
        a = queue.pop(0)
        script[key] = queue
        with open(SCRIPT, "w", encoding="utf-8") as f:
            json.dump(script, f)
        if str(a["status"]) not in op.get("responses", {}) and not a.get("undocumented"):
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
