"""Invoices the context receives (it is the buyer, Subject2): FA(3) files of other sellers,
made up when the stand-in starts (a correction, one in euro and one that is not FA(3) among
them), and their export packages (POST /invoices/exports): chosen by the date of permanent
storage, cut at the package limit (isTruncated, lastPermanentStorageDate) or at the high
water mark (permanentStorageHwmDate), zipped with _metadata.json, cut into parts and each
part encrypted with the AES key the client sent. Parts are fetched from a storage address
that takes no token. The Ministry's limits on exports and their status are kept: a client
that passes them gets 429 and a "limit" line in the journal."""

import base64
import calendar
import datetime
import hashlib
import io
import json
import secrets
import threading
import time
import zipfile
import zoneinfo

from cryptography.hazmat.primitives import padding as sympadding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from lxml import etree

from common import FA, OAEP, Refusal, crc8, exception, iso, now, reference, sha

WARSAW = zoneinfo.ZoneInfo("Europe/Warsaw")
FIRST = datetime.datetime(2026, 2, 1, 8, 0, tzinfo=datetime.timezone.utc)
NS = FA[1:-1]

# Limits per group: (per second, per minute, per hour), as the Ministry's table says.
LIMITS = {"export": (8, 16, 20), "export-status": (10, 60, 600)}


def nip_with_checksum(first9):
    weights = (6, 5, 7, 2, 3, 4, 5, 6, 7)
    check = sum(int(d) * w for d, w in zip(first9, weights)) % 11
    return first9 + str(check) if check < 10 else None


def sellers():
    names = [("Hurtownia Żółw Sp. z o.o.", "ul. Łąkowa 7", "80-001 Gdańsk"),
             ("Młyn Kłos S.A.", "ul. Zbożowa 12", "61-100 Poznań"),
             ("Papiernia Ćma", "ul. Leśna 3", "30-002 Kraków"),
             ("Transport & Logistyka <Ślązak>", "ul. Portowa 1", "40-003 Katowice")]
    found, base = [], 526587763
    while len(found) < len(names):
        nip = nip_with_checksum(str(base))
        base += 7
        if nip:
            found.append(nip)
    return [dict(nip=n, name=a, line1=b, line2=c) for n, (a, b, c) in zip(found, names)]


def money(grosze):
    sign = "-" if grosze < 0 else ""
    grosze = abs(grosze)
    return "%s%d.%02d" % (sign, grosze // 100, grosze % 100)


def vat_of(net, rate):
    value = abs(net) * rate
    rounded = (value + 50) // 100
    return rounded if net >= 0 else -rounded


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def parse_time(text):
    """KSeF's times; one without a zone is Polish time."""
    moment = datetime.datetime.fromisoformat(text)
    if moment.tzinfo is None:
        moment = moment.replace(tzinfo=WARSAW)
    return moment.astimezone(datetime.timezone.utc)


def add_months(moment, months):
    total = moment.year * 12 + moment.month - 1 + months
    year, month = total // 12, total % 12 + 1
    day = min(moment.day, calendar.monthrange(year, month)[1])
    return moment.replace(year=year, month=month, day=day)


class Received:
    """The made-up invoices of one context, oldest first by permanent storage."""

    def __init__(self, buyer_nip, count, seed, first=FIRST):
        self.buyer = buyer_nip
        self.sellers = sellers()
        self.invoices = []
        end = now() - datetime.timedelta(minutes=5)
        step = (end - first) / max(count, 1)
        self.correction = count // 3 if count >= 3 else None
        self.euro = count // 2 if count >= 4 else None
        self.broken = (2 * count) // 3 if count >= 5 else None
        for i in range(count):
            self.invoices.append(self.make(i, first + step * i, seed))

    def ksef_number(self, seller, moment, i, seed):
        digest = hashlib.sha256(("%s-%d-%d" % (self.buyer, seed, i)).encode()).hexdigest()[:12].upper()
        data = "%s-%s-%s" % (seller, moment.strftime("%Y%m%d"), digest)
        return data + "-" + crc8(data)

    def make(self, i, stored, seed):
        seller = self.sellers[i % len(self.sellers)]
        issued = (stored - datetime.timedelta(hours=2)).astimezone(WARSAW).date().isoformat()
        kind = "KOR" if i == self.correction else "VAT"
        currency = "EUR" if i == self.euro else "PLN"
        number = "FV/%d/%04d" % (stored.year, i + 1)
        lines = [("Papier ksero A4 – ryza", "szt.", 10 + i % 7, 1999 + i % 50, 23),
                 ("Mąka żytnia typ 720", "kg", 25, 349, 8)]
        if i % 3 == 0:
            lines.append(("Książka „Księgowość”", "szt.", 1, 4500, 5))
        before = []
        corrected = None
        if kind == "KOR":
            corrected = self.invoices[i - 1]
            before = [(name, unit, qty + 1, price, rate) for name, unit, qty, price, rate in lines]
            number = "KOR/%d/%04d" % (stored.year, i + 1)
        xml, sums = self.xml(seller, issued, number, kind, currency, lines, before, corrected, stored)
        if i == self.broken:
            xml = xml[:len(xml) // 2] + b"\x00<niedokonczona"
        invoice = {"i": i, "seller": seller, "number": number, "issued": issued, "kind": kind,
                   "currency": currency, "stored": stored, "acquired": stored - datetime.timedelta(seconds=3),
                   "ksef": self.ksef_number(seller["nip"], stored, i, seed), "xml": xml, "sums": sums}
        return invoice

    def xml(self, seller, issued, number, kind, currency, lines, before, corrected, stored):
        rows, nets, vats = [], {}, {}
        all_lines = [(line, True) for line in before] + [(line, False) for line in lines]
        for n, ((name, unit, qty, price, rate), was) in enumerate(all_lines, 1):
            net = qty * price
            sign = -1 if was else 1
            nets[rate] = nets.get(rate, 0) + sign * net
            row = ("<FaWiersz><NrWierszaFa>%d</NrWierszaFa><P_7>%s</P_7><P_8A>%s</P_8A><P_8B>%d</P_8B>"
                   "<P_9A>%s</P_9A><P_11>%s</P_11><P_12>%d</P_12>" % (n, esc(name), unit, qty, money(price),
                                                                     money(net), rate))
            if currency != "PLN":
                row += "<KursWaluty>4.2500</KursWaluty>"
            if was:
                row += "<StanPrzed>1</StanPrzed>"
            rows.append(row + "</FaWiersz>")
        for rate, net in nets.items():
            vats[rate] = vat_of(net, rate)
        fields = ""
        for rate, group in ((23, 1), (8, 2), (5, 3)):
            if rate in nets:
                fields += "<P_13_%d>%s</P_13_%d><P_14_%d>%s</P_14_%d>" % (group, money(nets[rate]), group, group,
                                                                          money(vats[rate]), group)
                if currency != "PLN":
                    fields += "<P_14_%dW>%s</P_14_%dW>" % (group, money(vats[rate] * 425 // 100), group)
        total = sum(nets.values()) + sum(vats.values())
        correction = ""
        if kind == "KOR":
            correction = ("<PrzyczynaKorekty>Zwrot części towaru</PrzyczynaKorekty><TypKorekty>2</TypKorekty>"
                          "<DaneFaKorygowanej><DataWystFaKorygowanej>%s</DataWystFaKorygowanej>"
                          "<NrFaKorygowanej>%s</NrFaKorygowanej><NrKSeF>1</NrKSeF>"
                          "<NrKSeFFaKorygowanej>%s</NrKSeFFaKorygowanej></DaneFaKorygowanej>"
                          % (corrected["issued"], corrected["number"], corrected["ksef"]))
        due = (datetime.date.fromisoformat(issued) + datetime.timedelta(days=14)).isoformat()
        text = (
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            '<Faktura xmlns="%s"><Naglowek><KodFormularza kodSystemowy="FA (3)" wersjaSchemy="1-0E">FA</KodFormularza>'
            "<WariantFormularza>3</WariantFormularza><DataWytworzeniaFa>%s</DataWytworzeniaFa>"
            "<SystemInfo>Stand-in</SystemInfo></Naglowek>"
            "<Podmiot1><DaneIdentyfikacyjne><NIP>%s</NIP><Nazwa>%s</Nazwa></DaneIdentyfikacyjne>"
            "<Adres><KodKraju>PL</KodKraju><AdresL1>%s</AdresL1><AdresL2>%s</AdresL2></Adres></Podmiot1>"
            "<Podmiot2><DaneIdentyfikacyjne><NIP>%s</NIP><Nazwa>Hurtownia Łąka</Nazwa></DaneIdentyfikacyjne>"
            "<Adres><KodKraju>PL</KodKraju><AdresL1>ul. Polna 3</AdresL1><AdresL2>60-001 Poznań</AdresL2></Adres>"
            "<JST>2</JST><GV>2</GV></Podmiot2>"
            "<Fa><KodWaluty>%s</KodWaluty><P_1>%s</P_1><P_1M>%s</P_1M><P_2>%s</P_2>%s<P_15>%s</P_15>"
            "<Adnotacje><P_16>2</P_16><P_17>2</P_17><P_18>2</P_18><P_18A>2</P_18A><Zwolnienie><P_19N>1</P_19N>"
            "</Zwolnienie><NoweSrodkiTransportu><P_22N>1</P_22N></NoweSrodkiTransportu><P_23>2</P_23>"
            "<PMarzy><P_PMarzyN>1</P_PMarzyN></PMarzy></Adnotacje><RodzajFaktury>%s</RodzajFaktury>%s%s"
            "<Platnosc><TerminPlatnosci><Termin>%s</Termin></TerminPlatnosci><FormaPlatnosci>6</FormaPlatnosci>"
            "<RachunekBankowy><NrRB>61109010140000071219812874</NrRB><NazwaBanku>Bank Śląski</NazwaBanku>"
            "</RachunekBankowy></Platnosc></Fa></Faktura>\n"
            % (NS, iso(stored - datetime.timedelta(hours=2)).replace("+00:00", "Z"), seller["nip"],
               esc(seller["name"]), esc(seller["line1"]), seller["line2"], self.buyer, currency, issued,
               seller["line2"].split(" ", 1)[1], number, fields, money(total), kind, correction, "".join(rows), due))
        return text.encode(), (sum(nets.values()), sum(vats.values()), total)

    def metadata(self, invoice):
        net, vat, gross = invoice["sums"]
        return {"ksefNumber": invoice["ksef"], "invoiceNumber": invoice["number"], "issueDate": invoice["issued"],
                "invoicingDate": iso(invoice["acquired"] - datetime.timedelta(seconds=2)),
                "acquisitionDate": iso(invoice["acquired"]), "permanentStorageDate": iso(invoice["stored"]),
                "seller": {"nip": invoice["seller"]["nip"], "name": invoice["seller"]["name"]},
                "buyer": {"identifier": {"type": "Nip", "value": self.buyer}, "name": "Hurtownia Łąka"},
                "netAmount": net / 100, "grossAmount": gross / 100, "vatAmount": vat / 100,
                "currency": invoice["currency"], "invoicingMode": "Online",
                "invoiceType": "Kor" if invoice["kind"] == "KOR" else "Vat",
                "formCode": {"systemCode": "FA (3)", "schemaVersion": "1-0E", "value": "FA"},
                "isSelfInvoicing": False, "hasAttachment": False, "invoiceHash": sha(invoice["xml"]),
                "thirdSubjects": []}


def check_samples(state, received):
    """Every kind the stand-in makes must be valid FA(3) (the broken one excepted)."""
    kinds = {}
    for invoice in received.invoices:
        if invoice["i"] != received.broken:
            kinds.setdefault((invoice["kind"], invoice["currency"]), invoice)
    for invoice in kinds.values():
        document = etree.fromstring(invoice["xml"], etree.XMLParser(resolve_entities=False, no_network=True))
        if not state.fa3.validate(document):
            raise SystemExit("stand-in: made-up invoice not valid FA(3): %s" % state.fa3.error_log)


class Limiter:
    def __init__(self):
        self.lock = threading.Lock()
        self.calls = {}

    def admit(self, group):
        """None when the call may go, else the seconds until it may."""
        per_second, per_minute, per_hour = LIMITS[group]
        moment = time.monotonic()
        with self.lock:
            calls = [t for t in self.calls.get(group, []) if t > moment - 3600]
            wait = 0
            for limit, window in ((per_second, 1), (per_minute, 60), (per_hour, 3600)):
                inside = [t for t in calls if t > moment - window]
                if len(inside) >= limit:
                    wait = max(wait, inside[len(inside) - limit] + window - moment)
            if wait > 0:
                self.calls[group] = calls
                return int(wait) + 1
            calls.append(moment)
            self.calls[group] = calls
            return None


class ReceivedRoutes:
    ROUTES = [
        ("POST", r"/invoices/exports", "start_export"),
        ("GET", r"/invoices/exports/(?P<ref>[^/]+)", "export_status"),
        ("GET", r"/storage/(?P<ref>[^/]+)/(?P<part>\d+)", "export_part"),
    ]

    def received(self, nip):
        state = self.server.state
        with state.lock:
            if not hasattr(state, "received"):
                state.received, state.exports, state.limiter, state.zips = {}, {}, Limiter(), {}
            if nip not in state.received:
                first = FIRST
                if state.args.received_since:
                    first = datetime.datetime.fromisoformat(state.args.received_since).replace(
                        hour=8, tzinfo=datetime.timezone.utc)
                state.received[nip] = Received(nip, state.args.received, state.args.seed, first)
                check_samples(state, state.received[nip])
            return state.received[nip]

    def limited(self, group):
        wait = self.server.state.limiter.admit(group) if hasattr(self.server.state, "limiter") else None
        if wait is not None:
            self.server.state.note("limit", group=group)
            raise Refusal(429, {"status": {"code": 429, "description": "Too Many Requests", "details": [
                "Przekroczono limit żądań (%s). Spróbuj ponownie po %d sekundach." % (group, wait)]}},
                headers={"Retry-After": str(wait)})

    def high_water(self):
        return now() - datetime.timedelta(seconds=self.server.state.args.hwm_lag)

    def start_export(self, query):
        state = self.server.state
        nip = self.context()
        received = self.received(nip)
        self.limited("export")
        request = self.body()
        encryption = request.get("encryption") or {}
        filters = request.get("filters") or {}
        dates = filters.get("dateRange") or {}
        if encryption.get("publicKeyId") not in (None, state.session_key_id):
            raise exception(21470, "Przesłany identyfikator klucza jest nieznany lub wskazuje na wycofany klucz.")
        try:
            key = state.session_key.decrypt(base64.b64decode(encryption["encryptedSymmetricKey"]), OAEP)
            iv = base64.b64decode(encryption["initializationVector"])
            assert len(key) == 32 and len(iv) == 16
        except Exception:
            raise exception(21405, "Błąd walidacji danych wejściowych.", ["Nie można odszyfrować klucza."])
        if dates.get("dateType") != "PermanentStorage" or filters.get("subjectType") not in (
                "Subject1", "Subject2", "Subject3", "SubjectAuthorized"):
            raise exception(21405, "Błąd walidacji danych wejściowych.", ["Nieprawidłowe filtry."])
        try:
            start = parse_time(dates["from"])
            end = parse_time(dates["to"]) if dates.get("to") else None
        except (KeyError, ValueError, TypeError):
            raise exception(21405, "Błąd walidacji danych wejściowych.", ["Nieprawidłowy zakres dat."])
        if add_months(start, 3) < (end or now()):
            raise exception(21405, "Błąd walidacji danych wejściowych.",
                            ["Maksymalny dozwolony okres wynosi 3 miesiące."])
        ref = reference("EX")
        export = {"nip": nip, "key": key, "iv": iv, "polls": 0, "subject": filters["subjectType"],
                  "start": start, "end": end, "restrict": bool(dates.get("restrictToPermanentStorageHwmDate")),
                  "made": now(), "tokens": {}}
        with state.lock:
            state.exports[ref] = export
        state.note("export", reference=ref, start=iso(start), end=iso(end) if end else None)
        return 201, {"referenceNumber": ref}

    def package(self, export, received):
        """The invoices of an export, its status' package and its parts' bytes."""
        state = self.server.state
        high = self.high_water()
        end = export["end"]
        limit = min(end, high) if (export["restrict"] and end) else (high if export["restrict"] else (end or now()))
        chosen = [] if export["subject"] != "Subject2" else \
            [inv for inv in received.invoices if export["start"] <= inv["stored"] <= limit]
        truncated = len(chosen) > state.args.package_limit
        chosen = chosen[:state.args.package_limit]
        key = (export["subject"], id(received), chosen[0]["i"] if chosen else -1, len(chosen))
        with state.lock:
            plain = state.zips.get(key)
        if plain is None:
            stream = io.BytesIO()
            with zipfile.ZipFile(stream, "w", zipfile.ZIP_DEFLATED) as archive:
                archive.writestr("_metadata.json", json_bytes({"invoices": [received.metadata(i) for i in chosen]}))
                for invoice in chosen:
                    archive.writestr(invoice["ksef"] + ".xml", invoice["xml"])
            plain = stream.getvalue()
            with state.lock:
                state.zips = {key: plain}
        package = {"invoiceCount": len(chosen), "size": len(plain), "isTruncated": truncated,
                   "permanentStorageHwmDate": iso(limit)}
        if truncated:
            package["lastPermanentStorageDate"] = iso(chosen[-1]["stored"])
        return package, plain

    def export_status(self, query, ref):
        state = self.server.state
        nip = self.context()
        self.limited("export-status")
        export = state.exports.get(ref) if hasattr(state, "exports") else None
        if export is None or export["nip"] != nip:
            raise exception(21175, "Wynik zapytania o podanym identyfikatorze nie istnieje.")
        export["polls"] += 1
        if export["polls"] == 1 and not state.args.fast:
            return 200, {"status": {"code": 100, "description": "Eksport faktur w toku"}}
        if export["restrict"] and export["start"] > self.high_water():
            return 200, {"status": {"code": 420, "description": "Zakres filtrowania wykracza poza dostępny zakres "
                                    "danych", "details": ["Parametr dateRange.from jest późniejszy niż "
                                                          "PermanentStorageHwmDate przy włączonym "
                                                          "restrictToPermanentStorageHwmDate."]}}
        if "parts" not in export:
            package, plain = self.package(export, self.received(nip))
            size = max(1, state.args.part_size)
            export["parts"] = []
            for n, offset in enumerate(range(0, max(len(plain), 1), size), 1):
                chunk = plain[offset:offset + size]
                padder = sympadding.PKCS7(128).padder()
                encryptor = Cipher(algorithms.AES(export["key"]), modes.CBC(export["iv"])).encryptor()
                sealed = encryptor.update(padder.update(chunk) + padder.finalize()) + encryptor.finalize()
                export["parts"].append({"plain": chunk, "sealed": sealed, "token": secrets.token_urlsafe(16)})
            export["package"] = package
        host, port = self.server.server_address[:2]
        scheme = "https" if state.args.tls else "http"
        parts = []
        for n, part in enumerate(export["parts"], 1):
            parts.append({"ordinalNumber": n, "partName": "%s-%03d.zip.aes" % (ref, n), "method": "GET",
                          "url": "%s://%s:%d/storage/%s/%d?sig=%s" % (scheme, host, port, ref, n, part["token"]),
                          "partSize": len(part["plain"]), "partHash": sha(part["plain"]),
                          "encryptedPartSize": len(part["sealed"]), "encryptedPartHash": sha(part["sealed"]),
                          "expirationDate": iso(now() + datetime.timedelta(hours=1))})
        package = dict(export["package"], parts=parts)
        return 200, {"status": {"code": 200, "description": "Eksport faktur zakończony sukcesem"},
                     "completedDate": iso(now()), "packageExpirationDate": iso(now() + datetime.timedelta(days=7)),
                     "package": package}

    def export_part(self, query, ref, part):
        state = self.server.state
        export = state.exports.get(ref) if hasattr(state, "exports") else None
        index = int(part) - 1
        if export is None or "parts" not in export or not 0 <= index < len(export["parts"]) or \
                query.get("sig", [""])[0] != export["parts"][index]["token"]:
            raise Refusal(403, {"title": "Forbidden", "status": 403, "detail": "Nieprawidłowy podpis adresu."})
        if self.headers.get("Authorization"):
            raise Refusal(400, {"title": "Bad Request", "status": 400, "detail": "Adres części nie przyjmuje tokenu."})
        sealed = export["parts"][index]["sealed"]
        state.note("part", reference=ref, part=int(part))
        headers = {"x-ms-meta-hash": sha(sealed)}
        if state.fault(("corrupt",), "GET /storage/%s/%s" % (ref, part)):
            sealed = bytes([sealed[0] ^ 1]) + sealed[1:]
        return 200, sealed, "application/octet-stream", headers


def json_bytes(value):
    return json.dumps(value, ensure_ascii=False).encode()
