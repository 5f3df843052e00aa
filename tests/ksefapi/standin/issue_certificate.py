#!/usr/bin/python3
"""Makes a certificate for the tests, as a firm would have it: issued by the stand-in's
authority (--ca-dir, shared with ksef_standin.py) or self-signed, in the files a firm
gets (PREFIX.crt PEM, PREFIX.der, PREFIX.key encrypted PKCS#8 PEM, PREFIX.p12). Prints
{"serial", "fingerprint"} as JSON. The password comes from the environment variable
ISSUE_PASSWORD, never the command line."""

import argparse
import datetime
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cryptography import x509  # noqa: E402
from cryptography.hazmat.primitives import hashes, serialization  # noqa: E402
from cryptography.hazmat.primitives.asymmetric import ec, rsa  # noqa: E402
from cryptography.hazmat.primitives.serialization import pkcs12  # noqa: E402
from cryptography.x509.oid import NameOID  # noqa: E402

from certificates import ORGANIZATION_IDENTIFIER, Authority, fingerprint  # noqa: E402
from common import now  # noqa: E402

KEYS = {"ec": lambda: ec.generate_private_key(ec.SECP256R1()),
        "ec192": lambda: ec.generate_private_key(ec.SECP192R1()),
        "rsa": lambda: rsa.generate_private_key(public_exponent=65537, key_size=2048),
        "rsa1024": lambda: rsa.generate_private_key(public_exponent=65537, key_size=1024)}


def subject(args):
    attributes = [x509.NameAttribute(NameOID.COMMON_NAME, args.name)]
    if args.nip and args.seal:
        attributes += [x509.NameAttribute(NameOID.ORGANIZATION_NAME, args.name),
                       x509.NameAttribute(ORGANIZATION_IDENTIFIER, "VATPL-" + args.nip)]
    elif args.nip:
        attributes += [x509.NameAttribute(NameOID.SERIAL_NUMBER, "TINPL-" + args.nip)]
    elif args.pesel:
        attributes += [x509.NameAttribute(NameOID.GIVEN_NAME, "Jan"), x509.NameAttribute(NameOID.SURNAME, "Kłos"),
                       x509.NameAttribute(NameOID.SERIAL_NUMBER, "PNOPL-" + args.pesel)]
    return x509.Name(attributes + [x509.NameAttribute(NameOID.COUNTRY_NAME, "PL")])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ca-dir", required=True)
    parser.add_argument("--out", required=True, help="prefix of the files written")
    parser.add_argument("--type", choices=["Authentication", "Offline"], default="Authentication")
    parser.add_argument("--key", choices=sorted(KEYS), default="ec")
    parser.add_argument("--name", default="Hurtownia Łąka")
    parser.add_argument("--nip", default="")
    parser.add_argument("--pesel", default="")
    parser.add_argument("--seal", action="store_true", help="the NIP as organizationIdentifier VATPL-…")
    parser.add_argument("--permit", action="append", help="NIPs it may act for (default: its own NIP)")
    parser.add_argument("--from-days", type=float, default=-1, help="start of validity, days from now")
    parser.add_argument("--days", type=float, default=365, help="end of validity, days from now")
    parser.add_argument("--self-signed", action="store_true", help="not issued by the authority")
    parser.add_argument("--unregistered", action="store_true", help="issued, but unknown to KSeF")
    args = parser.parse_args()
    password = os.environ.get("ISSUE_PASSWORD", "").encode()
    key = KEYS[args.key]()
    valid_from = now() + datetime.timedelta(days=args.from_days)
    valid_to = now() + datetime.timedelta(days=args.days)
    authority = Authority(args.ca_dir)
    if args.self_signed:
        name = subject(args)
        cert = (x509.CertificateBuilder().subject_name(name).issuer_name(name).public_key(key.public_key())
                .serial_number(x509.random_serial_number()).not_valid_before(valid_from)
                .not_valid_after(valid_to)
                .add_extension(x509.KeyUsage(True, False, False, False, False, False, False, False, False), True)
                .sign(key, hashes.SHA256()))
    else:
        permits = args.permit if args.permit else None
        cert = authority.issue(subject(args), key.public_key(), args.type, valid_from=valid_from, valid_to=valid_to,
                               name="Certyfikat testowy", permits=permits, register=not args.unregistered)
    encryption = serialization.BestAvailableEncryption(password) if password else serialization.NoEncryption()
    with open(args.out + ".crt", "wb") as out:
        out.write(cert.public_bytes(serialization.Encoding.PEM))
    with open(args.out + ".der", "wb") as out:
        out.write(cert.public_bytes(serialization.Encoding.DER))
    with open(args.out + ".key", "wb") as out:
        out.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8, encryption))
    with open(args.out + ".p12", "wb") as out:
        out.write(pkcs12.serialize_key_and_certificates(b"ksef", key, cert, None, encryption))
    print(json.dumps({"serial": "%016X" % cert.serial_number, "fingerprint": fingerprint(cert)}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
