#!/usr/bin/env python3
"""Local SMTP peer of the mail tests (aiosmtpd): STARTTLS or TLS from the first byte, one
login, every accepted message saved with its envelope. A recipient whose address begins
with "odrzuc" is refused with 550.
Usage: smtp_peer.py PORT starttls|implicit CERT KEY USER PASSWORD OUTDIR"""
import asyncio
import json
import os
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

port, mode, cert, key, user, password, outdir = sys.argv[1:8]
port = int(port)

ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
ctx.load_cert_chain(cert, key)


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("odrzuc"):
            return "550 5.1.1 Odbiorca nieznany"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        n = len([f for f in os.listdir(outdir) if f.endswith(".eml")]) + 1
        with open(os.path.join(outdir, "%d.eml" % n), "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(os.path.join(outdir, "%d.json" % n), "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos}, f)
        return "250 2.0.0 Ok: queued as WOX%d" % n


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user \
        and auth_data.password.decode() == password
    return AuthResult(success=ok, handled=False)


kwargs = dict(hostname="127.0.0.1", port=port, authenticator=authenticator, auth_require_tls=True,
              auth_required=True)
if mode == "implicit":
    # The whole connection is TLS; aiosmtpd only counts STARTTLS as such.
    kwargs["ssl_context"] = ctx
    kwargs["auth_require_tls"] = False
else:
    kwargs["tls_context"] = ctx
    kwargs["require_starttls"] = True
controller = Controller(Handler(), **kwargs)
controller.start()
try:
    while True:
        time.sleep(1)
finally:
    controller.stop()
