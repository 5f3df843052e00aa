#!/usr/bin/env bash
# Invoices the firm receives, through X events only, against the stand-in of KSeF on
# 127.0.0.1: the token given in the settings, "Pobierz z KSeF" on the "Zakupy" tab, the first
# day asked and kept, the fetching window to its end, the list with what came (a file that is
# not FA(3) marked), one invoice opened as a document, printed to a PDF file and read back,
# its file saved with "Zapisz XML..." and read back byte for byte (and against the FA(3)
# schema), a second fetch that asks nothing and adds nothing, and a clean end.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/journeys.bash"

e2e_init journey_purchases
e2e_make_data
token='journey-token-0123456789abcdef'
trap 'stop_standin; e2e__cleanup' EXIT
# No keyring on this display: the token stays in the program's memory. The documents folder
# the save panel opens in is the test's own.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$E2E_DIR HOME=$E2E_DIR/home
mkdir -p "$HOME"

e2e_sql "UPDATE config SET firma='Hurtownia Łąka', ulica_nr='ul. Polna 3', kod='60-001', miasto='Poznań',
  nip='779-000-00-08' WHERE id=1;"
start_standin --received 60 --package-limit 25 --part-size 20000
e2e_start
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1

# The token, typed hidden in "Ustawienia KSeF...".
journey_keep_token "$token"

# "Zakupy", "Pobierz z KSeF": the first fetch asks from which day.
e2e_click "$JOURNEY_MAIN" 303 31
e2e_settle 0.5
e2e_screenshot "$JOURNEY_MAIN" purchases-empty
e2e_click "$JOURNEY_MAIN" 650 61
first=$(e2e_wait_window "Pierwsze pobranie z KSeF")
e2e_settle 0.5
e2e_screenshot "$first" first-day
e2e_click "$first" 400 148                    # "Pobierz", from 2026-02-01
fetching=$(e2e_wait_window "Pobieranie z KSeF")
for _ in $(seq 1 200); do
    [ "$(e2e_sql 'SELECT count(*) FROM ksef_received')" = 60 ] && break
    sleep 0.1
done
expect_eq "$(e2e_sql 'SELECT count(*) || "|" || count(DISTINCT ksef_number) || "|" || sum(problem <> "") FROM ksef_received')" \
    "60|60|1" "the invoices received, each once, one marked"
e2e_settle 1
e2e_screenshot "$fetching" fetching-done
expect_eq "$(e2e_sql "SELECT continuation <> '' FROM ksef_fetch_state")" "1" "where the next fetch starts"
e2e_key Escape
wait_closed "Pobieranie z KSeF"
e2e_settle 0.5
e2e_screenshot "$JOURNEY_MAIN" purchases-list

# The newest, opened with a double click: the document, printed to a PDF and read back.
e2e_click "$JOURNEY_MAIN" 200 135 1 2
invoice=$(e2e_wait_window "Faktura zakupu FV/2026/0060")
e2e_settle 0.5
e2e_screenshot "$invoice" purchase-invoice
e2e_click "$invoice" 365 570                  # "Drukuj"
journey_pdf_setup "$E2E_DIR/zakup.pdf"
journey_keep_pdf "$E2E_DIR/zakup.pdf" purchase-page
text=$(journey_pdf_text "$E2E_DIR/zakup.pdf")
IFS='|' read -r seller ksef gross <<<"$(e2e_sql "SELECT seller_name, ksef_number, gross
  FROM ksef_received WHERE invoice_number='FV/2026/0060'")"
# The amount as the page writes it: the thousands apart, a decimal comma.
gross=$(awk -v g="$gross" 'BEGIN { split(g, p, "."); w = p[1]; s = "";
    while (length(w) > 3) { s = " " substr(w, length(w) - 2) s; w = substr(w, 1, length(w) - 3) }
    print w s "," p[2] }')
for part in "Faktura VAT" "Nr FV/2026/0060" "$seller" "Hurtownia Łąka" "NIP: 7790000008" "Do zapłaty: $gross zł" \
    "Słownie:" "$ksef" "Środowisko testowe KSeF"; do
    expect_has "$text" "$part" "the printed purchase invoice"
done
case "$text" in *"ORYGINAŁ"* | *"KOPIA"*) e2e_fail "a received invoice marked as the firm's own" ;; esac
e2e_settle 0.5
e2e_screenshot "$invoice" purchase-printed

# Its file saved and read back.
e2e_click "$invoice" 470 570                  # "Zapisz XML..."
dialog=$(e2e_wait_window "Zapisz XML faktury zakupu")
e2e_settle 0.5
e2e_screenshot "$dialog" save-xml
e2e_key ctrl+a BackSpace
e2e_type "$E2E_DIR/zakup.xml"
e2e_key Return
wait_file "$E2E_DIR/zakup.xml"
expect_eq "$(od -An -v -tx1 "$E2E_DIR/zakup.xml" | tr -d ' \n' | tr a-f A-F)" \
    "$(e2e_sql "SELECT hex(xml) FROM ksef_received WHERE invoice_number='FV/2026/0060'")" "the file's bytes"
XML_CATALOG_FILES="$KOLVEX_SOURCE/ksef/schema/catalog.xml" xmllint --noout --nonet \
    --schema "$KOLVEX_SOURCE/ksef/schema/schemat_FA(3)_v1-0E.xsd" "$E2E_DIR/zakup.xml" 2>"$E2E_DIR/xmllint.log" ||
    e2e_fail "the saved file is not FA(3): $(cat "$E2E_DIR/xmllint.log")"
e2e_click "$invoice" 575 570                  # "Zamknij"
wait_closed "Faktura zakupu FV/2026/0060"

# Again: no question, nothing new.
e2e_click "$JOURNEY_MAIN" 650 61
fetching=$(e2e_wait_window "Pobieranie z KSeF")
[ "$(e2e_count_windows "Pierwsze pobranie z KSeF")" = 0 ] || e2e_fail "the first day asked again"
for _ in $(seq 1 100); do
    [ "$(grep -c '"event": "export"' "$E2E_DIR/journal")" -ge 5 ] && break
    sleep 0.1
done
e2e_settle 1
e2e_screenshot "$fetching" fetching-again
expect_eq "$(e2e_sql 'SELECT count(*) FROM ksef_received')" "60" "nothing stored twice"
e2e_key Escape
wait_closed "Pobieranie z KSeF"

kill -TERM "$E2E_PID"
e2e_wait_gone "$E2E_PID"
expect_eq "$(e2e_sql 'PRAGMA integrity_check')" "ok" "the data file"
echo "journey_purchases: ok"
