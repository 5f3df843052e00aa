"""What every part of the stand-in shares: time and reference helpers, the Ministry's keys,
the faults asked for on the command line, the server's state and the refusals."""

import base64
import datetime
import hashlib
import json
import os
import re
import secrets
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMAS = os.path.join(HERE, "..", "..", "..", "ksef", "schema")
os.environ["XML_CATALOG_FILES"] = os.path.join(SCHEMAS, "catalog.xml")

from cryptography import x509  # noqa: E402
from cryptography.hazmat.primitives import hashes, serialization  # noqa: E402
from cryptography.hazmat.primitives.asymmetric import padding, rsa  # noqa: E402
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
        self.operation_refs = {}  # an operation's reference by its token: polls find it at once
        self.sessions, self.invoices, self.registry = {}, {}, {}
        self.requests = 0
        self.access_issued = 0
        self.refuse_logins = False
        self.calls = {}  # route: times of its recent requests, for the documented limits
        self.journal = open(args.journal, "a") if args.journal else None

    def add_operation(self, ref, operation):
        with self.lock:
            self.operations[ref] = operation
            self.operation_refs[operation["token"]] = ref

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


# The documented per-minute limits the stand-in keeps with --limits (limity-api.md).
LIMITS = [(r"GET /sessions/[^/]+/invoices", 20), (r"GET /sessions/[^/]+/invoices/[^/]+", 120)]


class Refusal(Exception):
    def __init__(self, status, body, headers=None):
        super().__init__(status)
        self.status = status
        self.body = body
        self.headers = headers


def exception(code, description, details=None):
    return Refusal(400, {"exception": {"exceptionDetailList": [
        {"exceptionCode": code, "exceptionDescription": description, "details": details or []}],
        "timestamp": iso(now())}})


def unauthorized(detail):
    return Refusal(401, {"title": "Unauthorized", "status": 401, "detail": detail, "timestamp": iso(now())})
