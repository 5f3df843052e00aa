"""Invoices issued offline (tryby-offline.md, offline/*.md, kody-qr.md): how KSeF takes an
invoice (offlineMode, or online but sent after its issue day), a technically broken offline
file refused on request, its technical correction (hashOfCorrectedInvoice), and the two
links of the printed codes, checked as KSeF's verification pages check them.

  technical:REGEX[:COUNT]  an offline invoice whose number matches is refused as a broken
                           file (430), unless it is a technical correction

The verification pages answer at the paths of the links, under the stand-in's address:
  GET /certificate/Nip/{context}/{seller}/{serial}/{hash}/{signature}   (KOD II)
  GET /invoice/{seller}/{DD-MM-YYYY}/{hash}                             (KOD I)
A link's signature is over the test environment's QR host and the path (QR_HOST)."""

import base64
import datetime
import zoneinfo

from cryptography.exceptions import InvalidSignature
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import ec, padding, rsa
from cryptography.hazmat.primitives.asymmetric.utils import encode_dss_signature
from cryptography import x509

from common import Refusal, b64, exception, now

QR_HOST = "qr-test.ksef.mf.gov.pl"
POLAND = zoneinfo.ZoneInfo("Europe/Warsaw")
# What KSeF refuses a file for that a technical correction mends.
TECHNICAL = (430, 440, 450)


def unpad64(text):
    """Base64URL without padding, as the links carry it, to bytes (ValueError if it is not)."""
    if not text or any(c not in "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_" for c in text):
        raise ValueError(text)
    return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))


def polish_day(moment):
    return moment.astimezone(POLAND).date()


class OfflineRoutes:
    ROUTES = [
        ("GET", r"/certificate/Nip/(?P<context>[^/]+)/(?P<seller>[^/]+)/(?P<serial>[^/]+)/(?P<digest>[^/]+)/"
                r"(?P<signature>[^/]+)", "verify_certificate_link"),
        ("GET", r"/invoice/(?P<seller>[^/]+)/(?P<day>[^/]+)/(?P<digest>[^/]+)", "verify_invoice_link"),
    ]

    # -- sending

    def invoicing_mode(self, request, issued, received):
        """"Offline" when the invoice is declared so, or its issue day (P_1) is before the
        day KSeF takes it (in Poland); "Online" otherwise."""
        if request.get("offlineMode") is True:
            return "Offline"
        try:
            day = datetime.date.fromisoformat(issued or "")
        except ValueError:
            return "Online"
        return "Offline" if day < polish_day(received) else "Online"

    def offline_refusal(self, context_nip, request, number, digest):
        """Why an offline invoice is refused before it is looked at (its status), or None: a
        broken file on request, a technical correction of nothing refused, or of an invoice
        whose correction KSeF already took."""
        state = self.server.state
        corrected = request.get("hashOfCorrectedInvoice")
        if corrected is None:
            if request.get("offlineMode") is True and state.fault(("technical",), number or ""):
                return {"code": 430, "description": "Błąd weryfikacji pliku faktury",
                        "details": ["Stand-in: plik faktury offline uszkodzony na życzenie (%s)." % number]}
            return None
        if request.get("offlineMode") is not True:
            raise exception(21405, "Błąd walidacji danych wejściowych.",
                            ["Korekta techniczna wymaga offlineMode: true."])
        with state.lock:
            refused = [i for i in state.invoices.values() if i["hash"] == corrected and i.get("nip") == context_nip
                       and i.get("mode") == "Offline" and i["code"] in TECHNICAL]
            taken = [i for i in state.invoices.values() if i.get("corrects") == corrected and i["code"] == 200]
        if not refused:
            return {"code": 450, "description": "Błąd weryfikacji semantyki dokumentu faktury",
                    "details": ["Nie odnaleziono odrzuconej faktury offline o skrócie %s." % corrected]}
        if taken:
            return {"code": 450, "description": "Błąd weryfikacji semantyki dokumentu faktury",
                    "details": ["Dla faktury offline o skrócie %s przyjęto już korektę techniczną." % corrected]}
        state.note("technical-correction", corrects=corrected, hash=digest, number=number)
        return None

    # -- the verification pages

    def verify_certificate_link(self, query, context, seller, serial, digest, signature):
        """KOD II: the Offline certificate is one the authority issued, active, valid; the
        signature is over the link as the program built it; the certificate's owner may
        issue invoices in the context, for the seller."""
        state = self.server.state
        signed = ("%s/certificate/Nip/%s/%s/%s/%s" % (QR_HOST, context, seller, serial, digest)).encode()
        entry = self.authority().issued().get(serial)

        def refused(detail):
            state.note("kod2", ok=False, detail=detail)
            return 400, {"status": {"code": 400, "description": "Weryfikacja certyfikatu nieudana",
                                    "details": [detail]}}
        if entry is None:
            return refused("Certyfikat o numerze %s nie istnieje w rejestrze KSeF." % serial)
        if entry["status"] != "Active":
            return refused("Certyfikat %s nie jest aktywny (%s)." % (serial, entry["status"]))
        if entry["type"] != "Offline":
            return refused("Certyfikat %s nie jest certyfikatem typu Offline." % serial)
        try:
            cert = x509.load_der_x509_certificate(base64.b64decode(entry["der"]))
            value = unpad64(signature)
            if len(unpad64(digest)) != 32:
                raise ValueError(digest)
            public = cert.public_key()
            if isinstance(public, rsa.RSAPublicKey):
                public.verify(value, signed, padding.PSS(mgf=padding.MGF1(hashes.SHA256()), salt_length=32),
                              hashes.SHA256())
            elif isinstance(public, ec.EllipticCurvePublicKey) and len(value) == 64:
                pair = encode_dss_signature(int.from_bytes(value[:32], "big"), int.from_bytes(value[32:], "big"))
                public.verify(pair, signed, ec.ECDSA(hashes.SHA256()))
            else:
                raise InvalidSignature()
        except (InvalidSignature, ValueError):
            return refused("Podpis linku nie zgadza się z certyfikatem %s." % serial)
        if context not in entry.get("permits", []) or seller != context:
            return refused("Wystawca nie ma uprawnień do wystawiania faktur sprzedawcy %s w kontekście %s." %
                           (seller, context))
        state.note("kod2", ok=True, serial=serial, hash=b64(unpad64(digest)))
        return 200, {"status": {"code": 200, "description": "Certyfikat wystawcy zweryfikowany"},
                     "certificateSerialNumber": serial, "commonName": entry["commonName"],
                     "validTo": entry["validTo"], "contextIdentifier": {"type": "Nip", "value": context}}

    def verify_invoice_link(self, query, seller, day, digest):
        """KOD I: the invoice of that seller, day and hash in KSeF; or the technical
        correction that took its place; or that KSeF does not have it (yet)."""
        state = self.server.state
        try:
            wanted = b64(unpad64(digest))
            issued = datetime.datetime.strptime(day, "%d-%m-%Y").date().isoformat()
        except ValueError:
            raise Refusal(404, {"title": "Not Found", "status": 404, "detail": "Nieprawidłowy link."})
        with state.lock:
            found = [i for i in state.invoices.values() if i["hash"] == wanted and i.get("seller") == seller and
                     i.get("issued") == issued]
            corrections = [i for i in state.invoices.values() if i.get("corrects") == wanted and i["code"] == 200]
        accepted = [i for i in found if i["code"] == 200]
        if accepted:
            return 200, {"found": True, "ksefNumber": accepted[0]["ksef"], "invoicingMode": accepted[0]["mode"]}
        if corrections:
            return 200, {"found": True, "technicallyCorrected": True, "ksefNumber": corrections[0]["ksef"]}
        return 404, {"found": False, "detail": "Faktura nie została jeszcze przesłana do KSeF."}
