#!/usr/bin/env bash
# KSeF from the windows, through X events only, against the stand-in of KSeF on
# 127.0.0.1 (the test environment, pointed there by the program's variable; production
# is only ever KSeF itself): the settings entered (the token typed hidden), the
# connection checked, an invoice sent with the list's button, a refusal by the stand-in;
# an invoice final in production (as an earlier sending left it) read-only, its deletion
# refused, its page printed to PDF with the verification code that decodes to the right
# link; a SIGTERM in the middle of a send that leaves the register true.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/journeys.bash"

e2e_init journey_ksef
e2e_make_data
token='journey-token-0123456789abcdef'
trap 'stop_standin; e2e__cleanup' EXIT
# No keyring on this display: the token stays in the program's memory.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$E2E_DIR

e2e_sql "UPDATE config SET firma='Hurtownia Łąka', ulica_nr='ul. Polna 3', kod='60-001', miasto='Poznań',
  nip='779-000-00-08', bank='PKO', nr_konta='11 2222 3333 4444 5555 6666 7777', m_wystawienia='Poznań' WHERE id=1;"
for id in 1 2 3; do
    e2e_sql "INSERT INTO documents VALUES ($id, '000$id/2026', '123.00', '2026-05-04', '2026-05-04', 'Poznań',
      '1', 'Piekarnia Kłos', 'ul. Krótka 1', '61-001', 'Poznań', '5265877635', 'Jan Kłos', '2');
      INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto)
      VALUES ($id, 'Mąka żytnia', '40', 'kg', '100.00', '23', '', '2.50');"
done
start_standin --fault 'reject:^0002/2026$:1'
e2e_start
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1
e2e_screenshot "$JOURNEY_MAIN" main-test-environment

# The settings: the test environment, the firm's NIP as it is, the token typed, the
# connection checked.
e2e_click "$JOURNEY_MAIN" 25 6
e2e_key Down Down Down Down Down Return
settings=$(e2e_wait_window "Ustawienia KSeF")
e2e_settle 0.5
e2e_screenshot "$settings" settings-new
e2e_click "$settings" 150 114                 # "Logowanie": a new file logs in with a certificate
e2e_key Down Return                           # "tokenem KSeF"
e2e_click "$settings" 400 160                 # "Podstawa zwolnienia z VAT"
e2e_type "art. 113 ust. 1 ustawy o VAT"
e2e_click "$settings" 330 418                 # "Zmień"
e2e_type "$token"
e2e_click "$settings" 80 480                  # "Sprawdź połączenie"
for _ in $(seq 1 100); do
    grep -q '"event": "request".*auth/token/redeem' "$E2E_DIR/journal" 2>/dev/null && break
    sleep 0.1
done
e2e_settle 1
e2e_screenshot "$settings" settings-checked
e2e_click "$settings" 420 522                 # "Zapisz"
wait_closed "Ustawienia KSeF"
expect_eq "$(e2e_sql "SELECT environment || '|' || context_nip || '|' || zw_basis || '|' || login FROM ksef_settings")" \
    "test||art. 113 ust. 1 ustawy o VAT|token" "the settings"

# Invoice 1 sent with the list's button.
e2e_click "$JOURNEY_MAIN" 300 132             # the first row
e2e_click "$JOURNEY_MAIN" 218 61              # "Wyślij do KSeF"
sending=$(e2e_wait_window "Wysyłanie do KSeF")
for _ in $(seq 1 200); do
    [ "$(e2e_sql "SELECT status FROM ksef_invoices WHERE document_id=1 AND environment='test'")" = accepted ] && break
    sleep 0.1
done
e2e_settle 1
e2e_screenshot "$sending" sending-accepted
number=$(e2e_sql "SELECT ksef_number FROM ksef_invoices WHERE document_id=1 AND environment='test'")
case "$number" in 7790000008-20*) ;; *) e2e_fail "no KSeF number: '$number'" ;; esac
e2e_click "$sending" 500 316             # "Zamknij"
wait_closed "Wysyłanie do KSeF"
e2e_click "$JOURNEY_MAIN" 300 132
e2e_screenshot "$JOURNEY_MAIN" list-accepted

# Invoice 2: the stand-in refuses it, and the window says so with KSeF's code and text.
e2e_click "$JOURNEY_MAIN" 300 148             # the second row
e2e_click "$JOURNEY_MAIN" 218 61
sending=$(e2e_wait_window "Wysyłanie do KSeF")
for _ in $(seq 1 200); do
    [ "$(e2e_sql "SELECT status FROM ksef_invoices WHERE document_id=2")" = rejected ] && break
    sleep 0.1
done
e2e_settle 1
e2e_click "$sending" 200 101                  # its row: the whole refusal below the list
e2e_screenshot "$sending" sending-refused
expect_has "$(e2e_sql "SELECT error_code || ' ' || error_text FROM ksef_invoices WHERE document_id=2")" \
    "450 kod 450:" "the refusal"
e2e_click "$sending" 500 316
wait_closed "Wysyłanie do KSeF"

# Production: invoice 1 as KSeF accepted it there before (the same bytes as sent to the
# test environment); the window set to "Produkcyjne" shows its number and its host.
prod_number="7790000008-20260504-0100001AF629-9B"
e2e_sql "INSERT INTO ksef_invoices (document_id, environment, status, invoice_number, seller_nip, issue_date,
  ksef_number, accepted_at, xml, xml_sha256) SELECT document_id, 'prod', 'accepted', invoice_number, seller_nip,
  issue_date, '$prod_number', accepted_at, xml, xml_sha256 FROM ksef_invoices WHERE document_id=1 AND environment='test'"
e2e_click "$JOURNEY_MAIN" 25 6
e2e_key Down Down Down Down Down Return
settings=$(e2e_wait_window "Ustawienia KSeF")
e2e_click "$settings" 150 40                  # "Środowisko"
e2e_key Down Down Return                      # "Produkcyjne"
e2e_settle 0.5
e2e_screenshot "$settings" settings-production
e2e_click "$settings" 420 522                 # "Zapisz"
wait_closed "Ustawienia KSeF"
e2e_screenshot "$JOURNEY_MAIN" main-production
number=$prod_number

# The accepted invoice: the editor read-only, deletion refused.
e2e_click "$JOURNEY_MAIN" 300 132 1 2
editor=$(e2e_wait_window "Faktura 0001 / 2026")
e2e_settle 0.5
e2e_screenshot "$editor" editor-final
e2e_click "$editor" 200 475                   # "Zapisz dokument": disabled, nothing happens
e2e_click "$editor" 80 475                    # "Anuluj"
wait_closed "Faktura 0001 / 2026"
e2e_click "$JOURNEY_MAIN" 430 61              # "Usuń dokument"
alert=$(e2e_wait_window "Kolvex")
e2e_settle 0.5
e2e_screenshot "$alert" delete-refused
e2e_key Return
wait_closed "Kolvex"
expect_eq "$(e2e_sql "SELECT count(*) FROM documents WHERE id=1")" 1 "the final invoice"

# The page with its verification code, printed to PDF and read back by a decoder.
pdf="$E2E_DIR/faktura-0001.pdf"
journey_print_pdf 1 "$pdf"
journey_keep_pdf "$pdf" page
expect_has "$(journey_pdf_text "$pdf")" "$number" "the KSeF number under the code"
read -r nip issued sha <<<"$(e2e_sql -separator ' ' "SELECT seller_nip, issue_date, xml_sha256 FROM ksef_invoices
  WHERE document_id=1 AND environment='prod'")"
sha=$(printf '%s' "$sha" | tr '+/' '-_' | tr -d '=')
link="https://qr.ksef.mf.gov.pl/invoice/$nip/${issued:8:2}-${issued:5:2}-${issued:0:4}/$sha"
pdftoppm -r 150 -png -singlefile "$pdf" "$E2E_DIR/page"
expect_eq "$(zbarimg --quiet --raw "$E2E_DIR/page.png" 2>/dev/null)" "$link" "the decoded code"

# Back to the test environment for the rest.
e2e_sql "UPDATE ksef_settings SET environment='test'"

# A SIGTERM while KSeF keeps its answer back: the program ends at once, the register true.
start_standin --fault 'hang-after:POST .*/invoices$:2'
e2e_click "$JOURNEY_MAIN" 300 164             # the third row
e2e_click "$JOURNEY_MAIN" 218 61
for _ in $(seq 1 200); do grep -q '"event": "hang"' "$E2E_DIR/journal" && break; sleep 0.1; done
grep -q '"event": "hang"' "$E2E_DIR/journal" || e2e_fail "the send did not start"
kill -TERM "$E2E_PID"
e2e_wait_gone "$E2E_PID" 10
expect_eq "$(e2e_sql "SELECT status || '|' || coalesce(invoice_ref, '') FROM ksef_invoices WHERE document_id=3")" \
    "sent|" "the register after the signal"

# Started again: the next sending finds invoice 3 in KSeF and sends it no more; then the
# display goes away while KSeF keeps back its answer to the next one (invoice 2, refused
# before, sent again), and the program still ends at once.
e2e_sql "INSERT INTO documents SELECT 4, '0004/2026', suma_brutto, data_wystawienia, data_sprzedazy,
  miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip,
  nabywca_imie, termin FROM documents WHERE id=1;
  INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto)
  VALUES (4, 'Mąka żytnia', '40', 'kg', '100.00', '23', '', '2.50');"
e2e_start
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1
journey_keep_token "$token"                 # a new run has no token in memory
e2e_click "$JOURNEY_MAIN" 25 6
e2e_key Down Down Down Down Down Down Return   # "Wyślij niewysłane do KSeF"
for _ in $(seq 1 200); do grep -q '"event": "hang"' "$E2E_DIR/journal" && break; sleep 0.1; done
grep -q '"event": "hang"' "$E2E_DIR/journal" || e2e_fail "the second send did not start"
kill "$E2E_XVFB_PID"
wait "$E2E_XVFB_PID" 2>/dev/null || true
E2E_XVFB_PID=""
e2e_wait_gone "$E2E_PID" 10
expect_eq "$(e2e_sql "SELECT group_concat(document_id || ':' || status, ' ') FROM ksef_invoices
  WHERE environment='test' ORDER BY document_id")" "1:accepted 2:sent 3:accepted" "the register at the end"
expect_eq "$(e2e_sql "SELECT group_concat(document_id || ':' || status || ':' || ksef_number, ' ') FROM ksef_invoices
  WHERE environment='prod'")" "1:accepted:$prod_number" "production's register, untouched by the test sendings"
expect_eq "$(grep -c '"number": "0003/2026"' "$E2E_DIR/journal")" 1 "invoice 0003 received by KSeF"
grep -q "DB ERROR" "$E2E_LOG" && e2e_fail "a statement failed"
grep -q "$token" "$E2E_LOG" "$E2E_DB"* && e2e_fail "the token was left behind"
echo "ok: KSeF settings, sending, the final invoice and its code, a refusal, a signal mid-send"
