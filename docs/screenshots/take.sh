# Takes the pictures in docs/screenshots: every window of the real build/kolvex under Xvfb,
# over a data file with a small Polish firm's data (5 clients, 8 products, 6 invoices, one
# of them with 25 lines), the KSeF windows against the stand-in of KSeF (tests/ksefapi), with
# the invoices the firm received from it. Run from the source folder after a build:
#
#   KOLVEX_BUILD=build bash docs/screenshots/take.sh
#
# The window positions are the program's own (Xvfb runs no window manager, so there are no
# title bars); menus are cut from the screen around their window.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tests/e2e/lib.sh"

e2e_init screenshots
e2e_make_data
OUT=$here

e2e_sql <<'EOF'
UPDATE config SET firma='Zakład Usług Technicznych „Wiśniewski i Syn” Sp. j.',
  ulica_nr='ul. Źródlana 14/3', kod='31-542', miasto='Kraków', nip='676-123-45-67',
  imie='Grzegorz', nazwisko='Wiśniewski', bank='Bank Polska Kasa Opieki S.A. Oddział w Krakowie',
  nr_konta='12 1240 4432 1111 0000 5678 9012', nr_konta2='34 1020 2892 0000 5102 0123 4567',
  m_wystawienia='Kraków', tel='(12) 411-22-33' WHERE id=1;
INSERT INTO clients (firma, symbol, ulica_nr, kod, miasto, nip, imie, nazwisko, tel, tel2, email, www) VALUES
 ('Przedsiębiorstwo Handlowe „Żuraw” Sp. z o.o.', 'ŻURAW', 'ul. Piotrkowska 120', '90-006', 'Łódź',
  '725-001-22-32', 'Jan', 'Kowalski', '(42) 630-11-22', '601 234 567', 'biuro@zuraw.pl', 'www.zuraw.pl'),
 ('Spółdzielnia Mleczarska „Łąka”', 'ŁĄKA', 'ul. Mickiewicza 5', '15-213', 'Białystok',
  '542-020-11-44', 'Małgorzata', 'Dąbrowska', '(85) 744-00-10', '', 'sekretariat@laka.com.pl', ''),
 ('Hurtownia Elektryczna Świetlik', 'ŚWIETLIK', 'al. Grunwaldzka 211', '80-266', 'Gdańsk',
  '584-111-09-87', 'Paweł', 'Żółkiewski', '(58) 520-30-40', '502 111 222', 'zamowienia@swietlik.pl', 'swietlik.pl'),
 ('Gminny Ośrodek Kultury w Częstochowie', 'GOK', 'pl. Biegańskiego 3', '42-200', 'Częstochowa',
  '573-000-12-34', 'Anna', 'Wójcik', '(34) 360-50-60', '', 'gok@czestochowa.pl', ''),
 ('Usługi Remontowo-Budowlane Jerzy Gąsior', 'GĄSIOR', 'ul. Kościuszki 77', '60-892', 'Poznań',
  '779-202-33-11', 'Jerzy', 'Gąsior', '', '698 765 432', 'jerzy.gasior@poczta.onet.pl', '');
INSERT INTO products (kod, nazwa, netto, vat, typ, jm, marza, magazyn, pkwiu) VALUES
 ('ŚR-6', 'Śruba M6 ocynkowana', '0.45', '23', 'towar', 'szt.', '15', '2500', '25.94.11'),
 ('KAB-3', 'Przewód YDY 3×2,5 mm² żółto-zielony', '4.20', '23', 'towar', 'm', '20', '800', '27.32.13'),
 ('GN-230', 'Gniazdo podtynkowe podwójne z uziemieniem', '18.90', '23', 'towar', 'szt.', '25', '120', '27.33.13'),
 ('MONT', 'Montaż instalacji elektrycznej', '120.00', '8', 'usługa', 'godz.', '0', '0', '43.21.10'),
 ('PRZ-G', 'Przegląd okresowy gaśnic', '35.00', '23', 'usługa', 'szt.', '0', '0', '33.12.29'),
 ('SZK', 'Szkolenie BHP dla pracowników', '450.00', 'zw', 'usługa', 'usł.', '0', '0', '85.59.13'),
 ('ŁĄCZ', 'Łącznik świecznikowy biały', '12.35', '23', 'towar', 'szt.', '18', '64', '27.33.13'),
 ('KSIĄŻ', 'Książka obiektu budowlanego', '24.00', '5', 'towar', 'szt.', '10', '30', '58.11.19');
INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, data_sprzedazy, miejsce_wystawienia,
  forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, nabywca_imie, termin) VALUES
 (1, '0001/2025', '1448.28', '2025-01-08', '2025-01-08', 'Kraków', '1', 'Przedsiębiorstwo Handlowe „Żuraw” Sp. z o.o.',
  'ul. Piotrkowska 120', '90-006', 'Łódź', '725-001-22-32', 'Jan Kowalski', '2'),
 (2, '0002/2025', '450.00', '2025-01-15', '2025-01-15', 'Kraków', '0', 'Gminny Ośrodek Kultury w Częstochowie',
  'pl. Biegańskiego 3', '42-200', 'Częstochowa', '573-000-12-34', 'Anna Wójcik', '1'),
 (3, '0003/2025', '0.00', '2025-02-03', '2025-02-01', 'Kraków', '1', 'Hurtownia Elektryczna Świetlik',
  'al. Grunwaldzka 211', '80-266', 'Gdańsk', '584-111-09-87', 'Paweł Żółkiewski', '4'),
 (4, '0004/2025', '259.20', '2025-02-17', '2025-02-17', 'Kraków', '1', 'Spółdzielnia Mleczarska „Łąka”',
  'ul. Mickiewicza 5', '15-213', 'Białystok', '542-020-11-44', 'Małgorzata Dąbrowska', '3'),
 (5, '0005/2025', '86.10', '2025-03-02', '2025-03-02', 'Kraków', '0', 'Usługi Remontowo-Budowlane Jerzy Gąsior',
  'ul. Kościuszki 77', '60-892', 'Poznań', '779-202-33-11', 'Jerzy Gąsior', '2'),
 (6, '0006/2025', '14224.26', '2025-03-11', '2025-03-10', 'Kraków', '1', 'Przedsiębiorstwo Handlowe „Żuraw” Sp. z o.o.',
  'ul. Piotrkowska 120', '90-006', 'Łódź', '725-001-22-32', 'Jan Kowalski', '4');
INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto) VALUES
 ('1', 'Gniazdo podtynkowe podwójne z uziemieniem', '40', 'szt.', '756.00', '23', '27.33.13', '18.90'),
 ('1', 'Montaż instalacji elektrycznej', '4', 'godz.', '480.00', '8', '43.21.10', '120.00'),
 ('2', 'Szkolenie BHP dla pracowników', '1', 'usł.', '450.00', 'zw', '85.59.13', '450.00'),
 ('4', 'Montaż instalacji elektrycznej', '2', 'godz.', '240.00', '8', '43.21.10', '120.00'),
 ('5', 'Przegląd okresowy gaśnic', '2', 'szt.', '70.00', '23', '33.12.29', '35.00');
INSERT INTO StawkiVat (nazwa, stawka) VALUES ('np II', 'np II'), ('oo', 'oo');
INSERT INTO document_sale (document_id, buyer_private) VALUES (5, 1);
EOF
# The long invoice: the eight products over and over, 25 lines.
lines=""
names=("Śruba M6 ocynkowana|szt.|0.45|23|25.94.11" "Przewód YDY 3×2,5 mm² żółto-zielony|m|4.20|23|27.32.13"
       "Gniazdo podtynkowe podwójne z uziemieniem|szt.|18.90|23|27.33.13"
       "Montaż instalacji elektrycznej|godz.|120.00|8|43.21.10" "Przegląd okresowy gaśnic|szt.|35.00|23|33.12.29"
       "Łącznik świecznikowy biały|szt.|12.35|23|27.33.13" "Książka obiektu budowlanego|szt.|24.00|5|58.11.19"
       "Szkolenie BHP dla pracowników|usł.|450.00|zw|85.59.13")
for i in $(seq 0 24); do
    IFS='|' read -r name unit price rate pkwiu <<<"${names[$((i % 8))]}"
    [ "$i" -ge 8 ] && name="$name – partia $((i / 8 + 1))"
    quantity=$(((i * 7) % 13 + 1))
    net=$(awk -v q="$quantity" -v p="$price" 'BEGIN { printf "%.2f", q * p }')
    lines+="${lines:+,}('6', '$name', '$quantity', '$unit', '$net', '$rate', '$pkwiu', '$price')"
done
e2e_sql "INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto) VALUES $lines"

# The window itself, or the screen around it (a menu is a window of its own).
shot() { import -window "$1" "$OUT/$2.png"; }
shot_around() {
    local wid=$1 name=$2 grow_w=${3:-0} grow_h=${4:-0} x y w h
    eval "$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/\1=/p')"
    import -window root -crop "$((WIDTH + grow_w))x$((HEIGHT + grow_h))+$X+$Y" "$OUT/$name.png"
}
# A refusal: its alert, then (the alert answered) the window with the field marked.
shot_refusal() {
    local wid=$1 name=$2 alert
    alert=$(e2e_wait_window "Kolvex")
    e2e_settle 0.5
    shot "$alert" "$name-alert"
    e2e_key Return
    e2e_settle 0.5
    shot "$wid" "$name-refused"
}
row() { echo $((136 + 16 * ($1 - 1))); } # the y of a main-window list row (1 = first)
# An editor left with changes asks first: "Porzuć" (left of the default "Wróć").
discard() {
    e2e_wait_window "Kolvex" >/dev/null
    e2e_settle 0.5
    e2e_key Left Return
    e2e_settle 0.3
}

# The stand-in of KSeF on 127.0.0.1, for the KSeF windows below: the test environment is
# pointed there by the program's variable, which the program reads when it starts.
standin_port="$E2E_DIR/standin-port"
# The firm's KSeF certificate, issued by the stand-in's own authority.
ISSUE_PASSWORD=zrzuty-haslo /usr/bin/python3 "$here/../../tests/ksefapi/standin/issue_certificate.py" \
    --ca-dir "$E2E_DIR/ca" --out "$E2E_DIR/certyfikat" --nip 6761234565 --seal \
    --name 'Zakład Usług Technicznych Wiśniewski i Syn' --days 25 >/dev/null
STANDIN_TOKEN=zrzuty-token-0123456789 /usr/bin/python3 "$here/../../tests/ksefapi/standin/ksef_standin.py" \
    --port-file "$standin_port" --ca-dir "$E2E_DIR/ca" --max-seconds 600 --fast --fault 'reject:^0004/2025$:1' \
    --received 30 --package-limit 20 >/dev/null 2>&1 &
standin=$!
trap 'kill "$standin" 2>/dev/null || true; e2e__cleanup' EXIT
for _ in $(seq 1 300); do [ -s "$standin_port" ] && break; sleep 0.05; done
export KOLVEX_KSEF_TEST_API="http://127.0.0.1:$(cat "$standin_port")/v2"

e2e_start
main=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1

# The main window: each tab with a row selected, each menu open.
e2e_click "$main" 300 "$(row 6)"
shot "$main" main-invoices
e2e_click "$main" 123 31
e2e_click "$main" 300 "$(row 3)"
shot "$main" main-clients
e2e_click "$main" 218 31
e2e_click "$main" 300 "$(row 4)"
shot "$main" main-products
e2e_click "$main" 50 31
# Finding as you type: a client by a name typed without its Polish letters, the invoices of
# one month from the month menu, and a buyer typed with them.
e2e_click "$main" 123 31
e2e_click "$main" 170 91
e2e_type "laka"
e2e_settle 0.5
shot "$main" main-clients-search
e2e_key ctrl+a BackSpace
e2e_click "$main" 50 31
e2e_click "$main" 170 91
e2e_type "Żuraw"
e2e_settle 0.5
shot "$main" main-invoices-search
e2e_key ctrl+a BackSpace
e2e_click "$main" 400 90
shot_around "$main" main-invoices-month-menu 0 0
e2e_key Down Down Return
e2e_settle 0.5
shot "$main" main-invoices-month
e2e_click "$main" 400 90
e2e_key Up Up Return
e2e_settle 0.5
for menu in "25 main-menu" "87 main-reports-menu" "152 main-help-menu"; do
    set -- $menu
    e2e_click "$main" "$1" 6
    shot_around "$main" "$2"
    e2e_key Escape
done

e2e_click "$main" 152 6
e2e_key Down Return
about=$(e2e_wait_window "O programie")
e2e_settle 0.5
shot "$about" about
e2e_key Escape

# A new invoice: the editor, its client and product-code menus, a taken number.
e2e_click "$main" 658 61
editor=$(e2e_wait_window "Faktura 0007 / 2025")
e2e_settle 0.5
shot "$editor" invoice-editor-new
e2e_click "$editor" 348 59
shot_around "$editor" invoice-editor-client-menu 140
e2e_key Down Return
e2e_click "$editor" 32 330
shot_around "$editor" invoice-editor-code-menu 0 200
# Typing finds a product by its code or its name, Polish letters or not.
e2e_type "lacz"
e2e_settle 0.3
shot_around "$editor" invoice-editor-code-search 0 200
e2e_key Return
e2e_click "$editor" 455 90
shot_around "$editor" invoice-editor-term-menu 0 0
e2e_key Escape
# A quantity typed with the decimal comma; after the add the focus is back on "kod".
e2e_click "$editor" 540 330
e2e_key ctrl+a BackSpace
e2e_type "2,5"
e2e_click "$editor" 530 430
e2e_settle 0.5
shot "$editor" invoice-editor-line-added
# A line typed by hand without PKWiU is refused, and says why.
e2e_click "$editor" 300 330
e2e_type "Usługa transportowa"
e2e_click "$editor" 540 330
e2e_type "1"
e2e_click "$editor" 150 358
e2e_type "150,00"
e2e_click "$editor" 290 358
e2e_type "23"
e2e_click "$editor" 550 358
e2e_type "usł."
e2e_click "$editor" 530 430
shot_refusal "$editor" invoice-editor-line
e2e_type "49.41.19"
e2e_click "$editor" 530 430
# A sale date that does not exist refuses the save; typed the Polish way it is taken.
e2e_click "$editor" 540 60
e2e_key ctrl+a BackSpace
e2e_type "30.02.2025"
e2e_key Return
e2e_click "$editor" 200 475
shot_refusal "$editor" invoice-editor-date
e2e_key ctrl+a BackSpace
e2e_type "28.02.2025"
e2e_key Return
e2e_click "$editor" 100 30
e2e_key ctrl+a BackSpace
e2e_type "0005"
e2e_key Return
e2e_click "$editor" 200 475
alert=$(e2e_wait_window "Kolvex")
e2e_settle 0.5
shot "$alert" invoice-editor-number-alert
e2e_key Return
e2e_settle 0.5
shot "$editor" invoice-editor-number-taken
e2e_click "$editor" 80 475
question=$(e2e_wait_window "Kolvex")
e2e_settle 0.5
shot "$question" invoice-editor-discard
e2e_key Left Return
e2e_settle 0.3

# A new invoice priced gross: "Ceny brutto" before the first line; the line of annex 15
# goods ticked.
e2e_click "$main" 658 61
editor=$(e2e_wait_window "Faktura 0007 / 2025")
e2e_settle 0.5
e2e_click "$editor" 348 59
e2e_key Down Return
e2e_click "$editor" 450 390
e2e_click "$editor" 300 330
e2e_type "Drukarka laserowa"
e2e_click "$editor" 540 330
e2e_type "10"
e2e_click "$editor" 150 358
e2e_type "9,99"
e2e_click "$editor" 290 358
e2e_type "23"
e2e_click "$editor" 400 358
e2e_type "26.20.16"
e2e_click "$editor" 550 358
e2e_type "szt."
e2e_click "$editor" 25 390
e2e_settle 0.5
shot "$editor" invoice-editor-gross-entry
e2e_click "$editor" 530 430
e2e_settle 0.5
shot "$editor" invoice-editor-gross
e2e_click "$editor" 80 475
discard

# The stored invoice of 25 lines, and one of its lines opened for a change.
e2e_click "$main" 300 "$(row 6)" 1 2
editor=$(e2e_wait_window "Faktura 0006 / 2025")
e2e_settle 0.5
shot "$editor" invoice-editor-stored
e2e_click "$editor" 200 194 1 2
shot "$editor" invoice-editor-line-change
e2e_click "$editor" 80 475
discard

# The client and product editors, with the product editor's three menus.
e2e_click "$main" 123 31
e2e_click "$main" 300 "$(row 2)" 1 2
client=$(e2e_wait_window "Dane kontrahenta")
e2e_settle 0.5
shot "$client" client-editor
# A required field left empty: the save says which.
e2e_click "$client" 440 70
e2e_key ctrl+a BackSpace
e2e_click "$client" 320 355
shot_refusal "$client" client-editor
e2e_click "$client" 170 355
discard
# A new client abroad: its country from the menu (FA(3)'s countries, Polska first); then a
# private person, who needs no NIP.
e2e_click "$main" 640 61
client=$(e2e_wait_window "Dane kontrahenta")
e2e_settle 0.5
e2e_click "$client" 400 40
e2e_type "Bäckerei Müller GmbH"
e2e_click "$client" 210 70
e2e_type "MÜLLER"
e2e_click "$client" 430 70
e2e_type "DE 123456789"
e2e_click "$client" 115 100
e2e_settle 0.5
shot_around "$client" client-editor-country-menu 0 160
xdotool key --repeat 154 --delay 5 Down
e2e_key Return
e2e_settle 0.5
shot "$client" client-editor-foreign
e2e_click "$client" 170 355
discard
e2e_click "$main" 640 61
client=$(e2e_wait_window "Dane kontrahenta")
e2e_settle 0.5
e2e_click "$client" 400 40
e2e_type "Katarzyna Nowicka"
e2e_click "$client" 210 70
e2e_type "NOWICKA"
e2e_click "$client" 320 100
e2e_settle 0.5
shot "$client" client-editor-private
e2e_click "$client" 170 355
discard
e2e_click "$main" 218 31
e2e_click "$main" 300 "$(row 4)" 1 2
product=$(e2e_wait_window "Dane produktu / usługi")
e2e_settle 0.5
shot "$product" product-editor
# Prices typed with the decimal comma.
e2e_click "$product" 150 130
e2e_key ctrl+a BackSpace
e2e_type "12,5"
e2e_key Return
e2e_settle 0.5
shot "$product" product-editor-comma
for menu in "155 59 product-editor-type-menu" "433 59 product-editor-unit-menu" \
            "285 129 product-editor-vat-menu"; do
    set -- $menu
    e2e_click "$product" "$1" "$2"
    shot_around "$product" "$3" 40 80
    e2e_key Escape
done
e2e_click "$product" 28 190
e2e_settle 0.5
shot "$product" product-editor-mpp
e2e_click "$product" 170 240
discard

# The company data.
e2e_click "$main" 25 6
e2e_key Down Return
company=$(e2e_wait_window "Ustawienia")
e2e_settle 0.5
shot "$company" company-data
# The firm's NIP above is mistyped: the save says so, and nothing is stored.
e2e_click "$company" 320 360
shot_refusal "$company" company-data
e2e_click "$company" 170 360

# Printing: the choice, the preview at its top and bottom, the page set-up.
e2e_click "$main" 50 31
e2e_click "$main" 300 "$(row 6)"
e2e_click "$main" 88 61
choice=$(e2e_wait_window "Drukuj...")
e2e_click "$choice" 40 70
shot "$choice" print-choice
e2e_click "$choice" 100 124
shot_around "$choice" print-choice-layout-menu 0 40
e2e_key Escape
e2e_click "$choice" 240 150
e2e_settle 1
other_window() { xdotool search --onlyvisible --name "^Drukuj...\$" | while read -r w; do
    [ "$w" != "$1" ] && echo "$w"; done | head -n 1; }
preview=$(other_window "$choice")
shot "$preview" preview
# One page down: the end of the first page, the gap, the second page's header.
e2e_click "$preview" 300 300
e2e_key Next
e2e_settle 0.5
shot "$preview" preview-page-break
e2e_key Escape
# Printed to a PDF (typed in the page set-up): its pages as pictures.
# print_at WINDOW X Y PDF [SHOT]: the button at X, Y of WINDOW, then PDF typed in the page
# set-up (pictured as SHOT).
print_at() {
    e2e_click "$1" "$2" "$3"
    local setup
    setup=$(e2e_wait_window "Faktura setting...")
    e2e_settle 0.5
    [ -n "${5:-}" ] && shot "$setup" "$5"
    e2e_key Tab
    e2e_key ctrl+a BackSpace
    e2e_type "$4"
    e2e_key Return
    for _ in $(seq 1 100); do [ -s "$4" ] && break; sleep 0.1; done
    e2e_settle 1
}
print_to() { print_at "$1" 140 150 "$2" "${3:-}"; }
pdf_pictures() { pdftoppm -r 80 -png "$1" "$OUT/$2"; }
# The print choice of the invoice selected, its original previewed (pictured as $1); the
# choice stays open as $choice.
preview_selected() {
    e2e_click "$main" 88 61
    choice=$(e2e_wait_window "Drukuj...")
    e2e_click "$choice" 40 70
    e2e_click "$choice" 240 150
    e2e_settle 1
    preview=$(other_window "$choice")
    shot "$preview" "$1"
    e2e_key Escape
}
print_to "$choice" "$E2E_DIR/full.pdf" page-setup
pdf_pictures "$E2E_DIR/full.pdf" invoice-full
# "Klasyczny" for the 25 lines: the window says it does not fit and prints it full.
e2e_click "$main" 88 61
choice=$(e2e_wait_window "Drukuj...")
e2e_click "$choice" 40 70
e2e_click "$choice" 100 124
e2e_key Down Return
e2e_click "$choice" 140 150
alert=$(e2e_wait_window "Kolvex")
e2e_settle 0.5
shot "$alert" print-classic-too-long
e2e_key Return
setup=$(e2e_wait_window "Faktura setting...")
e2e_key Escape
e2e_settle 0.5
# The classic page of a short invoice, previewed and printed.
e2e_click "$main" 300 "$(row 1)"
e2e_click "$main" 88 61
choice=$(e2e_wait_window "Drukuj...")
e2e_click "$choice" 40 70
e2e_click "$choice" 100 124
e2e_key Down Return
e2e_click "$choice" 240 150
e2e_settle 1
preview=$(other_window "$choice")
shot "$preview" preview-classic
e2e_key Escape
print_to "$choice" "$E2E_DIR/classic.pdf"
pdf_pictures "$E2E_DIR/classic.pdf" invoice-classic

# The invoice list's menu over two invoices, the payment window, the list after.
e2e_click "$main" 50 31
e2e_click "$main" 300 "$(row 1)"
xdotool keydown shift
e2e_click "$main" 300 "$(row 3)"
xdotool keyup shift
e2e_click "$main" 300 "$(row 3)" 3
e2e_settle 0.5
shot_around "$main" invoice-list-menu
e2e_key Down Return
payment=$(e2e_wait_window "Zapłata")
e2e_settle 0.5
shot "$payment" payment
e2e_key ctrl+a BackSpace
e2e_type "20.02.2025"
e2e_key Return
e2e_settle 0.5
e2e_click "$main" 300 "$(row 5)"
shot "$main" main-invoices-paid

# The four "Zestawienia", each over the firm's first quarter of 2025 (the unpaid ones as
# the window proposes: since the first invoice).
report() {
    local downs=$1 title=$2 name=$3 from=$4 to=$5 wid
    e2e_click "$main" 87 6
    e2e_key $downs Return
    wid=$(e2e_wait_window "$title")
    e2e_settle 1
    if [ -n "$from" ]; then
        e2e_click "$wid" 100 36
        e2e_key ctrl+a BackSpace
        e2e_type "$from"
        e2e_click "$wid" 240 36
        e2e_key ctrl+a BackSpace
        e2e_type "$to"
        e2e_key Return
        e2e_settle 1
    fi
    shot "$wid" "$name"
    e2e_key Escape
    e2e_settle 0.3
}
report "Down" "Lista faktur" report-invoice-list "01.01.2025" "31.03.2025"
report "Down Down" "Lista niezapłaconych faktur" report-unpaid "" ""
report "Down Down Down" "Podsumowanie - bieżący miesiąc" report-month "01.03.2025" "31.03.2025"
report "Down Down Down Down" "Podsumowanie - ostatnie 30 dni" report-30-days "18.02.2025" "19.03.2025"

# KSeF, against the stand-in (the test environment): the settings, a sending accepted and
# one refused, the list; then an invoice final in production (as KSeF accepted it there
# before): its read-only editor, its page with the code.
# A seller and two buyers with NIPs (and an account number) that KSeF takes.
e2e_sql "UPDATE config SET nip='676-123-45-65', nr_konta='61 1090 1014 0000 0712 1981 2874' WHERE id=1;
  UPDATE documents SET nabywca_nip='526-587-76-35' WHERE id IN (1, 4);"
e2e_click "$main" 50 31
e2e_click "$main" 25 6
e2e_key Down Down Down Down Down Return
settings=$(e2e_wait_window "Ustawienia KSeF")
e2e_settle 0.5
e2e_click "$settings" 150 114
e2e_key Down Return
e2e_click "$settings" 400 160
e2e_type "art. 113 ust. 1 ustawy o VAT"
e2e_click "$settings" 330 418
e2e_type "zrzuty-token-0123456789"
e2e_click "$settings" 80 480
e2e_settle 3
shot "$settings" ksef-settings
e2e_click "$settings" 420 522
# Sends invoice row $1 and waits until its register record says $2 (by default: accepted
# or refused).
send_row() {
    local ended=${2:-"status IN ('accepted', 'rejected')"}
    e2e_click "$main" 300 "$(row "$1")"
    e2e_click "$main" 218 61
    sending=$(e2e_wait_window "Wysyłanie do KSeF")
    for _ in $(seq 1 300); do
        [ -n "$(e2e_sql "SELECT 1 FROM ksef_invoices WHERE document_id=$1 AND $ended")" ] && break
        sleep 0.1
    done
    e2e_settle 1
}
send_row 1
shot "$sending" ksef-sending
e2e_click "$sending" 500 316
send_row 4
e2e_click "$sending" 200 101
shot "$sending" ksef-sending-refused
e2e_click "$sending" 500 316
e2e_click "$main" 300 "$(row 1)"
shot "$main" ksef-list
e2e_sql "INSERT INTO ksef_invoices (document_id, environment, status, invoice_number, seller_nip, issue_date,
  ksef_number, accepted_at, xml, xml_sha256) SELECT document_id, 'prod', 'accepted', invoice_number, seller_nip,
  issue_date, ksef_number, accepted_at, xml, xml_sha256 FROM ksef_invoices WHERE document_id=1 AND environment='test'"
e2e_click "$main" 300 "$(row 1)" 1 2
editor=$(e2e_wait_window "Faktura 0001 / 2025")
e2e_settle 0.5
shot "$editor" ksef-editor-final
e2e_click "$editor" 80 475
preview_selected ksef-preview
print_to "$choice" "$E2E_DIR/ksef.pdf"
pdf_pictures "$E2E_DIR/ksef.pdf" invoice-ksef
# The invoices the firm received: the first fetch's day, the fetching, the list, one invoice.
e2e_click "$main" 303 31
e2e_click "$main" 650 61
first=$(e2e_wait_window "Pierwsze pobranie z KSeF")
e2e_settle 0.5
shot "$first" purchases-first-day
e2e_click "$first" 400 148
fetching=$(e2e_wait_window "Pobieranie z KSeF")
for _ in $(seq 1 200); do
    [ "$(e2e_sql 'SELECT count(*) FROM ksef_received')" = 30 ] && break
    sleep 0.1
done
e2e_settle 1
shot "$fetching" purchases-fetching
e2e_key Escape
e2e_settle 0.5
shot "$main" purchases-list
e2e_click "$main" 200 135 1 2
e2e_settle 1
invoice=$(xdotool search --onlyvisible --name "^Faktura zakupu " | head -n 1)
shot "$invoice" purchases-invoice
# Printed to a PDF: the page as the received invoice prints.
print_at "$invoice" 365 570 "$E2E_DIR/purchase.pdf"
shot "$invoice" purchases-invoice-printed
pdf_pictures "$E2E_DIR/purchase.pdf" purchases-invoice-page
e2e_click "$invoice" 575 570
e2e_click "$main" 50 31
e2e_settle 0.5
# The firm's certificate: loaded, shown with its end coming, a request, the list in KSeF.
e2e_click "$main" 25 6
e2e_key Down Down Down Down Down Return
settings=$(e2e_wait_window "Ustawienia KSeF")
e2e_settle 0.5
e2e_click "$settings" 65 360
loading=$(e2e_wait_window "Wczytaj certyfikat KSeF")
e2e_settle 0.5
e2e_click "$loading" 250 58
e2e_type "$E2E_DIR/certyfikat.crt"
e2e_click "$loading" 250 84
e2e_type "$E2E_DIR/certyfikat.key"
e2e_click "$loading" 250 152
e2e_type "zrzuty-haslo"
shot "$loading" ksef-certificate-load
e2e_click "$loading" 425 236
e2e_settle 1
shot "$settings" ksef-settings-certificate
e2e_click "$settings" 232 360
request=$(e2e_wait_window "Wniosek o certyfikat KSeF")
e2e_settle 0.5
shot "$request" ksef-certificate-request
e2e_key Escape
e2e_click "$settings" 378 360
list=$(e2e_wait_window "Certyfikaty firmy w KSeF")
e2e_settle 2
shot "$list" ksef-certificate-list
e2e_key Escape
e2e_click "$settings" 420 522
e2e_settle 0.5
shot "$main" ksef-main-certificate-ending
kill "$standin" 2>/dev/null || true

# A correction of the invoice KSeF accepted: new, a line changed, the buyer's NIP refused,
# saved; the invoice then read-only naming it; another one to zero.
e2e_click "$main" 300 "$(row 1)"
e2e_click "$main" 325 61
correction=$(e2e_wait_window "Faktura korygująca 0001 / KOR/$(date +%Y)")
e2e_settle 0.5
shot "$correction" correction-new
e2e_click "$correction" 250 82
e2e_type "Zwrot 10 szt. gniazd – reklamacja"
e2e_click "$correction" 200 318 1 2
e2e_click "$correction" 540 424
e2e_key ctrl+a BackSpace
e2e_type "30"
e2e_click "$correction" 665 424
e2e_settle 0.5
shot "$correction" correction-changed
e2e_click "$correction" 620 156
e2e_key ctrl+a BackSpace
e2e_type "584-111-09-87"
e2e_click "$correction" 555 616
shot_refusal "$correction" correction-nip
e2e_key ctrl+a BackSpace
e2e_type "526-587-76-35"
e2e_click "$correction" 555 616
e2e_settle 1
e2e_click "$main" 300 "$(row 7)"
shot "$main" correction-list
# The correction on paper: previewed, then printed in both layouts.
preview_selected correction-preview
print_to "$choice" "$E2E_DIR/correction.pdf"
pdf_pictures "$E2E_DIR/correction.pdf" correction-full
e2e_click "$main" 88 61
choice=$(e2e_wait_window "Drukuj...")
e2e_click "$choice" 40 70
e2e_click "$choice" 100 124
e2e_key Down Return
print_to "$choice" "$E2E_DIR/correction-classic.pdf"
pdf_pictures "$E2E_DIR/correction-classic.pdf" correction-classic
e2e_click "$main" 300 "$(row 1)" 1 2
editor=$(e2e_wait_window "Faktura 0001 / 2025")
e2e_settle 0.5
shot "$editor" correction-invoice-editor
e2e_click "$editor" 80 475
e2e_click "$main" 300 "$(row 1)"
e2e_click "$main" 325 61
correction=$(e2e_wait_window "Faktura korygująca 0002 / KOR/$(date +%Y)")
e2e_settle 0.5
e2e_click "$correction" 665 340
e2e_settle 0.5
shot "$correction" correction-to-zero
e2e_click "$correction" 440 616

# KSeF out of reach (the stand-in is gone): sending the refused invoice again fails, said
# in Polish, and the list keeps it.
send_row 4 "status='unsent' AND error_text IS NOT NULL"
shot "$sending" ksef-sending-failed
e2e_click "$sending" 500 316
e2e_click "$main" 300 "$(row 4)"
shot "$main" ksef-list-failed
# The sales register of this month: the correction with its signed differences.
report "Down Down Down" "Podsumowanie - bieżący miesiąc" report-month-correction "" ""

# The two dictionaries, each with a row selected (they open at one place: one moves away).
e2e_click "$main" 25 6
e2e_key Down Down Return
e2e_settle 1
rates=$(e2e_wait_window "Ustawienia")
e2e_click "$rates" 100 55
shot "$rates" vat-rates
xdotool windowmove "$rates" 900 50
e2e_click "$main" 25 6
e2e_key Down Down Down Return
e2e_settle 1
units=$(xdotool search --onlyvisible --name "^Ustawienia\$" | while read -r w; do
    [ "$w" != "$rates" ] && echo "$w"; done | head -n 1)
e2e_click "$units" 100 71
shot "$units" units
# Adding a unit without its name says which field is missing.
e2e_click "$units" 150 170
e2e_key ctrl+a BackSpace
e2e_click "$units" 60 240
shot_refusal "$units" units

# The very first invoice of an empty register: this year's series. A data file of its own
# (the one above holds an invoice final in KSeF, which nothing deletes).
grep -q "DB ERROR" "$E2E_LOG" && e2e_fail "a statement failed"
kill "$E2E_PID"
e2e_wait_gone "$E2E_PID" 10
e2e_make_copy "$E2E_DIR/first"
e2e_start "$E2E_DIR/first"
main=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1
e2e_click "$main" 658 61
editor=$(e2e_wait_window "Faktura 0001 / $(date +%Y)")
e2e_settle 0.5
shot "$editor" invoice-editor-first
grep -q "DB ERROR" "$E2E_LOG" && e2e_fail "a statement failed"
echo "screenshots in $OUT"
