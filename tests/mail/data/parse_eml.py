#!/usr/bin/env python3
"""Reads an EML file with Python's email package and prints its fields as JSON."""
import hashlib
import json
import sys
from email import policy
from email.parser import BytesParser

with open(sys.argv[1], "rb") as f:
    msg = BytesParser(policy=policy.default).parse(f)

plain = msg.get_body(preferencelist=("plain",))
html = msg.get_body(preferencelist=("html",))
out = {
    "subject": str(msg["subject"]),
    "from": str(msg["from"]),
    "to": [str(a) for a in msg["to"].addresses] if msg["to"] else [],
    "cc": [str(a) for a in msg["cc"].addresses] if msg["cc"] else [],
    "bcc": [a.addr_spec for a in msg["bcc"].addresses] if msg["bcc"] else [],
    "x_wox_id": str(msg["X-WOX-ID"]),
    "x_wox_app": str(msg["X-WOX-App"]),
    "x_priority": msg["X-Priority"],
    "receipt": msg["Disposition-Notification-To"] is not None,
    "plain": plain.get_content() if plain else None,
    "html": html.get_content() if html else None,
    "attachments": [{"name": p.get_filename(), "type": p.get_content_type(),
                     "md5": hashlib.md5(p.get_payload(decode=True)).hexdigest()}
                    for p in msg.iter_attachments()],
    "message_id": str(msg["Message-ID"]) if msg["Message-ID"] is not None else None,
    "message_id_defects": [str(d) for d in msg["Message-ID"].defects] if msg["Message-ID"] is not None else [],
    "defects": [str(d) for d in msg.defects],
}
print(json.dumps(out, ensure_ascii=False))
