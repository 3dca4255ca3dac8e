"""A mail server on loopback that takes mail only after a login with the given name and password.

Usage: login_smtp_server.py PORT FOLDER USER PASSWORD [CERT KEY]
Messages are stored in the maildir FOLDER, and every login tried (name and password, one line each)
is appended to FOLDER.logins. With CERT and KEY the server offers STARTTLS and takes logins only
after it; without them it offers AUTH on the plain connection. It runs until it is terminated.
"""
import signal
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.handlers import Mailbox
from aiosmtpd.smtp import AuthResult, LoginPassword

port, folder, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3].encode(), sys.argv[4].encode()
tls = None
if len(sys.argv) > 6:
    tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    tls.load_cert_chain(sys.argv[5], sys.argv[6])


def authenticate(server, session, envelope, mechanism, data):
    with open(folder + ".logins", "ab") as logins:
        logins.write(repr(data).encode() + b"\n")
    return AuthResult(success=isinstance(data, LoginPassword) and data.login == user and data.password == password)


controller = Controller(Mailbox(folder), hostname="127.0.0.1", port=port, authenticator=authenticate,
                        auth_required=True, auth_require_tls=tls is not None, tls_context=tls)
controller.start()
signal.sigwait({signal.SIGTERM, signal.SIGINT})
controller.stop()
