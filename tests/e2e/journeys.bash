# Steps the user journeys share (tests/e2e/journey_*.sh), on top of lib.sh. Every step
# acts through X events only: clicks at the windows' own coordinates and key presses.
#
#   journey_seed              company data, a client, a product and invoice 0007/2024
#   journey_new_invoice NUM   the typical road in the invoice editor: buyer, product,
#                             quantity 4, "Dodaj pozycję", "Zapisz dokument"; NUM is the
#                             number the editor proposes (its title "Faktura NUM")
#   journey_print_pdf ROW PDF selects row ROW (1-based) of the invoice list, "Drukuj
#                             dokument", "Drukuj fakturę (Oryginał)", "Drukuj", and in the
#                             page set-up dialog the PDF file PDF; waits for the file
#   journey_pdf_setup PDF     in the page set-up dialog that opens, the PDF file PDF;
#                             waits for the file
#   journey_company FIELDS... "Menu" > "Dane firmy...": each "X Y TEXT" typed over the
#                             field at X, Y of the window; "Zapisz"
#   journey_pdf_text PDF      the PDF's text (pdftotext -layout)
#   expect_eq GOT WANT WHAT   fails the test unless GOT is WANT
#   expect_has TEXT PART WHAT fails the test unless TEXT contains PART
#   wait_closed TITLE         waits until no window has that title
#   start_standin ARGS...     the KSeF stand-in on 127.0.0.1 (its token $token, its journal
#                             $E2E_DIR/journal), the test environment pointed at it through
#                             KOLVEX_KSEF_TEST_API (read by a program started after); a
#                             stand-in started before is stopped first, and the new one takes
#                             its port, so a program already running keeps its address
#   stop_standin              stops it (also at the test's end)
#   journey_keep_token TOKEN  types TOKEN in "Ustawienia KSeF..." ("Zmień", then "Zapisz"),
#                             as a run without a keyring keeps it: in memory; the token
#                             login chosen first where the file logs in with a certificate

journey_seed() {
    e2e_sql "UPDATE config SET firma='Zakład Stolarski „Dąb”', ulica_nr='ul. Leśna 3',
  kod='26-600', miasto='Radom', nip='796-000-11-20', imie='Anna', nazwisko='Wójcik',
  bank='Bank Spółdzielczy', nr_konta='94 3456 7890 1234 5678 9012 3456',
  m_wystawienia='Radom', tel='48 360 00 00' WHERE id=1;
INSERT INTO clients (firma, symbol, ulica_nr, kod, miasto, nip, imie, nazwisko)
  VALUES ('Przedsiębiorstwo „Żuraw” Sp. z o.o.', 'ŻUR', 'ul. Piotrkowska 120', '90-006',
          'Łódź', '725-001-22-32', 'Jan', 'Kowalski');
INSERT INTO products (kod, nazwa, netto, vat, pkwiu, jm)
  VALUES ('ŚR-6', 'Śruba M6 ocynkowana', '2.50', '23', '25.93', 'szt.');
INSERT INTO documents (id, numer, suma_brutto, data_wystawienia, data_sprzedazy,
  miejsce_wystawienia, forma_platnosci, nabywca_nazwa, nabywca_adres, nabywca_kod,
  nabywca_miasto, nabywca_nip, nabywca_imie, termin)
  VALUES (1, '0007/2024', '10.00', '2024-01-02', '2024-01-02', 'Radom', '1',
          'Dawny klient', 'ul. Stara 1', '00-001', 'Warszawa', '111-111-11-11', 'Ewa Nowak', '1');
INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto)
  VALUES ('1', 'Klej stolarski', '1', 'szt.', '8.13', '23', '20.52', '8.13');"
}

expect_eq() {
    [ "$1" = "$2" ] || e2e_fail "$3: got '$1', want '$2'"
}

expect_has() {
    case "$1" in
    *"$2"*) ;;
    *) e2e_fail "$3: '$2' not found in: $1" ;;
    esac
}

wait_closed() {
    local i
    for i in $(seq 1 100); do
        [ "$(e2e_count_windows "$1")" = 0 ] && return 0
        sleep 0.1
    done
    e2e_fail "window '$1' still open"
}

# Waits up to 20 s for a file to exist and stop growing.
wait_file() {
    local i size=-1
    for i in $(seq 1 200); do
        if [ -s "$1" ] && [ "$(stat -c %s "$1")" = "$size" ]; then
            return 0
        fi
        [ -f "$1" ] && size=$(stat -c %s "$1")
        sleep 0.1
    done
    e2e_fail "no file $1"
}

journey_new_invoice() {
    local editor
    e2e_click "$JOURNEY_MAIN" 658 61      # "Nowy dokument"
    editor=$(e2e_wait_window "Faktura $1")
    e2e_settle 0.5
    e2e_click "$editor" 348 59            # the client menu right of "Nabywca"
    e2e_key Down Return
    e2e_click "$editor" 32 330            # "kod" in the product box
    e2e_key Down Return
    e2e_click "$editor" 545 330           # "Ilość"
    e2e_key ctrl+a BackSpace
    e2e_type "4"
    e2e_click "$editor" 530 430           # "Dodaj pozycję"
    e2e_screenshot "$editor" invoice-editor
    e2e_click "$editor" 200 475           # "Zapisz dokument"
    wait_closed "Faktura $1"
}

journey_print_pdf() {
    local row=$1 pdf=$2 choice
    e2e_click "$JOURNEY_MAIN" 300 132     # the first row of the invoice list
    local i
    for i in $(seq 2 "$row"); do
        e2e_key Down
    done
    e2e_click "$JOURNEY_MAIN" 90 61       # "Drukuj dokument"
    choice=$(e2e_wait_window "Drukuj...")
    e2e_settle 0.5
    e2e_click "$choice" 40 70             # "Drukuj fakturę (Oryginał)"
    e2e_screenshot "$choice" print-choice
    e2e_click "$choice" 150 150           # "Drukuj"
    journey_pdf_setup "$pdf"
}

journey_pdf_setup() {
    local dialog
    dialog=$(e2e_wait_window "Faktura setting...")
    e2e_settle 0.5
    e2e_key Tab                           # from the printer list to the PDF file
    e2e_key ctrl+a BackSpace
    e2e_type "$1"
    e2e_screenshot "$dialog" page-setup
    e2e_key Return
    wait_file "$1"
}

journey_company() {
    local company field
    e2e_click "$JOURNEY_MAIN" 24 8        # "Menu"
    e2e_key Down Return                   # "Dane firmy..."
    company=$(e2e_wait_window "Ustawienia")
    e2e_settle 0.5
    for field in "$@"; do
        set -- $field
        e2e_click "$company" "$1" "$2"
        e2e_key ctrl+a BackSpace
        shift 2
        e2e_type "$*"
    done
    e2e_screenshot "$company" company-changed
    e2e_click "$company" 320 360          # "Zapisz"
    wait_closed "Ustawienia"
}

journey_pdf_text() {
    pdftotext -layout "$1" -
}

# The first page of a PDF as a picture among the artefacts.
journey_keep_pdf() {
    pdftoppm -png -r 60 -singlefile "$1" "$E2E_ARTEFACTS/$E2E_NAME-$2" || true
}

standin=""
stop_standin() {
    [ -n "$standin" ] || return 0
    kill "$standin" 2>/dev/null || true
    wait "$standin" 2>/dev/null || true
    standin=""
}

start_standin() {
    stop_standin
    local port=0
    [ -s "$E2E_DIR/port" ] && port=$(cat "$E2E_DIR/port")
    rm -f "$E2E_DIR/port"
    STANDIN_TOKEN=$token /usr/bin/python3 "$KOLVEX_SOURCE/tests/ksefapi/standin/ksef_standin.py" \
        --port-file "$E2E_DIR/port" --port "$port" --journal "$E2E_DIR/journal" --max-seconds 170 --fast "$@" \
        >>"$E2E_DIR/standin.log" 2>&1 &
    standin=$!
    for _ in $(seq 1 300); do [ -s "$E2E_DIR/port" ] && break; sleep 0.05; done
    [ -s "$E2E_DIR/port" ] || e2e_fail "the stand-in did not start"
    export KOLVEX_KSEF_TEST_API="http://127.0.0.1:$(cat "$E2E_DIR/port")/v2"
}

journey_keep_token() {
    local settings
    e2e_click "$JOURNEY_MAIN" 25 6
    e2e_key Down Down Down Down Down Return
    settings=$(e2e_wait_window "Ustawienia KSeF")
    e2e_settle 0.5
    # A new file logs in with a certificate: "Logowanie: tokenem KSeF" is chosen first.
    if [ "$(e2e_sql "SELECT login FROM ksef_settings")" = cert ]; then
        e2e_click "$settings" 150 114     # "Logowanie"
        e2e_key Down Return               # "tokenem KSeF"
    fi
    e2e_click "$settings" 330 418         # "Zmień"
    e2e_type "$1"
    e2e_click "$settings" 420 522         # "Zapisz"
    wait_closed "Ustawienia KSeF"
}
