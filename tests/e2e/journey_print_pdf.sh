#!/usr/bin/env bash
# The typical road of the program, through X events only: a new invoice written in the
# editor (buyer and product from their menus), saved, then printed as the original to a
# PDF file through the print choice and the page set-up dialog; the PDF's text holds the
# seller, the buyer, the line, the totals and the amount in words.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/journeys.bash"

e2e_init journey_print_pdf
e2e_make_data
journey_seed
e2e_start
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1

journey_new_invoice "0008 / 2024"
expect_eq "$(e2e_sql "SELECT numer, suma_brutto, nabywca_nazwa FROM documents WHERE id=2")" \
    "0008/2024|12.30|Przedsiębiorstwo „Żuraw” Sp. z o.o." "the saved invoice"

pdf="$E2E_DIR/faktura-0008.pdf"
journey_print_pdf 2 "$pdf"
journey_keep_pdf "$pdf" page
text=$(journey_pdf_text "$pdf")
today=$(date +%Y-%m-%d)
# The full layout, the print window's default.
for part in "Faktura VAT (ORYGINAŁ)" "Nr 0008/2024" "Zakład Stolarski „Dąb”" "ul. Leśna 3" \
    "NIP: 7960001120" "Przedsiębiorstwo „Żuraw” Sp. z o.o." "ul. Piotrkowska 120" \
    "NIP: 7250012232" "Śruba M6 ocynkowana" "10,00" "12,30" "Do zapłaty: 12,30 zł" \
    "Słownie: dwanaście złotych 30/100" "Bank Spółdzielczy" "$today"; do
    expect_has "$text" "$part" "the printed invoice"
done
case "$text" in *"KOPIA"*) e2e_fail "the original printed as a copy" ;; esac
[ "$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')" = 1 ] || e2e_fail "not one page"
grep -q "DB ERROR" "$E2E_LOG" && e2e_fail "a statement failed"
echo "ok: written, saved and printed to $pdf"
