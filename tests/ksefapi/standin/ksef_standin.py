#!/usr/bin/python3
"""A stand-in of KSeF API 2.0 for the tests: listens on 127.0.0.1 only, on a free port
(written to --port-file), follows the Ministry's documentation for the calls the program
makes, and can be told to misbehave (--fault). It stops by itself: after --max-requests
requests, after --max-seconds, or when the process that started it is gone.

Faults, KIND:REGEX[:COUNT] (COUNT requests whose "METHOD /path" matches, default 1):
  429, 500, 503     answer with that status (429 with Retry-After: 1)
  slow              answer after --slow-seconds
  drop-before       close the connection without doing anything
  drop-after        do the work, then close the connection without answering
  hang-before       journal "hang", then wait (up to 20 s) without doing anything
  hang-after        do the work, journal "hang", then wait (up to 20 s)
  expire-access     the first access token is refused with 401 (path ignored)
  reject            invoices matching get status 450 with details (path: invoice number)
  stale-challenge   the challenge of a signed login counts as eleven minutes old
  (and the hostile kinds of hostile.py)
With --limits the documented per-minute limits of the status calls are kept (429).
  corrupt           a part of an export package comes with one byte changed
Received invoices (--received N): N invoices of other sellers for every context, served as
export packages of at most --package-limit invoices in parts of --part-size bytes, complete
up to --hwm-lag seconds ago. KSeF's limits on exports and their status are kept.
The journal (--journal) gets one JSON line per event ("invoice" for each invoice received)."""


import argparse
import datetime
import json
import http.server
import os
import re
import socket
import socketserver
import ssl
import sys
import threading
import time
from urllib.parse import urlsplit, parse_qs

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cryptography import x509  # noqa: E402
from cryptography.hazmat.primitives import hashes, serialization  # noqa: E402
from cryptography.hazmat.primitives.asymmetric import rsa  # noqa: E402
from cryptography.x509.oid import NameOID  # noqa: E402

from auth import AuthRoutes  # noqa: E402
from certificates import CertificateRoutes  # noqa: E402
from common import HANG_SECONDS, LIMITS, Refusal, State, exception, now, unauthorized  # noqa: E402
from hostile import HostileRoutes  # noqa: E402
from received import ReceivedRoutes  # noqa: E402
from sessions import SessionRoutes  # noqa: E402

# Each part of the API the stand-in serves: a class of handlers with its ROUTES.
PARTS = [AuthRoutes, SessionRoutes, CertificateRoutes, ReceivedRoutes, HostileRoutes]


class Handler(*PARTS, http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "KSeF-stand-in"

    def log_message(self, *args):
        pass

    def setup(self):
        super().setup()
        # Headers and body leave together, without waiting for the peer's ACK.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    # -- plumbing

    def answer(self, status, body=None, content_type="application/json", headers=None):
        data = b"" if body is None else (body if isinstance(body, bytes) else json.dumps(body).encode())
        self.send_response(status)
        if data:
            self.send_header("Content-Type", content_type)
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self._headers_buffer.append(b"\r\n")
        self.wfile.write(b"".join(self._headers_buffer) + data)
        self._headers_buffer = []

    def bearer(self):
        header = self.headers.get("Authorization", "")
        return header[7:] if header.startswith("Bearer ") else ""

    def context(self):
        state = self.server.state
        token = self.bearer()
        with state.lock:
            entry = state.access.get(token)
        if entry is None:
            raise unauthorized("Wymagane jest uwierzytelnienie.")
        if entry["refuse"] or entry["until"] < now():
            raise unauthorized("Token dostępu wygasł.")
        return entry["nip"]

    def body(self):
        raw = self.raw
        try:
            return json.loads(raw) if raw else {}
        except ValueError:
            raise exception(21405, "Błąd walidacji danych wejściowych.", ["Nieprawidłowy JSON."])

    def do_GET(self):
        self.route("GET")

    def do_POST(self):
        self.route("POST")

    def do_DELETE(self):
        self.route("DELETE")

    def over_limit(self, call):
        """True (journalled "limited") when call passes a documented per-minute limit."""
        state = self.server.state
        moment = time.monotonic()
        for pattern, per_minute in LIMITS:
            if re.fullmatch(pattern, call):
                with state.lock:
                    recent = [t for t in state.calls.get(pattern, []) if moment - t < 60] + [moment]
                    state.calls[pattern] = recent
                if len(recent) > per_minute:
                    state.note("limited", call=call)
                    return True
        return False

    def route(self, method):
        state = self.server.state
        with state.lock:
            state.requests += 1
        # Read whole before anything can refuse, so a kept-alive connection stays in step.
        length = int(self.headers.get("Content-Length", "0"))
        self.raw = self.rfile.read(length) if length else b""
        url = urlsplit(self.path)
        path = url.path[len("/v2"):] if url.path.startswith("/v2/") else url.path
        state.note("request", method=method, path=path)
        if state.args.limits and self.over_limit(method + " " + path):
            return self.answer(429, {"status": {"code": 429, "description": "Too Many Requests", "details": [
                "Przekroczono limit żądań na minutę."]}}, headers={"Retry-After": "30"})
        fault = state.fault(("429", "500", "503", "slow", "drop-before", "drop-after", "hang-before",
                             "hang-after", "retry-after", "huge-json"), method + " " + path)
        if fault == "huge-json":
            return self.huge_json()
        if fault == "retry-after":
            return self.answer(429, {"status": {"code": 429, "description": "Too Many Requests", "details": [
                "Spróbuj ponownie po %d sekundach." % state.args.retry_after]}},
                headers={"Retry-After": str(state.args.retry_after)})
        if method == "GET" and re.fullmatch(r"/sessions/[^/]+/invoices(/[^/]+)?", path):
            self.revoke_all()
        if fault == "429":
            return self.answer(429, {"status": {"code": 429, "description": "Too Many Requests", "details": [
                "Przekroczono limit 20 żądań na minutę. Spróbuj ponownie po 1 sekundach."]}},
                headers={"Retry-After": "1"})
        if fault in ("500", "503"):
            return self.answer(int(fault), {"title": "Server Error", "status": int(fault),
                                            "detail": "Stand-in: błąd na życzenie."},
                               content_type="application/problem+json")
        if fault == "slow":
            time.sleep(state.args.slow_seconds)
        if fault == "drop-before":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if fault == "hang-before":
            state.note("hang", path=path)
            time.sleep(HANG_SECONDS)
            self.close_connection = True
            return
        try:
            status, body, content_type, headers = self.dispatch(method, path, parse_qs(url.query))
        except Refusal as refusal:
            status, body, content_type, headers = refusal.status, refusal.body, "application/json", refusal.headers
        if fault == "drop-after":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if fault == "hang-after":
            state.note("hang", path=path)
            time.sleep(HANG_SECONDS)
        try:
            self.answer(status, body, content_type, headers)
        except OSError:
            pass

    def dispatch(self, method, path, query):
        for part in PARTS:
            for verb, pattern, name in part.ROUTES:
                match = re.fullmatch(pattern, path)
                if verb == method and match:
                    result = getattr(self, name)(query=query, **match.groupdict())
                    if len(result) == 2:
                        return result[0], result[1], "application/json", None
                    return result
        return 404, {"title": "Not Found", "status": 404, "detail": path}, "application/json", None


def tls_context(beside):
    """A certificate no authority signed: a client that checks its peer must refuse it."""
    key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1")])
    cert = (x509.CertificateBuilder().subject_name(name).issuer_name(name).public_key(key.public_key())
            .serial_number(x509.random_serial_number()).not_valid_before(now() - datetime.timedelta(days=1))
            .not_valid_after(now() + datetime.timedelta(days=1)).sign(key, hashes.SHA256()))
    pem = beside + ".pem"
    with open(pem, "wb") as out:
        out.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                    serialization.NoEncryption()))
        out.write(cert.public_bytes(serialization.Encoding.PEM))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem)
    return context


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--port", type=int, default=0, help="the port (default: a free one)")
    parser.add_argument("--journal")
    parser.add_argument("--fault", action="append", default=[])
    parser.add_argument("--max-requests", type=int, default=3000)
    parser.add_argument("--max-seconds", type=float, default=180)
    parser.add_argument("--slow-seconds", type=float, default=3)
    parser.add_argument("--access-ttl", type=int, default=900)
    parser.add_argument("--fast", action="store_true", help="answer every status at once")
    parser.add_argument("--limits", action="store_true", help="keep the documented per-minute limits")
    parser.add_argument("--retry-after", type=int, default=300, help="seconds the retry-after fault asks for")
    parser.add_argument("--plain", action="store_true", help="no encryption (the benchmark's floor)")
    parser.add_argument("--tls", action="store_true", help="HTTPS with a self-signed certificate")
    parser.add_argument("--ca-dir", help="the certificate authority's folder (default: beside the port file)")
    parser.add_argument("--certificate-limit", type=int, default=2, help="active certificates of one owner")
    parser.add_argument("--enrollment-limit", type=int, default=5, help="certificate requests of one owner")
    parser.add_argument("--refuse-tokens", action="store_true", help="every KSeF token is inactive (from 2027)")
    parser.add_argument("--received", type=int, default=0, help="invoices each context receives")
    parser.add_argument("--seed", type=int, default=1, help="makes the received invoices differ")
    parser.add_argument("--received-since", help="the received invoices' first day (default 2026-02-01)")
    parser.add_argument("--package-limit", type=int, default=10000, help="invoices in one export package")
    parser.add_argument("--part-size", type=int, default=50 * 1024 * 1024, help="bytes in one part of a package")
    parser.add_argument("--hwm-lag", type=float, default=60, help="seconds the high water mark stays behind")
    args = parser.parse_args()
    args.ca_dir = args.ca_dir or args.port_file + ".ca"
    parent = os.getppid()
    server = Server(("127.0.0.1", args.port), Handler)
    server.state = State(args)
    if args.tls:
        server.socket = tls_context(args.port_file).wrap_socket(server.socket, server_side=True)
    thread = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True)
    thread.start()
    with open(args.port_file + ".part", "w") as out:
        out.write(str(server.server_address[1]))
    os.rename(args.port_file + ".part", args.port_file)
    deadline = time.monotonic() + args.max_seconds
    while time.monotonic() < deadline and server.state.requests < args.max_requests and os.getppid() == parent:
        time.sleep(0.05)
    server.shutdown()
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
