#!/usr/bin/env bash
# Invoicing while KSeF cannot be reached, from the windows through X events only: with the
# stand-in of KSeF stopped, an invoice issued offline ("Wystaw offline...", offline24) with
# the firm's Offline certificate, printed to PDF with KOD I ("OFFLINE") and KOD II
# ("CERTYFIKAT"), both decoded and checked byte for byte (the hash of the stored file, the
# signature by OpenSSL against the certificate); then KSeF back, the invoice sent at the
# next start as an offline one, its KSeF number in the list and under KOD I on a reprint.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/journeys.bash"

e2e_init journey_ksef_offline
e2e_make_data
python=/usr/bin/python3
password='Hasło klucza 2027!'
token=unused
trap 'stop_standin; e2e__cleanup' EXIT
# No keyring on this display: the keys stay in their files, their passwords asked once a run.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$E2E_DIR

# The firm's two certificates as KSeF issued them: one to log in, one for offline invoices.
for type in Authentication Offline; do
    key=ec
    [ "$type" = Offline ] && key=rsa
    ISSUE_PASSWORD=$password "$python" "$KOLVEX_SOURCE/tests/ksefapi/standin/issue_certificate.py" \
        --ca-dir "$E2E_DIR/ca" --out "$E2E_DIR/$type" --type "$type" --key "$key" --nip 7790000008 \
        >"$E2E_DIR/$type.json"
    KOLVEX_KSEF_KEY_PASSWORD=$password "$KOLVEX_BUILD/kolvex-ksef" cert import --cert "$E2E_DIR/$type.crt" \
        --key "$E2E_DIR/$type.key" --type "$(echo "$type" | tr A-Z a-z)" --data "$E2E_DB" >/dev/null
done
serial=$("$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["serial"])' "$E2E_DIR/Offline.json")
today=$(date +%Y-%m-%d)
e2e_sql "UPDATE config SET firma='Hurtownia Łąka', ulica_nr='ul. Polna 3', kod='60-001', miasto='Poznań',
  nip='779-000-00-08', bank='PKO', nr_konta='11 2222 3333 4444 5555 6666 7777', m_wystawienia='Poznań' WHERE id=1;
  INSERT INTO documents VALUES (1, '0001/2027', '123.00', '$today', '$today', 'Poznań',
  '1', 'Piekarnia Kłos', 'ul. Krótka 1', '61-001', 'Poznań', '5265877635', 'Jan Kłos', '2');
  INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto)
  VALUES (1, 'Mąka żytnia', '40', 'kg', '100.00', '23', '', '2.50');"
expect_eq "$(e2e_sql "SELECT login FROM ksef_settings")" cert "the login"

# KSeF cannot be reached: nothing listens where the test environment is.
start_standin --ca-dir "$E2E_DIR/ca" --refuse-tokens
stop_standin
e2e_start
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1

# "Wystaw offline...": the Offline key's password once, then the mode (offline24 chosen).
e2e_click "$JOURNEY_MAIN" 300 132             # the first row
e2e_click "$JOURNEY_MAIN" 25 6
e2e_key Down Down Down Down Down Down Down Return
asking=$(e2e_wait_window "Hasło klucza certyfikatu")
e2e_settle 0.5
e2e_type "$password"
e2e_key Return
wait_closed "Hasło klucza certyfikatu"
offline=$(e2e_wait_window "Wystaw offline")
e2e_settle 0.5
e2e_screenshot "$offline" issue-offline
e2e_click "$offline" 405 228                  # "Wystaw"
wait_closed "Wystaw offline"
deadline=$(e2e_sql "SELECT deadline FROM ksef_offline WHERE document_id=1")
expect_eq "$(e2e_sql "SELECT mode || '|' || state || '|' || certificate_serial FROM ksef_offline")" \
    "offline24|frozen|$serial" "the invoice frozen"
[ -n "$deadline" ] || e2e_fail "no deadline"
e2e_settle 0.5
e2e_screenshot "$JOURNEY_MAIN" list-offline

# Invoice 1 printed to NAME.pdf ($pdf): KOD I with LABEL under it, KOD II with "CERTYFIKAT".
print_codes() {
    pdf="$E2E_DIR/$1.pdf"
    journey_print_pdf 1 "$pdf"
    journey_keep_pdf "$pdf" "page-$1"
    local text
    text=$(journey_pdf_text "$pdf")
    expect_has "$text" "$2" "the label under KOD I"
    expect_has "$text" "CERTYFIKAT" "KOD II's label"
}

# The page: both codes, each link as it must be.
print_codes offline OFFLINE
e2e_sql "SELECT xml FROM ksef_offline WHERE document_id=1" | head -c -1 >"$E2E_DIR/stored.xml"
sha=$(openssl dgst -sha256 -binary "$E2E_DIR/stored.xml" | base64 -w0 | tr '+/' '-_' | tr -d '=')
link1="https://qr-test.ksef.mf.gov.pl/invoice/7790000008/${today:8:2}-${today:5:2}-${today:0:4}/$sha"
pdftoppm -r 300 -png -singlefile "$pdf" "$E2E_DIR/page"
codes=$(zbarimg --quiet --raw "$E2E_DIR/page.png" 2>/dev/null | sort)
expect_eq "$(printf '%s\n' "$codes" | grep -c .)" 2 "two codes on the page"
expect_eq "$(printf '%s\n' "$codes" | grep /invoice/)" "$link1" "KOD I"
link2=$(printf '%s\n' "$codes" | grep /certificate/)
signed="qr-test.ksef.mf.gov.pl/certificate/Nip/7790000008/7790000008/$serial/$sha"
expect_eq "${link2%/*}" "https://$signed" "KOD II without its signature"
printf '%s' "$signed" >"$E2E_DIR/signed.txt"
signature=${link2##*/}
padded=$(printf '%s' "$signature" | tr -- '-_' '+/')
while [ $(( ${#padded} % 4 )) -ne 0 ]; do padded="$padded="; done
printf '%s' "$padded" | base64 -d >"$E2E_DIR/signature.bin"
openssl x509 -in "$E2E_DIR/Offline.crt" -pubkey -noout >"$E2E_DIR/offline-public.pem"
openssl dgst -sha256 -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:32 -sigopt rsa_mgf1_md:sha256 \
    -verify "$E2E_DIR/offline-public.pem" -signature "$E2E_DIR/signature.bin" "$E2E_DIR/signed.txt" >/dev/null ||
    e2e_fail "KOD II's signature does not verify"

# The frozen invoice opens read-only and cannot be deleted.
expect_eq "$(e2e_sql "UPDATE documents SET nabywca_nazwa='x' WHERE id=1" 2>&1 | grep -c 'wystawiona offline')" 1 \
    "a change refused"

# KSeF back; the next start sends it with offlineMode, the auth key's password asked once.
kill -TERM "$E2E_PID"
e2e_wait_gone "$E2E_PID" 10
start_standin --ca-dir "$E2E_DIR/ca" --refuse-tokens
e2e_start
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
asking=$(e2e_wait_window "Hasło klucza certyfikatu")
e2e_settle 0.5
e2e_type "$password"
e2e_key Return
wait_closed "Hasło klucza certyfikatu"
sending=$(e2e_wait_window "Wysyłanie do KSeF")
for _ in $(seq 1 200); do
    [ "$(e2e_sql "SELECT status FROM ksef_invoices WHERE document_id=1")" = accepted ] && break
    sleep 0.1
done
expect_eq "$(e2e_sql "SELECT status FROM ksef_invoices WHERE document_id=1")" accepted "sent at the start"
grep -q '"event": "invoice".*"offlineMode": true' "$E2E_DIR/journal" || e2e_fail "not sent as offline"
expect_eq "$(e2e_sql "SELECT xml_sha256 FROM ksef_invoices WHERE document_id=1")" \
    "$(e2e_sql "SELECT xml_sha256 FROM ksef_offline WHERE document_id=1")" "the frozen bytes sent"
number=$(e2e_sql "SELECT ksef_number FROM ksef_invoices WHERE document_id=1")
case "$number" in 7790000008-20*) ;; *) e2e_fail "no KSeF number: '$number'" ;; esac
e2e_settle 1
e2e_screenshot "$sending" sending-offline
e2e_click "$sending" 500 316                  # "Zamknij"
wait_closed "Wysyłanie do KSeF"
e2e_settle 0.5
e2e_screenshot "$JOURNEY_MAIN" list-accepted

# The reprint: the KSeF number under KOD I, KOD II still there.
print_codes accepted "$number"
grep -q "DB ERROR" "$E2E_LOG" && e2e_fail "a statement failed"
grep -qF "$password" "$E2E_LOG" "$E2E_DB"* && e2e_fail "the password was left behind"
echo "ok: issued offline with KSeF down, both codes checked, sent at the next start, its number on the reprint"
