"""Online sessions: opening one, the invoices sent in it (decrypted, checked against FA(3),
given a KSeF number), their status and UPO, closing it."""

import base64
import datetime

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from lxml import etree

from common import FA, OAEP, UPO_NS, Refusal, b64, exception, iso, ksef_number, now, reference, sha


class SessionRoutes:
    ROUTES = [
        ("POST", r"/sessions/online", "open_session"),
        ("POST", r"/sessions/online/(?P<ref>[^/]+)/invoices", "send_invoice"),
        ("POST", r"/sessions/online/(?P<ref>[^/]+)/close", "close_session"),
        ("GET", r"/sessions/(?P<ref>[^/]+)", "session_status"),
        ("GET", r"/sessions/(?P<ref>[^/]+)/invoices", "session_invoices"),
        ("GET", r"/sessions/(?P<ref>[^/]+)/invoices/(?P<inv>[^/]+)", "invoice_status"),
        ("GET", r"/sessions/(?P<ref>[^/]+)/invoices/(?P<inv>[^/]+)/upo", "invoice_upo"),
    ]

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
        unknown = self.unknown_corrected(document, seller) if kind == "KOR" else None
        if unknown:
            return dict(result, code=450, description="Błąd weryfikacji semantyki dokumentu faktury", details=[
                "Faktura korygowana o numerze KSeF %s nie została przyjęta dla sprzedawcy %s." % (unknown, seller)])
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

    def unknown_corrected(self, document, seller):
        """The first NrKSeFFaKorygowanej of a correction that names no invoice accepted here for
        the seller, or None."""
        state = self.server.state
        with state.lock:
            accepted = {ksef for (owner, _, _), (ksef, _) in state.registry.items() if owner == seller}
        for corrected in document.iterfind("%sFa/%sDaneFaKorygowanej" % (FA, FA)):
            number = corrected.findtext("%sNrKSeFFaKorygowanej" % FA)
            if number is not None and number not in accepted:
                return number
        return None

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
            self.hostile_view(invoice, view)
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
        spoiled = self.hostile_upo(invoice, xml)
        if spoiled is not None:
            return 200, spoiled[0], "application/xml", spoiled[1]
        return 200, xml, "application/xml", {"x-ms-meta-hash": sha(xml)}
