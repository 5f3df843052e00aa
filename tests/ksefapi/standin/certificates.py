"""KSeF certificates: the login with a XAdES-signed AuthTokenRequest (the signature checked
here with lxml's exclusive C14N and python3-cryptography, nothing of the client's), the
stand-in's own certificate authority, certificate limits, enrollment from a CSR, the
status of an enrollment, retrieving, listing and revoking certificates.

The authority lives in a folder (--ca-dir): its key and certificate, and a journal of the
certificates it issued and revoked (registry.jsonl). issue_certificate.py writes to the
same folder, so a test can hold certificates the stand-in knows before it starts."""

import base64
import datetime
import functools
import hashlib
import json
import os
import re
import secrets

from cryptography import x509
from cryptography.exceptions import InvalidSignature
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec, padding, rsa
from cryptography.hazmat.primitives.asymmetric.utils import encode_dss_signature
from cryptography.x509.oid import NameOID, ObjectIdentifier
from lxml import etree

from common import SCHEMAS, Refusal, b64, exception, iso, now, reference

DS = "http://www.w3.org/2000/09/xmldsig#"
XADES = "http://uri.etsi.org/01903/v1.3.2#"
AUTH_NAMESPACES = ("http://ksef.mf.gov.pl/auth/token/2.0", "http://ksef.mf.gov.pl/auth/token/2.1")
EXC_C14N = "http://www.w3.org/2001/10/xml-exc-c14n#"
ENVELOPED = "http://www.w3.org/2000/09/xmldsig#enveloped-signature"
SHA256 = "http://www.w3.org/2001/04/xmlenc#sha256"
RSA_SHA256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"
ECDSA_SHA256 = "http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256"
SIGNED_PROPERTIES = "http://uri.etsi.org/01903#SignedProperties"
CHALLENGE_LIFE = datetime.timedelta(minutes=10)
ORGANIZATION_IDENTIFIER = ObjectIdentifier("2.5.4.97")
UNIQUE_IDENTIFIER = ObjectIdentifier("2.5.4.45")

# The enrollment data's fields and the subject attributes they stand for.
FIELDS = [("commonName", NameOID.COMMON_NAME), ("givenName", NameOID.GIVEN_NAME),
          ("surname", NameOID.SURNAME), ("serialNumber", NameOID.SERIAL_NUMBER),
          ("organizationName", NameOID.ORGANIZATION_NAME), ("organizationIdentifier", ORGANIZATION_IDENTIFIER),
          ("uniqueIdentifier", UNIQUE_IDENTIFIER), ("countryName", NameOID.COUNTRY_NAME)]
NAME_PATTERN = re.compile(r"^[a-zA-Z0-9_\- ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]{5,100}$")


def c14n(element):
    return etree.tostring(element, method="c14n", exclusive=True, with_comments=False)


def subject_identifier(cert):
    """How KSeF reads who a certificate belongs to: ("Nip", …), ("Pesel", …) or None."""
    def values(oid):
        return [attribute.value for attribute in cert.subject.get_attributes_for_oid(oid)]
    for value in values(ORGANIZATION_IDENTIFIER):
        found = re.search(r"VATPL.*?(\d{10})", value)
        if found:
            return ("Nip", found.group(1))
    for value in values(NameOID.SERIAL_NUMBER):
        found = re.search(r"(?:TINPL|NIP).*?(\d{10})", value)
        if found:
            return ("Nip", found.group(1))
        found = re.search(r"(?:PNOPL|PESEL).*?(\d{11})", value)
        if found:
            return ("Pesel", found.group(1))
    return None


def fingerprint(cert):
    return hashlib.sha256(cert.public_bytes(serialization.Encoding.DER)).hexdigest().upper()


def fingersignerof(der):
    return hashlib.sha256(der).hexdigest().upper()


def key_usage(cert):
    try:
        return cert.extensions.get_extension_for_class(x509.KeyUsage).value
    except x509.ExtensionNotFound:
        return None


def certificate_type(cert):
    usage = key_usage(cert)
    if usage is not None and not usage.digital_signature and usage.content_commitment:
        return "Offline"
    return "Authentication"


class Authority:
    """The stand-in's own certificate authority and what it issued."""

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        key_path, cert_path = os.path.join(folder, "ca-key.pem"), os.path.join(folder, "ca.pem")
        if not os.path.exists(cert_path):
            key = ec.generate_private_key(ec.SECP256R1())
            name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "KSeF stand-in CA"),
                              x509.NameAttribute(NameOID.ORGANIZATION_NAME, "Ministerstwo Finansow (test)"),
                              x509.NameAttribute(NameOID.COUNTRY_NAME, "PL")])
            cert = (x509.CertificateBuilder().subject_name(name).issuer_name(name).public_key(key.public_key())
                    .serial_number(x509.random_serial_number())
                    .not_valid_before(now() - datetime.timedelta(days=3650))
                    .not_valid_after(now() + datetime.timedelta(days=3650))
                    .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
                    .sign(key, hashes.SHA256()))
            with open(key_path + ".part", "wb") as out:
                out.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                            serialization.NoEncryption()))
            with open(cert_path + ".part", "wb") as out:
                out.write(cert.public_bytes(serialization.Encoding.PEM))
            os.rename(key_path + ".part", key_path)
            os.rename(cert_path + ".part", cert_path)
        with open(key_path, "rb") as source:
            self.key = serialization.load_pem_private_key(source.read(), None)
        with open(cert_path, "rb") as source:
            self.cert = x509.load_pem_x509_certificate(source.read())
        self.public = self.cert.public_key()
        self.known = {}  # what signed() found of a certificate, by its DER
        self.registry = os.path.join(folder, "registry.jsonl")
        self.read = (None, {})  # the registry's (size, mtime) when last read, and what it said

    def issue(self, subject, public_key, kind, valid_from=None, valid_to=None, name="", permits=None,
              register=True):
        """A certificate of kind ("Authentication" or "Offline") for public_key, recorded as
        allowed to act for the NIPs in permits."""
        valid_from = valid_from or now() - datetime.timedelta(minutes=5)
        valid_to = valid_to or valid_from + datetime.timedelta(days=730)
        serial = secrets.randbits(63) | (1 << 56)  # sixteen hexadecimal digits
        offline = kind == "Offline"
        usage = x509.KeyUsage(digital_signature=not offline, content_commitment=offline, key_encipherment=False,
                              data_encipherment=False, key_agreement=False, key_cert_sign=False, crl_sign=False,
                              encipher_only=False, decipher_only=False)
        cert = (x509.CertificateBuilder().subject_name(subject).issuer_name(self.cert.subject)
                .public_key(public_key).serial_number(serial).not_valid_before(valid_from)
                .not_valid_after(valid_to).add_extension(usage, critical=True)
                .sign(self.key, hashes.SHA256()))
        if register:
            identifier = subject_identifier(cert) or ("Fingerprint", fingerprint(cert))
            common = subject.get_attributes_for_oid(NameOID.COMMON_NAME)
            self.note(event="issued", serial="%016X" % serial, fingerprint=fingerprint(cert), name=name, type=kind,
                      commonName=common[0].value if common else "",
                      subject={"type": identifier[0], "value": identifier[1]},
                      validFrom=iso(valid_from), validTo=iso(valid_to), requestDate=iso(now()),
                      permits=permits if permits is not None else
                      ([identifier[1]] if identifier[0] == "Nip" else []),
                      der=b64(cert.public_bytes(serialization.Encoding.DER)))
        return cert

    def note(self, **entry):
        line = (json.dumps(entry) + "\n").encode()
        descriptor = os.open(self.registry, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o600)
        try:
            os.write(descriptor, line)
        finally:
            os.close(descriptor)

    def issued(self):
        """Every certificate issued, by serial, with its status folded in."""
        try:
            seen = os.stat(self.registry)
            stamp = (seen.st_size, seen.st_mtime_ns)
        except FileNotFoundError:
            return {}
        if self.read[0] != stamp:
            self.read = (stamp, self.fold())
        certificates = {serial: dict(entry) for serial, entry in self.read[1].items()}
        for entry in certificates.values():
            if entry["status"] == "Active" and datetime.datetime.fromisoformat(entry["validTo"]) < now():
                entry["status"] = "Expired"
        return certificates

    def fold(self):
        certificates = {}
        with open(self.registry) as journal:
            for line in journal:
                entry = json.loads(line)
                if entry["event"] == "issued":
                    certificates[entry["serial"]] = dict(entry, status="Active")
                elif entry["event"] == "revoked" and entry["serial"] in certificates:
                    certificates[entry["serial"]]["status"] = "Revoked"
        return certificates

    def by_fingerprint(self, value):
        for entry in self.issued().values():
            if entry["fingerprint"] == value.upper():
                return entry
        return None

    def signed(self, cert):
        """True when this authority issued cert (its signature checked once per certificate)."""
        der = cert.public_bytes(serialization.Encoding.DER)
        if der not in self.known:
            try:
                self.public.verify(cert.signature, cert.tbs_certificate_bytes, ec.ECDSA(cert.signature_hash_algorithm))
                self.known[der] = cert.issuer == self.cert.subject
            except (InvalidSignature, ValueError, TypeError):
                self.known[der] = False
        return self.known[der]


class Signer:
    """A signing certificate and what the checks read of it, each read once per certificate
    (by its DER): decoding a key or a name again for every login costs more than the
    checks. What is read first when asked fails where it did, as it did."""

    def __init__(self, der):
        self.cert = x509.load_der_x509_certificate(der)
        self.public = self.cert.public_key()
        self.digest = b64(hashlib.sha256(der).digest())

    @functools.cached_property
    def issuer_serial(self):
        return self.cert.issuer.rfc4514_string(), str(self.cert.serial_number)

    @functools.cached_property
    def fingerprint(self):
        return fingerprint(self.cert)

    @functools.cached_property
    def owner(self):
        return subject_identifier(self.cert)

    @functools.cached_property
    def subject(self):
        names = {oid: name for name, oid in FIELDS}
        return [[names[attribute.oid], attribute.value] for attribute in self.cert.subject
                if attribute.oid in names]

    @functools.cached_property
    def validity(self):
        return self.cert.not_valid_before, self.cert.not_valid_after

    @functools.cached_property
    def kind(self):
        return certificate_type(self.cert)


SCHEMA_CACHE = {}
SIGNERS = {}  # by DER


def auth_schema(version):
    """The AuthTokenRequest schema of version, read once; None where the project has none."""
    if version not in SCHEMA_CACHE:
        path = os.path.join(SCHEMAS, "schemat_auth_v%s.xsd" % version)
        SCHEMA_CACHE[version] = etree.XMLSchema(etree.parse(path)) if os.path.exists(path) else None
    return SCHEMA_CACHE[version]


BY_ID = etree.XPath("//*[@Id=$id]")


def enveloped(root, signature, schema):
    """The enveloped-signature transform of the document: root without its Signature
    element (the text after it stays where it was), checked against schema (None: none)
    and canonical; (valid, canonical bytes). The element is put back as it was after."""
    before = signature.getprevious()
    kept = before.tail if before is not None else root.text
    tail, place = signature.tail, root.index(signature)
    if tail:
        if before is not None:
            before.tail = (before.tail or "") + tail
        else:
            root.text = (root.text or "") + tail
    root.remove(signature)
    try:
        valid = schema is None or schema.validate(root)
        return valid, c14n(root) if valid else None
    finally:
        root.insert(place, signature)
        signature.tail = tail
        if before is not None:
            before.tail = kept
        else:
            root.text = kept


def verify_signature(raw):
    """The signed AuthTokenRequest in raw, checked as XAdES-BES: both references' digests,
    the SignatureValue over the canonical SignedInfo, the signing certificate's digest and
    issuer/serial. Returns (document root, Signer); raises a Refusal otherwise."""
    try:
        root = etree.fromstring(raw, etree.XMLParser(resolve_entities=False, no_network=True, huge_tree=False))
    except etree.XMLSyntaxError as error:
        raise exception(21001, "Nieczytelna treść.", [str(error)])
    namespace = etree.QName(root).namespace
    if etree.QName(root).localname != "AuthTokenRequest" or namespace not in AUTH_NAMESPACES:
        raise exception(9101, "Nieprawidłowy dokument.")
    signatures = root.findall("{%s}Signature" % DS)
    if not signatures:
        raise exception(9102, "Brak podpisu.")
    if len(signatures) > 1 or len(root.findall(".//{%s}Signature" % DS)) > 1:
        raise exception(9103, "Przekroczona liczba dozwolonych podpisów.")
    signature = signatures[0]
    schema = auth_schema("2-1" if namespace.endswith("2.1") else "2-0")
    valid, document = enveloped(root, signature, schema)
    if not valid:
        raise exception(21401, "Dokument nie jest zgodny ze schemą (xsd).", [str(schema.error_log.last_error)])

    def bad(detail):
        return exception(9105, "Nieprawidłowy podpis.", [detail])

    info = signature.find("{%s}SignedInfo" % DS)
    if info is None:
        raise bad("Brak SignedInfo.")
    method = info.find("{%s}CanonicalizationMethod" % DS)
    if method is None or method.get("Algorithm") != EXC_C14N:
        raise bad("Nieobsługiwana kanonikalizacja SignedInfo.")
    signature_method = info.find("{%s}SignatureMethod" % DS)
    algorithm = signature_method.get("Algorithm") if signature_method is not None else None
    if algorithm not in (RSA_SHA256, ECDSA_SHA256):
        raise bad("Nieobsługiwany algorytm podpisu.")
    whole = properties = None
    for ref in info.findall("{%s}Reference" % DS):
        transforms = [t.get("Algorithm") for t in ref.findall("{%s}Transforms/{%s}Transform" % (DS, DS))]
        digest_method = ref.find("{%s}DigestMethod" % DS)
        if digest_method is None or digest_method.get("Algorithm") != SHA256:
            raise bad("Nieobsługiwany algorytm skrótu.")
        uri = ref.get("URI")
        if uri == "":
            if transforms != [ENVELOPED, EXC_C14N]:
                raise bad("Nieobsługiwane przekształcenia referencji dokumentu.")
            data, whole = document, ref
        elif uri is not None and uri.startswith("#"):
            found = BY_ID(root, id=uri[1:])
            if len(found) != 1 or transforms != [EXC_C14N]:
                raise bad("Nieprawidłowa referencja %s." % uri)
            if ref.get("Type") == SIGNED_PROPERTIES and found[0].tag == "{%s}SignedProperties" % XADES:
                properties = found[0]
            data = c14n(found[0])
        else:
            raise bad("Referencja spoza dokumentu.")
        if b64(hashlib.sha256(data).digest()) != (ref.findtext("{%s}DigestValue" % DS) or "").strip():
            raise bad("Skrót referencji %r nie zgadza się z treścią." % uri)
    if whole is None or properties is None:
        raise bad("Podpis nie obejmuje dokumentu albo SignedProperties (XAdES-BES).")
    certificates = signature.findall("{%s}KeyInfo/{%s}X509Data/{%s}X509Certificate" % (DS, DS, DS))
    if len(certificates) < 1:
        raise bad("Brak certyfikatu w KeyInfo.")
    try:
        der = base64.b64decode("".join(certificates[0].text.split()))
        if der not in SIGNERS:
            SIGNERS[der] = Signer(der)
        signer = SIGNERS[der]
        public = signer.public
    except Exception:
        raise bad("Nieczytelny certyfikat w KeyInfo.")
    value = base64.b64decode("".join((signature.findtext("{%s}SignatureValue" % DS) or "").split()))
    try:
        if algorithm == RSA_SHA256 and isinstance(public, rsa.RSAPublicKey):
            public.verify(value, c14n(info), padding.PKCS1v15(), hashes.SHA256())
        elif algorithm == ECDSA_SHA256 and isinstance(public, ec.EllipticCurvePublicKey):
            size = (public.curve.key_size + 7) // 8
            if len(value) != 2 * size:
                raise InvalidSignature()
            pair = encode_dss_signature(int.from_bytes(value[:size], "big"), int.from_bytes(value[size:], "big"))
            public.verify(pair, c14n(info), ec.ECDSA(hashes.SHA256()))
        else:
            raise InvalidSignature()
    except InvalidSignature:
        raise bad("Wartość podpisu nie zgadza się z SignedInfo.")
    signing = properties.find("{%s}SignedSignatureProperties/{%s}SigningCertificate/{%s}Cert" % (XADES, XADES, XADES))
    if signing is None or (signing.findtext("{%s}CertDigest/{%s}DigestValue" % (XADES, DS)) or "").strip() != \
            signer.digest:
        raise bad("SigningCertificate nie wskazuje certyfikatu podpisu.")
    issuer = (signing.findtext("{%s}IssuerSerial/{%s}X509IssuerName" % (XADES, DS)) or "").strip()
    serial = (signing.findtext("{%s}IssuerSerial/{%s}X509SerialNumber" % (XADES, DS)) or "").strip()
    if (issuer, serial) != signer.issuer_serial:
        raise bad("IssuerSerial nie zgadza się z certyfikatem podpisu.")
    if not properties.findtext("{%s}SignedSignatureProperties/{%s}SigningTime" % (XADES, XADES)):
        raise bad("Brak SigningTime.")
    return root, signer


class CertificateRoutes:
    ROUTES = [
        ("POST", r"/auth/xades-signature", "xades_signature"),
        ("GET", r"/certificates/limits", "certificate_limits"),
        ("GET", r"/certificates/enrollments/data", "enrollment_data"),
        ("POST", r"/certificates/enrollments", "enroll"),
        ("GET", r"/certificates/enrollments/(?P<ref>[^/]+)", "enrollment_status"),
        ("POST", r"/certificates/retrieve", "retrieve_certificates"),
        ("POST", r"/certificates/query", "query_certificates"),
        ("POST", r"/certificates/(?P<serial>[^/]+)/revoke", "revoke_certificate"),
    ]

    def authority(self):
        state = self.server.state
        with state.lock:
            if getattr(state, "authority", None) is None:
                state.authority = Authority(state.args.ca_dir)
            return state.authority

    # -- the login

    def xades_signature(self, query):
        state = self.server.state
        if "xml" not in (self.headers.get("Content-Type") or ""):
            raise exception(21405, "Błąd walidacji danych wejściowych.", ["Oczekiwano treści application/xml."])
        root, signer = verify_signature(self.raw)
        namespace = etree.QName(root).namespace
        text = root.findtext("{%s}Challenge" % namespace)
        nip = root.findtext("{%s}ContextIdentifier/{%s}Nip" % (namespace, namespace))
        by = root.findtext("{%s}SubjectIdentifierType" % namespace)
        # Fault "stale-challenge": the challenge counts as given out eleven minutes ago.
        age = datetime.timedelta(minutes=11) if state.fault(("stale-challenge",), "POST /auth/xades-signature") \
            else datetime.timedelta(0)
        with state.lock:
            challenge = state.challenges.get(text)
            fresh = challenge is not None and not challenge["used"] and \
                now() - challenge["at"] + age < CHALLENGE_LIFE
            if challenge is not None:
                challenge["used"] = True
        if not fresh:
            raise exception(21111, "Nieprawidłowe wyzwanie autoryzacyjne.")
        state.note("xades", fingerprint=signer.fingerprint, subject=by)
        failure = self.certificate_failure(signer, nip, by)
        ref = reference("AU")
        operation_token = secrets.token_urlsafe(32)
        identifier = signer.owner or ("Fingerprint", signer.fingerprint)
        login = {"method": "InternalCertificate", "fingerprint": signer.fingerprint,
                 "identifier": {"type": identifier[0], "value": identifier[1]},
                 "subject": [list(pair) for pair in signer.subject]}
        state.add_operation(ref, {"token": operation_token, "nip": nip, "polls": 0, "redeemed": False,
                                  "failure": failure[2] if failure else None,
                                  "code": failure[0] if failure else None,
                                  "description": failure[1] if failure else None, "login": login})
        return 202, {"referenceNumber": ref, "authenticationToken": {
            "token": operation_token, "validUntil": iso(now() + datetime.timedelta(minutes=15))}}

    def certificate_failure(self, signer, nip, by):
        """Why KSeF would end this login unsuccessfully: (code, description, detail) or None."""
        bad_cert = "Uwierzytelnianie zakończone niepowodzeniem z powodu błędu certyfikatu"
        authority = self.authority()
        if not authority.signed(signer.cert):
            return (460, bad_cert, "Niezaufany łańcuch certyfikatów")
        valid_from, valid_to = signer.validity
        if not valid_from <= now().replace(tzinfo=None) <= valid_to:
            return (460, bad_cert, "Nieważny certyfikat")
        if signer.kind != "Authentication":
            return (460, bad_cert, "Niepoprawny certyfikat")
        entry = authority.by_fingerprint(signer.fingerprint)
        if entry is None:
            return (415, "Uwierzytelnianie zakończone niepowodzeniem", "Brak przypisanych uprawnień")
        if entry["status"] == "Revoked":
            return (460, bad_cert, "Certyfikat odwołany")
        if by == "certificateSubject" and signer.owner is None:
            return (415, "Uwierzytelnianie zakończone niepowodzeniem", "Brak przypisanych uprawnień")
        if nip not in entry.get("permits", []):
            return (415, "Uwierzytelnianie zakończone niepowodzeniem", "Brak przypisanych uprawnień")
        return None

    # -- certificates of the subject logged in

    def login(self):
        """What the access token was given for: its login (None for a token login)."""
        state = self.server.state
        self.context()
        with state.lock:
            return state.access[self.bearer()].get("login")

    def owned(self, login):
        mine = []
        for entry in self.authority().issued().values():
            if entry["subject"] == login["identifier"]:
                mine.append(entry)
        return sorted(mine, key=lambda entry: entry["requestDate"], reverse=True)

    def limits_of(self, login):
        args = self.server.state.args
        mine = self.owned(login) if login else []
        active = sum(1 for entry in mine if entry["status"] == "Active")
        with self.server.state.lock:
            requested = sum(1 for item in getattr(self.server.state, "enrollments", {}).values()
                            if login and item["subject"] == login["identifier"])
        # A token login learns its limits too; it is refused later, at the subject data.
        return {"canRequest": active < args.certificate_limit and requested < args.enrollment_limit,
                "enrollment": {"remaining": max(0, args.enrollment_limit - requested),
                               "limit": args.enrollment_limit},
                "certificate": {"remaining": max(0, args.certificate_limit - active),
                                "limit": args.certificate_limit}}

    def certificate_limits(self, query):
        return 200, self.limits_of(self.login())

    def enrollment_data(self, query):
        login = self.login()
        if not login:
            raise exception(25001, "Brak możliwości pobrania danych do CSR dla wykorzystanego sposobu "
                                   "uwierzytelnienia.")
        data = {}
        for name, value in login["subject"]:
            data.setdefault(name, []).append(value)
        # givenName may be several (a list); every other field is one text.
        return 200, {name: values if name == "givenName" and len(values) > 1 else values[0]
                     for name, values in data.items()}

    def enroll(self, query):
        state = self.server.state
        login = self.login()
        request = self.body()
        if not login:
            raise exception(25002, "Brak możliwości złożenia wniosku certyfikacyjnego dla wykorzystanego sposobu "
                                   "uwierzytelnienia.")
        name, kind = request.get("certificateName") or "", request.get("certificateType")
        if not NAME_PATTERN.match(name) or kind not in ("Authentication", "Offline"):
            raise exception(21405, "Błąd walidacji danych wejściowych.", ["Nieprawidłowa nazwa albo typ certyfikatu."])
        try:
            csr = x509.load_der_x509_csr(base64.b64decode(request.get("csr", ""), validate=True))
            valid = csr.is_signature_valid
        except Exception:
            valid = False
        if not valid:
            raise exception(25004, "Niepoprawny format CSR lub niepoprawny podpis CSR.")
        public = csr.public_key()
        if not ((isinstance(public, rsa.RSAPublicKey) and public.key_size == 2048) or
                (isinstance(public, ec.EllipticCurvePublicKey) and isinstance(public.curve, ec.SECP256R1))):
            raise exception(25010, "Nieprawidłowy typ lub długość klucza.")
        if not isinstance(csr.signature_hash_algorithm, (hashes.SHA1, hashes.SHA256, hashes.SHA384, hashes.SHA512)):
            raise exception(25011, "Nieprawidłowy algorytm podpisu CSR.")
        wanted = sorted((name_, value) for name_, value in login["subject"])
        got = sorted((field, attribute.value) for field, oid in FIELDS
                     for attribute in csr.subject.get_attributes_for_oid(oid))
        if wanted != got or len(csr.subject) != len(got):
            raise exception(25003, "Dane w CSR nie zgadzają się z danymi w użytym wektorze uwierzytelniającym.")
        limits = self.limits_of(login)
        if limits["enrollment"]["remaining"] <= 0:
            raise exception(25006, "Osiągnięto limit możliwych do złożenia wniosków certyfikacyjnych.")
        if limits["certificate"]["remaining"] <= 0:
            raise exception(25007, "Osiągnięto limit dopuszczalnej liczby posiadanych certyfikatów.")
        valid_from = None
        if request.get("validFrom"):
            valid_from = datetime.datetime.fromisoformat(request["validFrom"])
        issuer = self.authority()
        entry = issuer.by_fingerprint(login["fingerprint"]) or {}
        cert = issuer.issue(csr.subject, public, kind, valid_from=valid_from, name=name,
                            permits=entry.get("permits", []))
        ref = reference("EH")
        with state.lock:
            if not hasattr(state, "enrollments"):
                state.enrollments = {}
            state.enrollments[ref] = {"subject": login["identifier"], "serial": "%016X" % cert.serial_number,
                                      "polls": 0, "at": now()}
        state.note("enrollment", type=kind, serial="%016X" % cert.serial_number)
        return 202, {"referenceNumber": ref, "timestamp": iso(now())}

    def enrollment_status(self, query, ref):
        state = self.server.state
        login = self.login()
        with state.lock:
            item = getattr(state, "enrollments", {}).get(ref)
        if item is None or not login or item["subject"] != login["identifier"]:
            raise exception(25005, "Wniosek certyfikacyjny o podanym numerze referencyjnym nie istnieje.")
        item["polls"] += 1
        base = {"requestDate": iso(item["at"])}
        if item["polls"] == 1 and not state.args.fast:
            return 200, dict(base, status={"code": 100, "description": "Wniosek przyjęty do realizacji"})
        return 200, dict(base, status={"code": 200, "description": "Wniosek obsłużony (certyfikat wygenerowany)"},
                         certificateSerialNumber=item["serial"])

    def retrieve_certificates(self, query):
        login = self.login()
        serials = self.body().get("certificateSerialNumbers") or []
        if not isinstance(serials, list) or not 1 <= len(serials) <= 10:
            raise exception(21405, "Błąd walidacji danych wejściowych.", ["Od 1 do 10 numerów seryjnych."])
        mine = {entry["serial"]: entry for entry in (self.owned(login) if login else [])}
        return 200, {"certificates": [{"certificate": mine[s]["der"], "certificateName": mine[s]["name"],
                                       "certificateSerialNumber": s, "certificateType": mine[s]["type"]}
                                      for s in serials if s in mine]}

    def query_certificates(self, query):
        login = self.login()
        filters = self.body()
        size = int((query.get("pageSize") or ["10"])[0])
        offset = int((query.get("pageOffset") or ["0"])[0])
        if not 10 <= size <= 50 or offset < 0:
            raise exception(21405, "Błąd walidacji danych wejściowych.", ["Nieprawidłowy rozmiar strony."])
        found = [entry for entry in (self.owned(login) if login else [])
                 if all(filters.get(key) in (None, entry.get(field)) for key, field in
                        (("status", "status"), ("type", "type"), ("certificateSerialNumber", "serial")))
                 and (filters.get("name") or "") in entry["name"]]
        page = found[offset * size:(offset + 1) * size]
        return 200, {"certificates": [{"certificateSerialNumber": e["serial"], "name": e["name"], "type": e["type"],
                                       "commonName": e["commonName"], "status": e["status"],
                                       "subjectIdentifier": e["subject"], "validFrom": e["validFrom"],
                                       "validTo": e["validTo"], "requestDate": e["requestDate"]} for e in page],
                     "hasMore": len(found) > (offset + 1) * size}

    def revoke_certificate(self, query, serial):
        login = self.login()
        self.body()
        if not login:
            raise Refusal(403, {"title": "Forbidden", "status": 403, "detail":
                                "Operacja nie jest dostępna dla podmiotu uwierzytelnionego tokenem KSeF.",
                                "timestamp": iso(now())})
        mine = {entry["serial"]: entry for entry in self.owned(login)}
        if serial not in mine:
            raise exception(25008, "Certyfikat o podanym numerze seryjnym nie istnieje.")
        if mine[serial]["status"] != "Active":
            raise exception(25009, "Nie można odwołać wskazanego certyfikatu, ponieważ jest już odwołany, "
                                   "zablokowany lub nieważny.")
        self.authority().note(event="revoked", serial=serial)
        self.server.state.note("revoked", serial=serial)
        return 204, None
