#!/usr/bin/env bash
# A stored invoice opened from the list and its lines edited through X events only: one
# line removed, one changed through "Zmień dane", one added from the product menu; saved,
# opened again and saved unchanged. The file then holds exactly the edited lines, their
# total, and the invoice's stored buyer untouched.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/journeys.bash"

e2e_init journey_edit_lines
e2e_make_data
journey_seed
e2e_sql "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto)
  VALUES ('1', 'Wkręt 4x40', '100', 'szt.', '9.00', '23', '25.94', '0.09'),
         ('1', 'Montaż', '2', 'godz.', '120.00', 'zw', '43.32', '60.00');"
buyer="SELECT nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip,
  nabywca_imie FROM documents WHERE id=1"
stored_buyer=$(e2e_sql "$buyer")
lines="SELECT nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto FROM documents_zamowienie
  WHERE id_document='1' ORDER BY id"
e2e_start
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1

e2e_click "$JOURNEY_MAIN" 300 132 1 2   # the invoice's row, double-clicked
editor=$(e2e_wait_window "Faktura 0007 / 2024")
e2e_settle 0.5
e2e_screenshot "$editor" before

e2e_click "$editor" 150 159             # the line "Wkręt 4x40"
e2e_click "$editor" 420 430             # "Usuń pozycję"
e2e_click "$editor" 150 143 1 2         # "Klej stolarski", opened for change
e2e_click "$editor" 530 330             # "Ilość"
e2e_key ctrl+a BackSpace
e2e_type "3"
e2e_click "$editor" 530 430             # "Zmień dane"
e2e_click "$editor" 34 330              # "kod": the product "ŚR-6"
e2e_key Down Return
e2e_click "$editor" 530 330
e2e_key ctrl+a BackSpace
e2e_type "2"
e2e_click "$editor" 530 430             # "Dodaj pozycję"
e2e_screenshot "$editor" edited
e2e_click "$editor" 200 475             # "Zapisz dokument"
wait_closed "Faktura 0007 / 2024"

want_lines="Klej stolarski|3|szt.|24.39|23|20.52|8.13
Montaż|2|godz.|120.00|zw|43.32|60.00
Śruba M6 ocynkowana|2|szt.|5.00|23|25.93|2.50"
expect_eq "$(e2e_sql "$lines")" "$want_lines" "the edited lines"
expect_eq "$(e2e_sql "SELECT suma_brutto FROM documents WHERE id=1")" "156.15" "the total"
expect_eq "$(e2e_sql "SELECT count(*) FROM documents_zamowienie")" "3" "lines of no invoice"
expect_eq "$(e2e_sql "$buyer")" "$stored_buyer" "the stored buyer"
e2e_screenshot "$JOURNEY_MAIN" list

# Opened again it shows the three lines; saved unchanged it stores the same lines again.
e2e_click "$JOURNEY_MAIN" 300 132 1 2
editor=$(e2e_wait_window "Faktura 0007 / 2024")
e2e_settle 0.5
e2e_screenshot "$editor" reopened
e2e_click "$editor" 200 475
wait_closed "Faktura 0007 / 2024"
expect_eq "$(e2e_sql "$lines")" "$want_lines" "the lines after saving again"
expect_eq "$(e2e_sql "SELECT count(*) FROM documents_zamowienie")" "3" "lines after saving again"
expect_eq "$(e2e_sql "SELECT suma_brutto FROM documents WHERE id=1")" "156.15" "the total again"
expect_eq "$(e2e_sql "PRAGMA integrity_check")" "ok" "the file"
grep -q "DB ERROR" "$E2E_LOG" && e2e_fail "a statement failed"
echo "ok: lines removed, changed and added, saved twice"
