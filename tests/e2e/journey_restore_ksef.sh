#!/usr/bin/env bash
# A restore beside KSeF, as a shop-keeper meets it: the day's copy is from the morning;
# since then an invoice was accepted in production (its row as KSeF gave it) and another
# is being sent to the stand-in of KSeF (the test environment) while KSeF keeps its
# answer back, its window closed. The restore is refused while the sending runs; once it
# ended, the copy is restored, and the register (both environments) and the production
# invoice with its lines are still there, under its id, locked; no new invoice can take
# an id the register knows.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/journeys.bash"

e2e_init journey_restore_ksef
e2e_make_data
python=/usr/bin/python3
token='restore-token-0123456789abcdef'
backup="$E2E_DIR/data/backup"
today=$(date +%Y-%m-%d)
STANDIN_TOKEN=$token "$python" "$KOLVEX_SOURCE/tests/ksefapi/standin/ksef_standin.py" \
    --port-file "$E2E_DIR/port" --journal "$E2E_DIR/journal" --max-seconds 170 --fast \
    --fault 'hang-after:POST .*/invoices$:1' >>"$E2E_DIR/standin.log" 2>&1 &
standin=$!
trap 'kill "$standin" 2>/dev/null || true; e2e__cleanup' EXIT
for _ in $(seq 1 300); do [ -s "$E2E_DIR/port" ] && break; sleep 0.05; done
[ -s "$E2E_DIR/port" ] || e2e_fail "the stand-in did not start"
export KOLVEX_KSEF_TEST_API="http://127.0.0.1:$(cat "$E2E_DIR/port")/v2"
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$E2E_DIR

e2e_sql "UPDATE config SET firma='Hurtownia Łąka', ulica_nr='ul. Polna 3', kod='60-001', miasto='Poznań',
  nip='779-000-00-08', bank='PKO', nr_konta='11 2222 3333 4444 5555 6666 7777', m_wystawienia='Poznań' WHERE id=1;"
invoice() {
    e2e_sql "INSERT INTO documents VALUES ($1, '000$1/2026', '123.00', '2026-05-04', '2026-05-04', 'Poznań',
      '1', 'Piekarnia Kłos', 'ul. Krótka 1', '61-001', 'Poznań', '5265877635', 'Jan Kłos', '2');
      INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto)
      VALUES ($1, 'Mąka żytnia', '40', 'kg', '100.00', '23', '', '2.50'), ($1, 'Sól', '1', 'kg', '0.00', '23', '', '0.00');"
}
invoice 1
e2e_start
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1
expect_eq "$(sqlite3 "$backup/data-$today.db" "SELECT count(*) FROM documents")" 1 "the day's copy"

# Since the copy: invoice 2, accepted in production (as an earlier sending left it).
invoice 2
prod_number="7790000008-20260504-0100001AF629-9B"
e2e_sql "INSERT INTO ksef_invoices (document_id, environment, status, invoice_number, seller_nip, issue_date,
  ksef_number, accepted_at, xml, xml_sha256, upo) VALUES (2, 'prod', 'accepted', '0002/2026', '7790000008',
  '2026-05-04', '$prod_number', '2026-05-04T10:00:00.000+00:00', '<Faktura>2</Faktura>', 'c2hh', '<Potwierdzenie/>')"
final_before=$(e2e_sql "SELECT group_concat(z.id || ':' || z.nazwa, ' ') FROM documents_zamowienie z WHERE id_document=2")

# The token, then invoice 1 sent: KSeF keeps its answer back; the sending window closed.
e2e_click "$JOURNEY_MAIN" 25 6
e2e_key Down Down Down Down Down Return
journey_keep_token "$token"
e2e_click "$JOURNEY_MAIN" 300 132             # the first row
e2e_click "$JOURNEY_MAIN" 218 61              # "Wyślij do KSeF"
sending=$(e2e_wait_window "Wysyłanie do KSeF")
for _ in $(seq 1 200); do grep -q '"event": "hang"' "$E2E_DIR/journal" 2>/dev/null && break; sleep 0.1; done
grep -q '"event": "hang"' "$E2E_DIR/journal" || e2e_fail "the send did not start"
e2e_click "$sending" 500 316                  # "Zamknij": the sending goes on
wait_closed "Wysyłanie do KSeF"

# The restore while the sending runs: refused, nothing changed, no copy made.
e2e_click "$JOURNEY_MAIN" 24 8                # "Menu"
e2e_key Up Up Up Up Return                    # "Kopie zapasowe..."
window=$(e2e_wait_window "Kopie zapasowe")
e2e_settle 0.5
e2e_click "$window" 200 76                    # the day's copy
e2e_click "$window" 495 285                   # "Przywróć"
alert=$(e2e_wait_window "Kolvex")
e2e_settle 0.5
e2e_screenshot "$alert" refused-while-sending
e2e_key Return
wait_closed "Kolvex"
expect_eq "$(ls "$backup" | grep -c -e '-przed\.db$' || true)" 0 "a copy made before a refused restore"
expect_eq "$(e2e_sql "SELECT count(*) FROM documents")" 2 "the invoices after the refusal"

# Once KSeF answered and the sending ended, the restore goes ahead.
for _ in $(seq 1 300); do
    [ "$(e2e_sql "SELECT status FROM ksef_invoices WHERE document_id=1 AND environment='test'")" = accepted ] && break
    sleep 0.1
done
expect_eq "$(e2e_sql "SELECT status FROM ksef_invoices WHERE document_id=1 AND environment='test'")" accepted \
    "invoice 1 after KSeF's late answer"
sleep 1                                       # the run closes its session and its login
register_before=$(e2e_sql "SELECT group_concat(document_id || environment || status || ksef_number || xml, ' ')
  FROM (SELECT * FROM ksef_invoices ORDER BY document_id, environment)")
e2e_click "$window" 200 76
e2e_click "$window" 495 285
question=$(e2e_wait_window "Kolvex")
e2e_settle 0.5
e2e_screenshot "$question" question
e2e_key shift+Tab space                       # "Przywróć" (the default is "Anuluj")
e2e_settle 1
e2e_wait_window "Kolvex" >/dev/null           # what was restored
e2e_key Return
wait_closed "Kolvex"
e2e_click "$window" 395 285                   # "Zamknij"
wait_closed "Kopie zapasowe"
e2e_screenshot "$JOURNEY_MAIN" restored

expect_eq "$(e2e_sql "SELECT group_concat(numer, ' ') FROM (SELECT numer FROM documents ORDER BY id)")" \
    "0001/2026 0002/2026" "the invoices: the copy's and the final one"
expect_eq "$(e2e_sql "SELECT group_concat(z.id || ':' || z.nazwa, ' ') FROM documents_zamowienie z WHERE id_document=2")" \
    "$final_before" "the final invoice's lines"
expect_eq "$(e2e_sql "SELECT group_concat(document_id || environment || status || ksef_number || xml, ' ')
  FROM (SELECT * FROM ksef_invoices ORDER BY document_id, environment)")" "$register_before" "the register"
expect_eq "$(e2e_sql "SELECT seq >= 2 FROM sqlite_sequence WHERE name='documents'")" 1 "the ids given stay given"
if sqlite3 "$E2E_DB" "REPLACE INTO documents (id, numer) VALUES (2, '0002/2026')" 2>/dev/null; then
    e2e_fail "the final invoice could be replaced after the restore"
fi
expect_eq "$(e2e_sql "PRAGMA integrity_check")" ok "the restored file"
expect_eq "$(grep -c '"event": "invoice"' "$E2E_DIR/journal")" 1 "invoices KSeF received"

e2e_click "$JOURNEY_MAIN" 24 8
e2e_key Up Return                             # "Koniec      SHIFT+W"
e2e_wait_gone "$E2E_PID" 10
grep -q "$token" "$E2E_LOG" "$E2E_DB"* && e2e_fail "the token was left behind"
echo "ok: a restore refused while sending, then made, keeping the register and the final invoice"
