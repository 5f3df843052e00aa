"""A hostile KSeF look-alike, on request (--fault KIND:VARIANT[:COUNT]): answers of the
documented shape whose content a careful client must refuse.

  bad-number:VARIANT     the accepted invoice's KSeF number is: traversal, sql, empty,
                         huge (1 MB), escape (terminal escapes), checksum (wrong CRC),
                         other-nip, early (dated before the invoice), duplicate (the same
                         number for every invoice)
  bad-acquired:VARIANT   its acquisitionDate is: words, impossible
  bad-upo:VARIANT        its UPO is: html (a "502" page), garbage (not XML), huge (63 MB), dtd (an external
                         entity), other-number, other-hash, invalid (against the schema),
                         meta-hash (x-ms-meta-hash does not match)
  retry-after:REGEX      429 with Retry-After: --retry-after seconds
  huge-json:REGEX        200 with a 63 MB JSON body
  revoked                every login's refresh token and access token refused (401) once the
                         first access token was used; VARIANT "again" lets a new login work
The count is how many answers are spoiled (default 1; bad-number duplicate: all)."""

import datetime
import hashlib
import base64

from common import crc8, now, sha

HUGE = 63 * 1024 * 1024


def valid_number(nip, day, tech):
    data = "%s-%s-%s" % (nip, day, tech)
    return data + "-" + crc8(data)


class HostileRoutes:
    ROUTES = []

    def hostile(self, kind):
        """The variant of a spoiling fault of kind still to be used, or None."""
        state = self.server.state
        with state.lock:
            for fault in state.faults:
                if fault.kind == kind and fault.left > 0:
                    return fault
        return None

    def spend(self, fault):
        with self.server.state.lock:
            fault.left -= 1

    def hostile_view(self, invoice, view):
        """Spoils an accepted invoice's status view."""
        fault = self.hostile("bad-number")
        if fault is not None:
            variant = fault.path.pattern
            seller = invoice["seller"]
            numbers = {
                "traversal": "../../etc/passwd",
                "sql": "1'); DROP TABLE documents; --",
                "empty": "",
                "huge": "7" * (1024 * 1024),
                "escape": "\x1b[2J\x1b]0;KSeF\x07" + valid_number(seller, now().strftime("%Y%m%d"), "0100001AF629"),
                "checksum": valid_number(seller, now().strftime("%Y%m%d"), "0100001AF629")[:-2] + "00",
                "other-nip": valid_number("5265877635", now().strftime("%Y%m%d"), "0100001AF629"),
                "early": valid_number(seller, "20200102", "0100001AF629"),
                "duplicate": valid_number(seller, now().strftime("%Y%m%d"), "0100001AF629"),
            }
            view["ksefNumber"] = numbers[variant]
            if variant != "duplicate":
                self.spend(fault)
        fault = self.hostile("bad-acquired")
        if fault is not None:
            view["acquisitionDate"] = {"words": "wczoraj po południu",
                                       "impossible": "2026-13-45T25:61:00Z"}[fault.path.pattern]
            self.spend(fault)
        return view

    def hostile_upo(self, invoice, xml):
        """Spoils a UPO: (body, headers) to answer with instead, or None."""
        fault = self.hostile("bad-upo")
        if fault is None:
            return None
        self.spend(fault)
        variant = fault.path.pattern
        if variant == "html":
            body = b"<html><head><title>502 Bad Gateway</title></head><body>502</body></html>"
        elif variant == "garbage":
            body = b"502 Bad Gateway <hr> nginx"
        elif variant == "huge":
            body = b"<?xml version='1.0'?><Potwierdzenie>" + b" " * HUGE + b"</Potwierdzenie>"
        elif variant == "dtd":
            body = (b"<?xml version='1.0'?>\n<!DOCTYPE Potwierdzenie [<!ENTITY e SYSTEM 'file:///etc/passwd'>]>\n" +
                    xml.split(b"?>", 1)[1].replace(b"Ministerstwo Finans", b"&e;Ministerstwo Finans", 1))
        elif variant == "other-number":
            body = xml.replace(invoice["ksef"].encode(),
                               valid_number(invoice["seller"], now().strftime("%Y%m%d"), "0FFFFFFFFFFF").encode())
        elif variant == "other-hash":
            body = xml.replace(invoice["hash"].encode(), sha(b"another invoice").encode())
        elif variant == "invalid":
            body = xml.replace(b"<KodFormularza>FA (3)</KodFormularza>", b"")
        else:  # meta-hash
            return xml, {"x-ms-meta-hash": sha(b"not this UPO")}
        return body, {"x-ms-meta-hash": sha(body)}

    def huge_json(self):
        """63 MB of a JSON list, in pieces: the client must stop taking it early."""
        piece = b'{"a": "' + b"x" * 1000 + b'"},'
        count = HUGE // len(piece)
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(piece) * count + 2))
        self.end_headers()
        try:
            self.wfile.write(b"[")
            for _ in range(count):
                self.wfile.write(piece)
            self.wfile.write(b"0]")
        except OSError:
            self.server.state.note("cut", size=0)
        self.close_connection = True

    def revoke_all(self):
        """Every login so far is revoked ("revoked"): its tokens are refused from now on;
        with the variant "always", no new login is given either."""
        fault = self.hostile("revoked")
        if fault is None:
            return
        self.spend(fault)
        state = self.server.state
        with state.lock:
            for entry in state.access.values():
                entry["refuse"] = True
            state.refresh.clear()
            state.refuse_logins = fault.path.pattern == "always"
        state.note("revoked")
