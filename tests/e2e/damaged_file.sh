#!/usr/bin/env bash
# A data file damaged as a bad disk sector would damage it: the main window shows at once,
# the check that follows it says so in an alert, makes no backup of it, and nothing is
# written into it, also when the user tries to store something; it ends with status 0 all
# the same.
. "$(dirname "$0")/lib.sh"

e2e_init damaged-file
e2e_make_data
e2e_sql "INSERT INTO clients (firma) VALUES ('Hurtownia Łąka')"
backup="$E2E_DIR/data/backup"
mkdir -p "$backup"
sqlite3 "$E2E_DB" ".backup '$backup/data-2020-01-01.db'"
root=$(e2e_sql "SELECT rootpage FROM sqlite_master WHERE name='clients'")
page=$(e2e_sql "PRAGMA page_size")
printf '\000\377\377\377' | dd of="$E2E_DB" bs=1 seek=$(((root - 1) * page)) conv=notrunc 2>/dev/null
[ "$(e2e_sql "PRAGMA quick_check" | head -n 1)" != ok ] || e2e_fail "the file is not damaged"
before=$(md5sum <"$E2E_DB")

e2e_start
wid=$(e2e_wait_window "Kolvex - fakturowanie")
alert=$(e2e_wait_window "Kolvex")
e2e_settle 0.5
e2e_screenshot "$alert" damaged
e2e_key Return
e2e_settle 1
# "Nowy dokument" would need a client; a VAT rate is a write that needs nothing.
e2e_click "$wid" 24 8                   # "Menu"
e2e_key Down Down Return                # "Stawki VAT"
dictionary=$(e2e_wait_window "Ustawienia")
e2e_settle 0.5
e2e_click "$dictionary" 150 170
e2e_type "7"
e2e_click "$dictionary" 150 200
e2e_type "7"
e2e_click "$dictionary" 60 240          # "Dodaj": refused with an alert
e2e_wait_window "Kolvex" >/dev/null
e2e_key Return
kill -TERM "$E2E_PID"
e2e_wait_gone "$E2E_PID" 15
status=0
wait "$E2E_PID" || status=$?
[ "$status" = 0 ] || e2e_fail "exit status $status"
[ "$(md5sum <"$E2E_DB")" = "$before" ] || e2e_fail "the damaged file was written to"
[ "$(ls "$backup")" = "data-2020-01-01.db" ] || e2e_fail "a copy was made: $(ls "$backup")"
grep -q "is damaged" "$E2E_LOG" || e2e_fail "standard error does not say the file is damaged"
echo "ok: a damaged file is said, never copied and never written"
