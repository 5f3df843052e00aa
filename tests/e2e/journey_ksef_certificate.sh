#!/usr/bin/env bash
# KSeF in 2027, with the firm's KSeF certificate, from the windows through X events only,
# against the stand-in of KSeF on 127.0.0.1 that no longer takes tokens: the certificate
# loaded with "Wczytaj..." (a wrong password said first, nothing kept), the connection
# checked, an invoice sent with the list's button and its KSeF number in the list; then
# the program started again asks the key's password once (no keyring here) and sends the
# next invoice. The password is left nowhere.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/journeys.bash"

e2e_init journey_ksef_certificate
e2e_make_data
python=/usr/bin/python3
password='Hasło klucza 2027!'
standin=""
trap '[ -n "$standin" ] && kill "$standin" 2>/dev/null; e2e__cleanup' EXIT
# No keyring on this display: the key stays in its file, its password asked once a run.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$E2E_DIR

# The firm's certificate as the taxpayer's KSeF application gives it: two files.
ISSUE_PASSWORD=$password "$python" "$KOLVEX_SOURCE/tests/ksefapi/standin/issue_certificate.py" \
    --ca-dir "$E2E_DIR/ca" --out "$E2E_DIR/certyfikat" --nip 7790000008 >"$E2E_DIR/issued.json"
serial=$("$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["serial"])' "$E2E_DIR/issued.json")
"$python" "$KOLVEX_SOURCE/tests/ksefapi/standin/ksef_standin.py" --port-file "$E2E_DIR/port" \
    --journal "$E2E_DIR/journal" --ca-dir "$E2E_DIR/ca" --refuse-tokens --max-seconds 170 --fast \
    >"$E2E_DIR/standin.log" 2>&1 &
standin=$!
for _ in $(seq 1 300); do [ -s "$E2E_DIR/port" ] && break; sleep 0.05; done
[ -s "$E2E_DIR/port" ] || e2e_fail "the stand-in did not start"
# The test environment is the stand-in, by the program's own variable for tests.
export KOLVEX_KSEF_TEST_API="http://127.0.0.1:$(cat "$E2E_DIR/port")/v2"
e2e_sql "UPDATE config SET firma='Hurtownia Łąka', ulica_nr='ul. Polna 3', kod='60-001', miasto='Poznań',
  nip='779-000-00-08', bank='PKO', nr_konta='11 2222 3333 4444 5555 6666 7777', m_wystawienia='Poznań' WHERE id=1;"
for id in 1 2; do
    e2e_sql "INSERT INTO documents VALUES ($id, '000$id/2027', '123.00', '2027-01-02', '2027-01-02', 'Poznań',
      '1', 'Piekarnia Kłos', 'ul. Krótka 1', '61-001', 'Poznań', '5265877635', 'Jan Kłos', '2');
      INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto)
      VALUES ($id, 'Mąka żytnia', '40', 'kg', '100.00', '23', '', '2.50');"
done
e2e_start
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1

open_settings() {
    e2e_click "$JOURNEY_MAIN" 25 6
    e2e_key Down Down Down Down Down Return
    settings=$(e2e_wait_window "Ustawienia KSeF")
    e2e_settle 0.5
}
wait_sent() {
    for _ in $(seq 1 200); do
        [ "$(e2e_sql "SELECT status FROM ksef_invoices WHERE document_id=$1")" = accepted ] && break
        sleep 0.1
    done
    expect_eq "$(e2e_sql "SELECT status FROM ksef_invoices WHERE document_id=$1")" accepted "invoice $1"
}

# "Wczytaj...": the two files and the key's password; a wrong one first.
open_settings
e2e_screenshot "$settings" settings-no-certificate
e2e_click "$settings" 65 360                  # "Wczytaj..."
loading=$(e2e_wait_window "Wczytaj certyfikat KSeF")
e2e_settle 0.5
e2e_click "$loading" 250 58                   # "Certyfikat:"
e2e_type "$E2E_DIR/certyfikat.crt"
e2e_click "$loading" 250 84                   # "Klucz prywatny:"
e2e_type "$E2E_DIR/certyfikat.key"
e2e_click "$loading" 250 152                  # "Hasło klucza:", typed hidden
e2e_type "nie to hasło"
e2e_click "$loading" 425 236                  # "Wczytaj"
e2e_settle 1
e2e_screenshot "$loading" load-refused
expect_eq "$(e2e_sql "SELECT count(*) FROM ksef_certificates")" 0 "a refused certificate"
e2e_click "$loading" 250 152
e2e_key ctrl+a BackSpace
e2e_type "$password"
e2e_click "$loading" 425 236
wait_closed "Wczytaj certyfikat KSeF"
expect_eq "$(e2e_sql "SELECT serial || '|' || key_place FROM ksef_certificates WHERE type='authentication'")" \
    "$serial|file" "the certificate held"
e2e_settle 0.5
e2e_screenshot "$settings" settings-certificate

# "Sprawdź połączenie": a signed login, the access token redeemed.
e2e_click "$settings" 80 480
for _ in $(seq 1 100); do
    grep -q '"event": "request".*auth/token/redeem' "$E2E_DIR/journal" 2>/dev/null && break
    sleep 0.1
done
grep -q '"event": "xades"' "$E2E_DIR/journal" || e2e_fail "no signed login"
e2e_settle 1
e2e_screenshot "$settings" settings-checked
e2e_click "$settings" 420 522                 # "Zapisz"
wait_closed "Ustawienia KSeF"
expect_eq "$(e2e_sql "SELECT login FROM ksef_settings")" cert "the login"

# Invoice 1 with the list's button (the test environment: nothing asked first).
e2e_click "$JOURNEY_MAIN" 300 132
e2e_click "$JOURNEY_MAIN" 218 61              # "Wyślij do KSeF"
sending=$(e2e_wait_window "Wysyłanie do KSeF")
wait_sent 1
e2e_settle 1
e2e_screenshot "$sending" sending-accepted
e2e_click "$sending" 500 316                  # "Zamknij"
wait_closed "Wysyłanie do KSeF"
number=$(e2e_sql "SELECT ksef_number FROM ksef_invoices WHERE document_id=1")
case "$number" in 7790000008-20*) ;; *) e2e_fail "no KSeF number: '$number'" ;; esac
e2e_click "$JOURNEY_MAIN" 300 132
e2e_screenshot "$JOURNEY_MAIN" list-accepted
grep -q '"path": "/auth/ksef-token"' "$E2E_DIR/journal" && e2e_fail "a token was tried"

# The next start: the key's password once, then invoice 2.
kill -TERM "$E2E_PID"
e2e_wait_gone "$E2E_PID" 10
e2e_start
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1
e2e_click "$JOURNEY_MAIN" 300 148             # the second row
e2e_click "$JOURNEY_MAIN" 218 61             # "Wyślij do KSeF"
asking=$(e2e_wait_window "Hasło klucza certyfikatu")
e2e_settle 0.5
e2e_screenshot "$asking" key-password
e2e_type "$password"
e2e_key Return
wait_closed "Hasło klucza certyfikatu"
e2e_wait_window "Wysyłanie do KSeF" >/dev/null
wait_sent 2
expect_eq "$(grep -c '"event": "xades"' "$E2E_DIR/journal")" 3 "signed logins: the check and two sends"
grep -q "DB ERROR" "$E2E_LOG" && e2e_fail "a statement failed"
grep -qF "$password" "$E2E_LOG" "$E2E_DB"* && e2e_fail "the password was left behind"
echo "ok: a KSeF certificate loaded, the connection checked, invoices sent with it, its password asked once a run"
