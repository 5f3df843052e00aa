# A new invoice as a user writes it: "Nowy dokument", a buyer from the client menu, a product
# by its code, the quantity, "Dodaj pozycję", "Zapisz dokument"; then the stored rows.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

e2e_init typical_road
e2e_make_data
export TMPDIR="$E2E_DIR"
e2e_sql "UPDATE config SET m_wystawienia='Łódź' WHERE id=1;
INSERT INTO clients (firma, ulica_nr, kod, miasto, nip, imie, nazwisko)
  VALUES ('Przedsiębiorstwo „Żuraw” Sp. z o.o.', 'ul. Piotrkowska 120', '90-006', 'Łódź',
          '725-001-22-32', 'Jan', 'Kowalski');
INSERT INTO products (kod, nazwa, netto, vat, pkwiu, jm)
  VALUES ('ŚR-6', 'Śruba M6 ocynkowana', '2.50', '23', '25.93', 'szt.');
INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, nabywca_nazwa, termin)
  VALUES (1, '0007/2024', '10.00', '2024-01-02', 'Dawny klient', '1');"
today=$(date +%Y-%m-%d)

expect_eq() {
    [ "$1" = "$2" ] || e2e_fail "$3: got '$1', want '$2'"
}

e2e_start
main=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1

e2e_click "$main" 658 61     # "Nowy dokument"
editor=$(e2e_wait_window "Faktura 0008 / 2024")
e2e_settle 0.5
e2e_screenshot "$editor" new-invoice

e2e_click "$editor" 348 59   # the client menu right of "Nabywca"
e2e_key Down Return
e2e_click "$editor" 32 330   # "kod" in the product box
e2e_key Down Return
e2e_click "$editor" 545 330  # "Ilość"
e2e_key ctrl+a BackSpace
e2e_type "4"
e2e_click "$editor" 530 430  # "Dodaj pozycję"
e2e_screenshot "$editor" line-added
e2e_click "$editor" 200 475  # "Zapisz dokument"
e2e_settle 1

expect_eq "$(e2e_count_windows "Faktura 0008 / 2024")" 0 "the editor closes after saving"
expect_eq "$(e2e_sql "SELECT numer, suma_brutto, data_wystawienia, data_sprzedazy,
  miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod,
  nabywca_miasto, nabywca_nip, nabywca_imie, termin FROM documents WHERE id=2")" \
    "0008/2024|12.30|$today|$today|Łódź|1|Przedsiębiorstwo „Żuraw” Sp. z o.o.|ul. Piotrkowska 120|90-006|Łódź|725-001-22-32|Jan Kowalski|2" \
    "the invoice header"
expect_eq "$(e2e_sql "SELECT nazwa, suma_netto, vat, ilosc, pkwiu, jm, netto, id_document
  FROM documents_zamowienie")" \
    "Śruba M6 ocynkowana|10.00|23|4|25.93|szt.|2.50|2" "the invoice line"
expect_eq "$(e2e_sql "SELECT count(*) FROM documents")" 2 "one invoice added"
e2e_screenshot "$main" invoice-listed

# The stored invoice opens again with its line; a second "Nowy dokument" opens nothing.
e2e_click "$main" 300 149 1 2
editor=$(e2e_wait_window "Faktura 0008 / 2024")
e2e_settle 0.5
e2e_screenshot "$editor" stored-invoice
e2e_click "$main" 658 61
expect_eq "$(e2e_count_windows "Faktura 0008 / 2024")" 1 "one invoice editor at a time"
expect_eq "$(e2e_count_windows "Faktura 0009 / 2024")" 0 "no editor for a new invoice"
e2e_click "$editor" 80 475   # "Anuluj"
e2e_settle 1
expect_eq "$(e2e_count_windows "Faktura 0008 / 2024")" 0 "Anuluj closes the editor"
expect_eq "$(e2e_sql "SELECT count(*) FROM documents_zamowienie")" 1 "Anuluj writes nothing"
grep -q "DB ERROR" "$E2E_LOG" && e2e_fail "a statement failed"
exit 0
