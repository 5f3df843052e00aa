"""Authentication: the Ministry's public keys, the challenge, the KSeF token, the
operation's status, redeeming and refreshing the tokens."""

import base64
import datetime
import re
import secrets

from common import OAEP, exception, iso, now, reference, unauthorized


class AuthRoutes:
    ROUTES = [
        ("GET", r"/security/public-key-certificates", "certificates"),
        ("POST", r"/auth/challenge", "challenge"),
        ("POST", r"/auth/ksef-token", "ksef_token"),
        ("POST", r"/auth/token/redeem", "redeem"),
        ("POST", r"/auth/token/refresh", "refresh_token"),
        ("GET", r"/auth/(?P<ref>[^/]+)", "auth_status"),
        ("DELETE", r"/auth/sessions/current", "revoke_current"),
        ("DELETE", r"/auth/sessions/(?P<ref>[^/]+)", "revoke_session"),
    ]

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
        detail = "Token KSeF został unieważniony" if state.refuse_logins else None
        try:
            sealed = base64.b64decode(request.get("encryptedToken", ""))
            plain = (sealed if state.args.plain else state.token_key.decrypt(sealed, OAEP)).decode()
            token, _, stamp = plain.rpartition("|")
            if detail is None and (token != state.token or not state.token):
                detail = "Nieprawidłowy token"
            elif detail is None and state.args.refuse_tokens:
                detail = "Token nieaktywny"
            elif detail is None and stamp != str(challenge["ms"]):
                detail = "Nieprawidłowy czas tokena"
        except Exception:
            detail = "Nieprawidłowy token"
        ref = reference("AU")
        operation_token = secrets.token_urlsafe(32)
        state.add_operation(ref, {"token": operation_token, "nip": context["value"], "polls": 0,
                                  "failure": detail, "redeemed": False})
        return 202, {"referenceNumber": ref, "authenticationToken": {
            "token": operation_token, "validUntil": iso(now() + datetime.timedelta(minutes=15))}}

    def operation(self, ref=None):
        state = self.server.state
        token = self.bearer()
        with state.lock:
            key = state.operation_refs.get(token)
            if key is not None and (ref is None or ref == key):
                return key, state.operations[key]
        raise unauthorized("Nieprawidłowy token operacji uwierzytelnienia.")

    def auth_status(self, query, ref):
        _, op = self.operation(ref)
        op["polls"] += 1
        # A login with a signature (certificates.py) says so, and fails with its own codes.
        signed = op.get("login") is not None
        base = {"startDate": iso(now()), "authenticationMethod": "InternalCertificate" if signed else "Token",
                "authenticationMethodInfo": {"category": "XadesSignature", "code": "Certificate.Internal",
                                             "displayName": "Certyfikat KSeF"} if signed else
                {"category": "Token", "code": "Token", "displayName": "Token KSeF"}}
        if op["polls"] == 1 and not self.server.state.args.fast:
            return 200, dict(base, status={"code": 100, "description": "Uwierzytelnianie w toku"})
        if op["failure"]:
            return 200, dict(base, status={"code": op.get("code") or 450, "description": op.get("description") or
                                           "Uwierzytelnianie zakończone niepowodzeniem z powodu błędnego tokenu",
                                           "details": [op["failure"]]})
        return 200, dict(base, status={"code": 200, "description": "Uwierzytelnianie zakończone sukcesem"})

    def issue_access(self, nip, refresh, login=None):
        state = self.server.state
        token = secrets.token_urlsafe(40)
        with state.lock:
            state.access_issued += 1
            refuse = state.access_issued == 1 and any(f.kind == "expire-access" and f.left > 0 for f in state.faults)
            state.access[token] = {"nip": nip, "until": now() + datetime.timedelta(seconds=state.args.access_ttl),
                                   "refuse": refuse, "refresh": refresh, "login": login}
        return {"token": token, "validUntil": iso(state.access[token]["until"])}

    def redeem(self, query):
        self.body()
        ref, op = self.operation()
        if op["redeemed"] or op["failure"] or op["polls"] == 0:
            raise exception(21301, "Brak autoryzacji.", ["Tokeny dla operacji uwierzytelniania %s zostały już "
                                                         "pobrane." % ref])
        op["redeemed"] = True
        refresh = secrets.token_urlsafe(40)
        op["refresh"] = refresh
        with self.server.state.lock:
            self.server.state.refresh[refresh] = (op["nip"], op.get("login"))
        return 200, {"accessToken": self.issue_access(op["nip"], refresh, op.get("login")), "refreshToken": {
            "token": refresh, "validUntil": iso(now() + datetime.timedelta(days=7))}}

    def refresh_token(self, query):
        self.body()
        given = self.server.state.refresh.get(self.bearer())
        if given is None:
            self.server.state.note("refresh-refused")
            raise unauthorized("Nieprawidłowy refresh token.")
        self.server.state.note("refresh")
        nip, login = given
        return 200, {"accessToken": self.issue_access(nip, self.bearer(), login)}

    def revoke_current(self, query):
        """Ends the login the access token belongs to: its refresh token is dead."""
        state = self.server.state
        self.context()
        with state.lock:
            entry = state.access.get(self.bearer())
            state.refresh.pop(entry["refresh"], None)
        state.note("revoke")
        return 204, None

    def revoke_session(self, query, ref):
        """Ends the login of the authentication operation ref."""
        state = self.server.state
        self.context()
        with state.lock:
            op = state.operations.get(ref)
            if op is None:
                raise exception(21405, "Błąd walidacji danych wejściowych.", ["Nie znaleziono sesji %s." % ref])
            state.refresh.pop(op.get("refresh"), None)
        state.note("revoke", ref=ref)
        return 204, None
