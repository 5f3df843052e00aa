#!/usr/bin/env bash
# A user deletes a client: "Kontrahenci" tab, click the row, "Usuń kontrahenta". The
# program asks first: Enter (a slip of the finger) keeps the client, "Usuń" deletes it.
. "$(dirname "$0")/lib.sh"

e2e_init delete-client
e2e_make_data
e2e_sql "INSERT INTO clients (id, firma, symbol, miasto, nip) VALUES
    (1, 'Zakład Łąka', 'ZŁ', 'Kraków', '123-45-67-890'),
    (2, 'Alfa Sp. z o.o.', 'ALFA', 'Gdańsk', '555-555-55-55');"
e2e_start
wid=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1

e2e_click "$wid" 134 31          # the "Kontrahenci" tab
e2e_click "$wid" 300 133         # the first row: Zakład Łąka
e2e_screenshot "$wid" selected

# The question waits for an answer; Enter is "Anuluj".
e2e_click "$wid" 388 61          # "Usuń kontrahenta"
alert=$(e2e_wait_window "Kolvex")
e2e_settle 0.5
e2e_screenshot "$alert" question
e2e_key Return
for i in $(seq 1 30); do
    [ "$(e2e_count_windows "Kolvex")" = 0 ] && break
    sleep 0.2
done
[ "$(e2e_count_windows "Kolvex")" = 0 ] || e2e_fail "Enter did not close the question"
e2e_settle 0.5
[ "$(e2e_sql "SELECT count(*) FROM clients")" = 2 ] || e2e_fail "Enter deleted the client"

# Asked again, "Usuń" deletes it.
e2e_click "$wid" 388 61          # "Usuń kontrahenta"
alert=$(e2e_wait_window "Kolvex")
e2e_settle 0.5
e2e_click "$alert" 113 71        # "Usuń"
for i in $(seq 1 30); do
    [ "$(e2e_sql "SELECT count(*) FROM clients WHERE id=1")" = 0 ] && break
    sleep 0.2
done
e2e_screenshot "$wid" deleted
[ "$(e2e_sql "SELECT count(*) FROM clients WHERE id=1")" = 0 ] || e2e_fail "the client is still stored"
[ "$(e2e_sql "SELECT firma FROM clients")" = "Alfa Sp. z o.o." ] || e2e_fail "the other client is gone"
echo "ok: Enter kept the client, Usuń deleted it"
