#!/usr/bin/env bash
# A correction through the windows, X events only, against the stand-in of KSeF on
# 127.0.0.1: an invoice sent and accepted, the firm's name and account changed, the invoice
# printed to PDF as KSeF holds it; corrected from the list (a return of 10 kg), saved,
# printed to PDF and read back, sent with "Wyślij niewysłane do KSeF" after its invoice, its
# KSeF number in the register, the list and on its printout, and the corrected invoice
# refused deletion.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/journeys.bash"

e2e_init journey_correction
e2e_make_data
token='journey-token-0123456789abcdef'
trap 'stop_standin; e2e__cleanup' EXIT
# No keyring on this display: the token stays in the program's memory.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$E2E_DIR

year=$(date +%Y)
e2e_sql "UPDATE config SET firma='Hurtownia Łąka', ulica_nr='ul. Polna 3', kod='60-001', miasto='Poznań',
  nip='779-000-00-08', bank='PKO', nr_konta='11 2222 3333 4444 5555 6666 7777', m_wystawienia='Poznań' WHERE id=1;
  INSERT INTO documents VALUES (1, '0001/2026', '123.00', '2026-05-04', '2026-05-04', 'Poznań',
    '1', 'Piekarnia Kłos', 'ul. Krótka 1', '61-001', 'Poznań', '5265877635', 'Jan Kłos', '2');
  INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto)
    VALUES (1, 'Mąka żytnia', '40', 'kg', '100.00', '23', '10.61.21', '2.50');"
start_standin
e2e_start
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1

# The token, typed in the settings; then the invoice sent with the list's button.
journey_keep_token "$token"
e2e_click "$JOURNEY_MAIN" 300 132             # the invoice
e2e_click "$JOURNEY_MAIN" 218 61              # "Wyślij do KSeF"
sending=$(e2e_wait_window "Wysyłanie do KSeF")
for _ in $(seq 1 200); do
    [ "$(e2e_sql "SELECT status FROM ksef_invoices WHERE document_id=1")" = accepted ] && break
    sleep 0.1
done
invoice_number=$(e2e_sql "SELECT ksef_number FROM ksef_invoices WHERE document_id=1")
case "$invoice_number" in 7790000008-20*) ;; *) e2e_fail "the invoice has no KSeF number: '$invoice_number'" ;; esac
e2e_settle 1
e2e_click "$sending" 500 316                  # "Zamknij"
wait_closed "Wysyłanie do KSeF"

# The firm's name and account changed after the invoice went to KSeF: its printout stays
# what KSeF holds, with KOD I and the KSeF number.
# "Nazwa firmy" and "Numer rachunku 1".
journey_company "300 40 Hurtownia Łąka i Syn" "300 290 61 1090 1014 0000 0712 1981 2874"
expect_eq "$(e2e_sql "SELECT firma || '|' || nr_konta FROM config WHERE id=1")" \
    "Hurtownia Łąka i Syn|61 1090 1014 0000 0712 1981 2874" "the company data changed"
journey_print_pdf 1 "$E2E_DIR/faktura.pdf"
journey_keep_pdf "$E2E_DIR/faktura.pdf" invoice-page
text=$(journey_pdf_text "$E2E_DIR/faktura.pdf")
for part in "Faktura VAT (ORYGINAŁ)" "Hurtownia Łąka" "11 2222 3333 4444 5555 6666 7777" "Mąka żytnia" \
    "Do zapłaty: 123,00 zł" "$invoice_number"; do
    expect_has "$text" "$part" "the invoice as sent"
done
case "$text" in *"i Syn"* | *"61 1090"*) e2e_fail "the printout took today's company data" ;; esac

# "Koryguj dokument": 10 kg of the 40 come back.
e2e_click "$JOURNEY_MAIN" 300 132
e2e_click "$JOURNEY_MAIN" 325 61              # "Koryguj dokument"
correction=$(e2e_wait_window "Faktura korygująca 0001 / KOR/$year")
e2e_settle 0.5
e2e_screenshot "$correction" new
e2e_click "$correction" 250 82                # "Przyczyna korekty"
e2e_type "Zwrot 10 kg mąki (reklamacja)"
e2e_click "$correction" 200 318 1 2           # the line after the correction, opened
e2e_click "$correction" 540 424               # "Ilość"
e2e_key ctrl+a BackSpace
e2e_type "30"
e2e_click "$correction" 665 424               # "Zmień dane"
e2e_settle 0.5
e2e_screenshot "$correction" changed
e2e_click "$correction" 555 616               # "Zapisz korektę"
wait_closed "Faktura korygująca 0001 / KOR/$year"
# 25.00 net less at 23 %: VAT 23.00 → 17.25.
expect_eq "$(e2e_sql "SELECT numer || ' ' || suma_brutto FROM documents WHERE id=2")" "0001/KOR/$year -30.75" \
    "the correction"
expect_eq "$(e2e_sql "SELECT corrected_id || ' ' || reason FROM document_corrections WHERE document_id=2")" \
    "1 Zwrot 10 kg mąki (reklamacja)" "what it corrects"

# Its page: what it corrects and why, its lines before and after, the sums before, after and
# their difference, the money back in words; issued by the firm as it is called now.
journey_print_pdf 2 "$E2E_DIR/korekta.pdf"
journey_keep_pdf "$E2E_DIR/korekta.pdf" correction-page
text=$(journey_pdf_text "$E2E_DIR/korekta.pdf")
for part in "FAKTURA KORYGUJĄCA (ORYGINAŁ)" "Nr 0001/KOR/$year" "Hurtownia Łąka i Syn" \
    "61 1090 1014 0000 0712 1981 2874" "Faktura korygowana: 0001/2026 z dnia 2026-05-04" \
    "Numer KSeF faktury korygowanej: $invoice_number" "Przyczyna korekty: Zwrot 10 kg mąki (reklamacja)" \
    "Przed korektą" "Po korekcie" "Różnica" "100,00" "75,00" "-25,00" "-5,75" "-30,75" \
    "Do zwrotu: 30,75 zł" "Słownie: trzydzieści złotych 75/100"; do
    expect_has "$text" "$part" "the printed correction"
done

# "Wyślij niewysłane do KSeF": the correction goes, naming the invoice's KSeF number.
e2e_click "$JOURNEY_MAIN" 25 6
e2e_key Down Down Down Down Down Down Return
sending=$(e2e_wait_window "Wysyłanie do KSeF")
for _ in $(seq 1 200); do
    [ "$(e2e_sql "SELECT status FROM ksef_invoices WHERE document_id=2")" = accepted ] && break
    sleep 0.1
done
e2e_settle 1
e2e_screenshot "$sending" sent
correction_number=$(e2e_sql "SELECT ksef_number FROM ksef_invoices WHERE document_id=2")
case "$correction_number" in 7790000008-20*) ;; *) e2e_fail "the correction has no KSeF number" ;; esac
expect_has "$(e2e_sql "SELECT xml FROM ksef_invoices WHERE document_id=2")" \
    "<NrKSeFFaKorygowanej>$invoice_number</NrKSeFFaKorygowanej>" "the corrected invoice's number"
expect_eq "$(grep -c '"number": "0001/2026"' "$E2E_DIR/journal")" 1 "the invoice sent once"
e2e_click "$sending" 500 316
wait_closed "Wysyłanie do KSeF"
e2e_click "$JOURNEY_MAIN" 300 148             # the correction's row, its number in "KSeF"
e2e_screenshot "$JOURNEY_MAIN" list
# Accepted, its printout carries its own KOD I and KSeF number.
journey_print_pdf 2 "$E2E_DIR/korekta-przyjeta.pdf"
text=$(journey_pdf_text "$E2E_DIR/korekta-przyjeta.pdf")
expect_has "$text" "$correction_number" "the correction's KSeF number on its page"
expect_has "$text" "Do zwrotu: 30,75 zł" "the accepted correction's amount"

# The corrected invoice: its deletion is refused, saying why.
e2e_click "$JOURNEY_MAIN" 300 132
e2e_click "$JOURNEY_MAIN" 430 61              # "Usuń dokument"
alert=$(e2e_wait_window "Kolvex")
e2e_settle 0.5
e2e_screenshot "$alert" delete-refused
e2e_key Return
wait_closed "Kolvex"
expect_eq "$(e2e_sql "SELECT count(*) FROM documents")" 2 "both documents kept"
grep -q "DB ERROR" "$E2E_LOG" && e2e_fail "a statement failed"
echo "ok: an accepted invoice corrected, the correction sent after it, the invoice kept"
