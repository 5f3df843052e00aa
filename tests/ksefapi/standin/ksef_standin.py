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
The journal (--journal) gets one JSON line per event ("invoice" for each invoice received)."""

import argparse
import base64
import datetime
import hashlib
import http.server
import json
import os
import re
import secrets
import socket
import socketserver
import ssl
import sys
import threading
import time
from urllib.parse import urlsplit, parse_qs

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMAS = os.path.join(HERE, "..", "..", "..", "ksef", "schema")
os.environ["XML_CATALOG_FILES"] = os.path.join(SCHEMAS, "catalog.xml")

from cryptography import x509  # noqa: E402
from cryptography.hazmat.primitives import hashes, serialization  # noqa: E402
from cryptography.hazmat.primitives.asymmetric import padding, rsa  # noqa: E402
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes  # noqa: E402
from cryptography.x509.oid import NameOID  # noqa: E402
from lxml import etree  # noqa: E402

FA = "{http://crd.gov.pl/wzor/2025/06/25/13775/}"
UPO_NS = "http://upo.schematy.mf.gov.pl/KSeF/v4-3"
HANG_SECONDS = 20


def now():
    return datetime.datetime.now(datetime.timezone.utc)


def iso(moment):
    return moment.isoformat(timespec="milliseconds")


def b64(data):
    return base64.b64encode(data).decode()


def sha(data):
    return b64(hashlib.sha256(data).digest())


def crc8(text):
    crc = 0
    for byte in text.encode():
        crc ^= byte
        for _ in range(8):
            crc = ((crc << 1) ^ 0x07) & 0xFF if crc & 0x80 else (crc << 1) & 0xFF
    return "%02X" % crc


def reference(kind):
    return "%s-%s-%s-%s-%s" % (now().strftime("%Y%m%d"), kind, secrets.token_hex(5).upper(),
                               secrets.token_hex(5).upper(), secrets.token_hex(1).upper())


def ksef_number(nip):
    data = "%s-%s-%s" % (nip, now().strftime("%Y%m%d"), secrets.token_hex(6).upper())
    return data + "-" + crc8(data)


def make_key(usage, valid_from, valid_to):
    key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "Ministerstwo Finansów")])
    cert = (x509.CertificateBuilder().subject_name(name).issuer_name(name).public_key(key.public_key())
            .serial_number(x509.random_serial_number()).not_valid_before(valid_from)
            .not_valid_after(valid_to).sign(key, hashes.SHA256()))
    der = cert.public_bytes(serialization.Encoding.DER)
    spki = key.public_key().public_bytes(serialization.Encoding.DER,
                                         serialization.PublicFormat.SubjectPublicKeyInfo)
    entry = {"certificate": b64(der), "certificateId": sha(der), "publicKeyId": sha(spki),
             "validFrom": iso(valid_from), "validTo": iso(valid_to), "usage": [usage]}
    return key, entry


OAEP = padding.OAEP(mgf=padding.MGF1(algorithm=hashes.SHA256()), algorithm=hashes.SHA256(), label=None)


class Fault:
    def __init__(self, text):
        parts = text.split(":")
        self.kind = parts[0]
        self.path = re.compile(parts[1] if len(parts) > 1 and parts[1] else ".*")
        self.left = int(parts[2]) if len(parts) > 2 else 1


class State:
    def __init__(self, args):
        self.args = args
        self.lock = threading.RLock()
        self.faults = [Fault(text) for text in args.fault]
        self.token = os.environ.get("STANDIN_TOKEN", "")
        start = now() - datetime.timedelta(days=1)
        end = now() + datetime.timedelta(days=365)
        self.token_key, token_entry = make_key("KsefTokenEncryption", start, end)
        self.session_key, session_entry = make_key("SymmetricKeyEncryption", start, end)
        # An expired certificate for tokens: a client that uses it cannot authenticate.
        _, expired = make_key("KsefTokenEncryption", start - datetime.timedelta(days=900),
                              start - datetime.timedelta(days=400))
        self.certificates = [expired, token_entry, session_entry]
        self.token_key_id = token_entry["publicKeyId"]
        self.session_key_id = session_entry["publicKeyId"]
        self.fa3 = etree.XMLSchema(etree.parse(os.path.join(SCHEMAS, "schemat_FA(3)_v1-0E.xsd")))
        self.upo = etree.XMLSchema(etree.parse(os.path.join(SCHEMAS, "upo-v4-3.xsd")))
        self.challenges, self.operations, self.access, self.refresh = {}, {}, {}, {}
        self.sessions, self.invoices, self.registry = {}, {}, {}
        self.requests = 0
        self.access_issued = 0
        self.journal = open(args.journal, "a") if args.journal else None

    def note(self, event, **fields):
        if self.journal:
            with self.lock:
                self.journal.write(json.dumps(dict(event=event, **fields)) + "\n")
                self.journal.flush()

    def fault(self, kind_prefixes, path):
        with self.lock:
            for fault in self.faults:
                if fault.left > 0 and fault.kind in kind_prefixes and fault.path.search(path):
                    fault.left -= 1
                    return fault.kind
        return None


class Refusal(Exception):
    def __init__(self, status, body):
        super().__init__(status)
        self.status = status
        self.body = body


def exception(code, description, details=None):
    return Refusal(400, {"exception": {"exceptionDetailList": [
        {"exceptionCode": code, "exceptionDescription": description, "details": details or []}],
        "timestamp": iso(now())}})


def unauthorized(detail):
    return Refusal(401, {"title": "Unauthorized", "status": 401, "detail": detail, "timestamp": iso(now())})


class Handler(http.server.BaseHTTPRequestHandler):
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
        fault = state.fault(("429", "500", "503", "slow", "drop-before", "drop-after", "hang-before",
                             "hang-after"), method + " " + path)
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
            status, body, content_type, headers = refusal.status, refusal.body, "application/json", None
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
        routes = [
            ("GET", r"/security/public-key-certificates", self.certificates),
            ("POST", r"/auth/challenge", self.challenge),
            ("POST", r"/auth/ksef-token", self.ksef_token),
            ("POST", r"/auth/token/redeem", self.redeem),
            ("POST", r"/auth/token/refresh", self.refresh_token),
            ("GET", r"/auth/(?P<ref>[^/]+)", self.auth_status),
            ("POST", r"/sessions/online", self.open_session),
            ("POST", r"/sessions/online/(?P<ref>[^/]+)/invoices", self.send_invoice),
            ("POST", r"/sessions/online/(?P<ref>[^/]+)/close", self.close_session),
            ("GET", r"/sessions/(?P<ref>[^/]+)", self.session_status),
            ("GET", r"/sessions/(?P<ref>[^/]+)/invoices", self.session_invoices),
            ("GET", r"/sessions/(?P<ref>[^/]+)/invoices/(?P<inv>[^/]+)", self.invoice_status),
            ("GET", r"/sessions/(?P<ref>[^/]+)/invoices/(?P<inv>[^/]+)/upo", self.invoice_upo),
        ]
        for verb, pattern, handler in routes:
            match = re.fullmatch(pattern, path)
            if verb == method and match:
                result = handler(query=query, **match.groupdict())
                if len(result) == 2:
                    return result[0], result[1], "application/json", None
                return result
        return 404, {"title": "Not Found", "status": 404, "detail": path}, "application/json", None

    # -- authentication

    def certificates(self, query):
        return 200, self.server.state.certificates

    def challenge(self, query):
        self.body()
        state = self.server.state
        moment = now()
        challenge = reference("CR")
        with state.lock:
            state.challenges[challenge] = {"ms": int(moment.timestamp() * 1000), "used": False, "at": moment}
        return 200, {"challenge": challenge, "timestamp": iso(moment),
                     "timestampMs": state.challenges[challenge]["ms"], "clientIp": "127.0.0.1"}

    def ksef_token(self, query):
        state = self.server.state
        request = self.body()
        if request.get("publicKeyId") not in (None, state.token_key_id):
            raise exception(21470, "Przesłany identyfikator klucza jest nieznany lub wskazuje na wycofany klucz.")
        context = request.get("contextIdentifier") or {}
        if context.get("type") != "Nip" or not re.fullmatch(r"\d{10}", context.get("value", "")):
            raise exception(21405, "Błąd walidacji danych wejściowych.", ["Nieprawidłowy identyfikator kontekstu."])
        with state.lock:
            challenge = state.challenges.get(request.get("challenge"))
            fresh = challenge is not None and not challenge["used"] and \
                now() - challenge["at"] < datetime.timedelta(minutes=10)
            if challenge is not None:
                challenge["used"] = True
        if not fresh:
            raise exception(21111, "Nieprawidłowe wyzwanie autoryzacyjne.")
        detail = None
        try:
            sealed = base64.b64decode(request.get("encryptedToken", ""))
            plain = (sealed if state.args.plain else state.token_key.decrypt(sealed, OAEP)).decode()
            token, _, stamp = plain.rpartition("|")
            if token != state.token or not state.token:
                detail = "Nieprawidłowy token"
            elif stamp != str(challenge["ms"]):
                detail = "Nieprawidłowy czas tokena"
        except Exception:
            detail = "Nieprawidłowy token"
        ref = reference("AU")
        operation_token = secrets.token_urlsafe(32)
        with state.lock:
            state.operations[ref] = {"token": operation_token, "nip": context["value"], "polls": 0,
                                     "failure": detail, "redeemed": False}
        return 202, {"referenceNumber": ref, "authenticationToken": {
            "token": operation_token, "validUntil": iso(now() + datetime.timedelta(minutes=15))}}

    def operation(self, ref=None):
        state = self.server.state
        token = self.bearer()
        with state.lock:
            for key, op in state.operations.items():
                if op["token"] == token and (ref is None or ref == key):
                    return key, op
        raise unauthorized("Nieprawidłowy token operacji uwierzytelnienia.")

    def auth_status(self, query, ref):
        _, op = self.operation(ref)
        op["polls"] += 1
        base = {"startDate": iso(now()), "authenticationMethod": "Token",
                "authenticationMethodInfo": {"category": "Token", "code": "Token", "displayName": "Token KSeF"}}
        if op["polls"] == 1 and not self.server.state.args.fast:
            return 200, dict(base, status={"code": 100, "description": "Uwierzytelnianie w toku"})
        if op["failure"]:
            return 200, dict(base, status={"code": 450, "description":
                                           "Uwierzytelnianie zakończone niepowodzeniem z powodu błędnego tokenu",
                                           "details": [op["failure"]]})
        return 200, dict(base, status={"code": 200, "description": "Uwierzytelnianie zakończone sukcesem"})

    def issue_access(self, nip):
        state = self.server.state
        token = secrets.token_urlsafe(40)
        with state.lock:
            state.access_issued += 1
            refuse = state.access_issued == 1 and any(f.kind == "expire-access" and f.left > 0 for f in state.faults)
            state.access[token] = {"nip": nip, "until": now() + datetime.timedelta(seconds=state.args.access_ttl),
                                   "refuse": refuse}
        return {"token": token, "validUntil": iso(state.access[token]["until"])}

    def redeem(self, query):
        self.body()
        ref, op = self.operation()
        if op["redeemed"] or op["failure"] or op["polls"] == 0:
            raise exception(21301, "Brak autoryzacji.", ["Tokeny dla operacji uwierzytelniania %s zostały już "
                                                         "pobrane." % ref])
        op["redeemed"] = True
        refresh = secrets.token_urlsafe(40)
        with self.server.state.lock:
            self.server.state.refresh[refresh] = op["nip"]
        return 200, {"accessToken": self.issue_access(op["nip"]), "refreshToken": {
            "token": refresh, "validUntil": iso(now() + datetime.timedelta(days=7))}}

    def refresh_token(self, query):
        self.body()
        nip = self.server.state.refresh.get(self.bearer())
        if nip is None:
            raise unauthorized("Nieprawidłowy refresh token.")
        self.server.state.note("refresh")
        return 200, {"accessToken": self.issue_access(nip)}

    # -- sessions and invoices

    def own_session(self, ref):
        nip = self.context()
        session = self.server.state.sessions.get(ref)
        if session is None or session["nip"] != nip:
            raise exception(21173, "Brak sesji o wskazanym numerze referencyjnym.",
                            ["Sesja o numerze referencyjnym %s nie została odnaleziona." % ref])
        return session

    def open_session(self, query):
        state = self.server.state
        nip = self.context()
        request = self.body()
        form = request.get("formCode") or {}
        encryption = request.get("encryption") or {}
        if (form.get("systemCode"), form.get("schemaVersion"), form.get("value")) != ("FA (3)", "1-0E", "FA"):
            raise exception(21405, "Błąd walidacji danych wejściowych.", ["Wskazany kod formularza nie jest wspierany."])
        if encryption.get("publicKeyId") not in (None, state.session_key_id):
            raise exception(21470, "Przesłany identyfikator klucza jest nieznany lub wskazuje na wycofany klucz.")
        try:
            if state.args.plain:
                key, iv = b"", b""
            else:
                key = state.session_key.decrypt(base64.b64decode(encryption["encryptedSymmetricKey"]), OAEP)
                iv = base64.b64decode(encryption["initializationVector"])
            assert state.args.plain or (len(key) == 32 and len(iv) == 16)
        except Exception:
            raise exception(21405, "Błąd walidacji danych wejściowych.", ["Nie można odszyfrować klucza sesji."])
        ref = reference("SO")
        with state.lock:
            state.sessions[ref] = {"nip": nip, "key": key, "iv": iv, "open": True, "invoices": [],
                                   "created": now()}
        return 201, {"referenceNumber": ref, "validUntil": iso(now() + datetime.timedelta(hours=12))}

    def send_invoice(self, query, ref):
        state = self.server.state
        session = self.own_session(ref)
        request = self.body()
        if not session["open"]:
            raise exception(21180, "Status sesji nie pozwala na wykonanie operacji.")
        content = base64.b64decode(request.get("encryptedInvoiceContent", ""))
        if len(content) != request.get("encryptedInvoiceSize"):
            raise exception(21402, "Nieprawidłowy rozmiar pliku.", ["Długość treści nie zgadza się z rozmiarem pliku."])
        if sha(content) != request.get("encryptedInvoiceHash"):
            raise exception(21403, "Nieprawidłowy skrót pliku.", ["Skrót treści nie zgadza się ze skrótem pliku."])
        if state.args.plain:
            xml = content
        else:
            decryptor = Cipher(algorithms.AES(session["key"]), modes.CBC(session["iv"])).decryptor()
            padded = decryptor.update(content) + decryptor.finalize()
            pad = padded[-1] if padded else 0
            if not 1 <= pad <= 16 or padded[-pad:] != bytes([pad]) * pad:
                raise exception(21405, "Błąd walidacji danych wejściowych.", ["Błąd odszyfrowania pliku."])
            xml = padded[:-pad]
        if len(xml) != request.get("invoiceSize"):
            raise exception(21402, "Nieprawidłowy rozmiar pliku.", ["Rozmiar faktury nie zgadza się."])
        if sha(xml) != request.get("invoiceHash"):
            raise exception(21403, "Nieprawidłowy skrót pliku.", ["Skrót faktury nie zgadza się."])
        invoice_ref = reference("EE")
        invoice = {"ref": invoice_ref, "session": ref, "hash": sha(xml), "xml": xml, "polls": 0,
                   "received": now()}
        invoice.update(self.verify(session["nip"], xml, ref))
        with state.lock:
            session["invoices"].append(invoice_ref)
            invoice["ordinal"] = len(session["invoices"])
            state.invoices[invoice_ref] = invoice
        state.note("invoice", number=invoice.get("number"), code=invoice["code"], reference=invoice_ref,
                   hash=invoice["hash"])
        return 202, {"referenceNumber": invoice_ref}

    def verify(self, context_nip, xml, session_ref):
        state = self.server.state
        try:
            document = etree.fromstring(xml, etree.XMLParser(resolve_entities=False, no_network=True))
        except etree.XMLSyntaxError as error:
            return {"code": 430, "description": "Błąd weryfikacji pliku faktury", "details": [str(error)]}
        number = document.findtext("%sFa/%sP_2" % (FA, FA))
        if not state.fa3.validate(document):
            return {"code": 430, "description": "Błąd weryfikacji pliku faktury", "number": number,
                    "details": [str(e.message) for e in list(state.fa3.error_log)[:3]]}
        seller = document.findtext("%sPodmiot1/%sDaneIdentyfikacyjne/%sNIP" % (FA, FA, FA))
        kind = document.findtext("%sFa/%sRodzajFaktury" % (FA, FA))
        issued = document.findtext("%sFa/%sP_1" % (FA, FA))
        result = {"number": number, "seller": seller, "issued": issued}
        if seller != context_nip:
            return dict(result, code=410, description="Nieprawidłowy zakres uprawnień",
                        details=["NIP sprzedawcy %s nie jest kontekstem sesji (%s)." % (seller, context_nip)])
        if any(f.kind == "reject" and f.left > 0 and f.path.search(number or "") for f in state.faults):
            return dict(result, code=450, description="Błąd weryfikacji semantyki dokumentu faktury",
                        details=["Stand-in: odrzucenie na życzenie (%s)." % number])
        with state.lock:
            original = state.registry.get((seller, kind, number))
            if original is not None:
                return dict(result, code=440, description="Duplikat faktury", details=[
                    "Duplikat faktury. Faktura o numerze KSeF: %s została już prawidłowo przesłana do systemu w "
                    "sesji: %s" % original], extensions={"originalSessionReferenceNumber": original[1],
                                                         "originalKsefNumber": original[0]})
            number_ksef = ksef_number(seller)
            state.registry[(seller, kind, number)] = (number_ksef, session_ref)
            return dict(result, code=200, description="Sukces", ksef=number_ksef, acquired=now())

    def invoice_view(self, invoice):
        state = self.server.state
        invoice["polls"] += 1
        view = {"ordinalNumber": invoice["ordinal"], "referenceNumber": invoice["ref"],
                "invoiceHash": invoice["hash"], "invoicingDate": iso(invoice["received"])}
        if invoice.get("number"):
            view["invoiceNumber"] = invoice["number"]
        if invoice["polls"] == 1 and not state.args.fast:
            view["status"] = {"code": 150, "description": "Trwa przetwarzanie"}
            return view
        if invoice["code"] == 200:
            view.update(ksefNumber=invoice["ksef"], acquisitionDate=iso(invoice["acquired"]))
        status = {"code": invoice["code"], "description": invoice["description"]}
        if invoice.get("details"):
            status["details"] = invoice["details"]
        if invoice.get("extensions"):
            status["extensions"] = invoice["extensions"]
        view["status"] = status
        return view

    def invoice_status(self, query, ref, inv):
        self.own_session(ref)
        invoice = self.server.state.invoices.get(inv)
        if invoice is None or invoice["session"] != ref:
            raise exception(21405, "Błąd walidacji danych wejściowych.", ["Nie znaleziono faktury %s." % inv])
        return 200, self.invoice_view(invoice)

    def session_invoices(self, query, ref):
        session = self.own_session(ref)
        size = max(10, min(1000, int(query.get("pageSize", ["10"])[0])))
        token = self.headers.get("x-continuation-token")
        start = int(base64.b64decode(token).decode()) if token else 0
        refs = session["invoices"][start:start + size]
        body = {"invoices": [dict(self.invoice_view(self.server.state.invoices[r]), ) for r in refs]}
        if start + size < len(session["invoices"]):
            body["continuationToken"] = b64(str(start + size).encode())
        return 200, body

    def close_session(self, query, ref):
        session = self.own_session(ref)
        self.body()
        if not session["open"]:
            raise exception(21180, "Status sesji nie pozwala na wykonanie operacji.",
                            ["Status sesji 170 uniemożliwia jej zamknięcie."])
        session["open"] = False
        self.server.state.note("close", session=ref)
        return 204, None

    def session_status(self, query, ref):
        session = self.own_session(ref)
        invoices = [self.server.state.invoices[r] for r in session["invoices"]]
        good = sum(1 for i in invoices if i["code"] == 200)
        status = {"code": 100, "description": "Sesja interaktywna otwarta"} if session["open"] else \
            {"code": 200, "description": "Sesja interaktywna przetworzona pomyślnie"}
        return 200, {"status": status, "dateCreated": iso(session["created"]), "dateUpdated": iso(now()),
                     "invoiceCount": len(invoices), "successfulInvoiceCount": good,
                     "failedInvoiceCount": len(invoices) - good}

    def invoice_upo(self, query, ref, inv):
        state = self.server.state
        session = self.own_session(ref)
        invoice = state.invoices.get(inv)
        if invoice is None or invoice["code"] != 200 or invoice["polls"] == 0:
            raise exception(21178, "Nie znaleziono UPO dla podanych kryteriów.")
        root = etree.Element("{%s}Potwierdzenie" % UPO_NS, nsmap={None: UPO_NS})

        def add(parent, name, text=None):
            element = etree.SubElement(parent, "{%s}%s" % (UPO_NS, name))
            if text is not None:
                element.text = text
            return element
        add(root, "NazwaPodmiotuPrzyjmujacego", "Ministerstwo Finansów")
        add(root, "NumerReferencyjnySesji", ref)
        auth = add(root, "Uwierzytelnienie")
        add(add(auth, "IdKontekstu"), "Nip", session["nip"])
        add(auth, "SkrotDokumentuUwierzytelniajacego", sha(ref.encode()))
        add(root, "NazwaStrukturyLogicznej", "Schemat_FA(3)_v1-0E.xsd")
        add(root, "KodFormularza", "FA (3)")
        document = add(root, "Dokument")
        add(document, "NipSprzedawcy", invoice["seller"])
        add(document, "NumerKSeFDokumentu", invoice["ksef"])
        add(document, "NumerFaktury", invoice["number"])
        add(document, "DataWystawieniaFaktury", invoice["issued"])
        add(document, "DataPrzeslaniaDokumentu", iso(invoice["received"]))
        add(document, "DataNadaniaNumeruKSeF", iso(invoice["acquired"]))
        add(document, "SkrotDokumentu", invoice["hash"])
        add(document, "TrybWysylki", "Online")
        if not state.upo.validate(root):
            raise Refusal(500, {"title": "UPO", "status": 500, "detail": str(state.upo.error_log)})
        xml = etree.tostring(root, xml_declaration=True, encoding="utf-8")
        return 200, xml, "application/xml", {"x-ms-meta-hash": sha(xml)}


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
    parser.add_argument("--journal")
    parser.add_argument("--fault", action="append", default=[])
    parser.add_argument("--max-requests", type=int, default=3000)
    parser.add_argument("--max-seconds", type=float, default=180)
    parser.add_argument("--slow-seconds", type=float, default=3)
    parser.add_argument("--access-ttl", type=int, default=900)
    parser.add_argument("--fast", action="store_true", help="answer every status at once")
    parser.add_argument("--plain", action="store_true", help="no encryption (the benchmark's floor)")
    parser.add_argument("--tls", action="store_true", help="HTTPS with a self-signed certificate")
    args = parser.parse_args()
    parent = os.getppid()
    server = Server(("127.0.0.1", 0), Handler)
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
