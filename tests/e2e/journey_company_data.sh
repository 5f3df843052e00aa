#!/usr/bin/env bash
# The company data changed through "Menu" > "Dane firmy..." and seen on the next
# printout: the invoice printed to PDF before shows the old seller, printed again after
# "Zapisz" the new one - through X events only.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/journeys.bash"

e2e_init journey_company_data
e2e_make_data
journey_seed
e2e_start
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1

before="$E2E_DIR/przed.pdf"
journey_print_pdf 1 "$before"
text=$(journey_pdf_text "$before")
expect_has "$text" "Zakład Stolarski „Dąb”" "the seller before"
expect_has "$text" "ul. Leśna 3" "the seller's street before"

# "Nazwa firmy" and "Ulica, nr".
journey_company "300 40 Pracownia „Jesion” s.c. 100%" "200 70 ul. Bukowa 12/3"
expect_eq "$(e2e_sql "SELECT firma, ulica_nr, miasto FROM config WHERE id=1")" \
    "Pracownia „Jesion” s.c. 100%|ul. Bukowa 12/3|Radom" "the stored company data"

after="$E2E_DIR/po.pdf"
journey_print_pdf 1 "$after"
journey_keep_pdf "$after" page-after
text=$(journey_pdf_text "$after")
expect_has "$text" "Pracownia „Jesion” s.c. 100%" "the seller after"
expect_has "$text" "ul. Bukowa 12/3" "the seller's street after"
expect_has "$text" "Radom" "the seller's town, unchanged"
case "$text" in *"Dąb"* | *"Leśna"*) e2e_fail "the old company data is still printed" ;; esac
grep -q "DB ERROR" "$E2E_LOG" && e2e_fail "a statement failed"
echo "ok: the next printout shows the new company data"
