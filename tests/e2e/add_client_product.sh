#!/usr/bin/env bash
# A client and a product added through the real editors of build/kolvex, then found
# again in their lists and in the invoice editor's client and product-code menus.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

e2e_init add_client_product
e2e_make_data
e2e_start
main=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1

# Clicks into a text field at (x, y) of window wid, empties it and types text.
fill() {
    e2e_click "$1" "$2" "$3"
    e2e_key ctrl+a BackSpace
    e2e_type "$4"
}

# Opens the pop-up at (x, y) of window wid and chooses its first item.
choose_first() {
    e2e_click "$1" "$2" "$3"
    e2e_key Down Return
}

expect_eq() {
    [ "$1" = "$2" ] || e2e_fail "$3: got '$1', want '$2'"
}

# Waits up to 10 s for the last window titled $1 to close (a busy machine is slow).
wait_closed() {
    local i
    for i in $(seq 1 100); do
        [ "$(e2e_count_windows "$1")" = 0 ] && return 0
        sleep 0.1
    done
    e2e_fail "window '$1' still open after saving"
}

# --- a new client ------------------------------------------------------------------
e2e_click "$main" 134 31     # tab "Kontrahenci"
e2e_click "$main" 642 61     # "Dodaj kontrahenta"
editor=$(e2e_wait_window "Dane kontrahenta")
fill "$editor" 400 40 "Zakład Usług 'Żuraw' 100%"
fill "$editor" 210 70 "ŻUR"
fill "$editor" 430 70 "526-587-76-35;ł"  # ";" and "ł" are refused
fill "$editor" 400 160 "ul. Świętokrzyska 5"
fill "$editor" 210 190 "Łódź"
fill "$editor" 440 190 "90-0011"         # the 7th character does not fit
e2e_screenshot "$editor" client-editor
e2e_click "$editor" 320 355  # "Zapisz"
wait_closed "Dane kontrahenta"
expect_eq "$(e2e_sql "SELECT firma, symbol, nip, ulica_nr, miasto, kod, tel FROM clients")" \
    "Zakład Usług 'Żuraw' 100%|ŻUR|526-587-76-35|ul. Świętokrzyska 5|Łódź|90-001|" \
    "stored client"
e2e_screenshot "$main" client-list

# The list row opens the stored client again (an empty editor would refuse to save):
# adding a web address keeps the rest.
e2e_click "$main" 300 135 1 2
editor=$(e2e_wait_window "Dane kontrahenta")
fill "$editor" 400 310 "www.zuraw.pl"
e2e_click "$editor" 320 355
wait_closed "Dane kontrahenta"
expect_eq "$(e2e_sql "SELECT count(*), firma, miasto, www FROM clients")" \
    "1|Zakład Usług 'Żuraw' 100%|Łódź|www.zuraw.pl" "edited client"

# --- a new product -----------------------------------------------------------------
e2e_click "$main" 239 31     # tab "Produkty / Usługi"
e2e_click "$main" 640 61     # "Dodaj produkt / usługa"
editor=$(e2e_wait_window "Dane produktu / usługi")
fill "$editor" 110 35 "ŁOP-1"
fill "$editor" 390 35 "Łopata ogrodowa"
fill "$editor" 300 70 "25.73.10a"      # the a is refused (an invoice line needs a PKWiU)
fill "$editor" 150 130 "100"
e2e_key Return
fill "$editor" 250 130 "23%"
e2e_key Return
choose_first "$editor" 432 70    # unit menu: "szt."
e2e_screenshot "$editor" product-editor
e2e_click "$editor" 320 240  # "Zapisz"
wait_closed "Dane produktu / usługi"
expect_eq "$(e2e_sql "SELECT kod, nazwa, netto, vat, jm, marza, magazyn, pkwiu FROM products")" \
    "ŁOP-1|Łopata ogrodowa|100|23|szt.|0|0|25.73.10" "stored product"
e2e_screenshot "$main" product-list

# The list row opens it again, the gross computed from the stored net; a new stock
# level is saved with the rest unchanged.
e2e_click "$main" 300 135 1 2
editor=$(e2e_wait_window "Dane produktu / usługi")
e2e_screenshot "$editor" product-editor-stored
fill "$editor" 400 160 "5"
e2e_click "$editor" 320 240
wait_closed "Dane produktu / usługi"
expect_eq "$(e2e_sql "SELECT count(*), kod, netto, vat, marza, magazyn FROM products")" \
    "1|ŁOP-1|100|23|0|5" "edited product"

# --- both in the invoice editor's menus ----------------------------------------------
e2e_click "$main" 45 31      # tab "Dokumenty"
e2e_click "$main" 658 61     # "Nowy dokument"
invoice=""
for i in $(seq 1 100); do
    invoice=$(xdotool search --onlyvisible --name "^Faktura" 2>/dev/null | head -n 1 || true)
    [ -n "$invoice" ] && break
    sleep 0.1
done
[ -n "$invoice" ] || e2e_fail "the invoice editor did not open"
e2e_settle 1
fill "$invoice" 170 30 "FV"      # the series, which a saved invoice needs
e2e_key Return
choose_first "$invoice" 350 59   # client menu beside "Nabywca: "
choose_first "$invoice" 25 330   # product-code menu "kod"
e2e_screenshot "$invoice" invoice-editor
e2e_click "$invoice" 530 430     # "Dodaj pozycję"
e2e_click "$invoice" 200 475     # "Zapisz dokument"
for i in $(seq 1 100); do
    [ -z "$(xdotool search --onlyvisible --name "^Faktura" 2>/dev/null || true)" ] && break
    sleep 0.1
done
expect_eq "$(e2e_sql "SELECT nabywca_nazwa, nabywca_miasto FROM documents")" \
    "Zakład Usług 'Żuraw' 100%|Łódź" "buyer chosen from the client menu"
expect_eq "$(e2e_sql "SELECT nazwa, netto, vat, jm, pkwiu FROM documents_zamowienie")" \
    "Łopata ogrodowa|100|23|szt.|25.73.10" "line chosen from the product-code menu"
echo "PASS"
