#!/usr/bin/env bash
# Restoring a backup as a user does: the day's copy holds the first invoice; a second
# is saved, then the program is ended by SIGTERM (once this left data.db-wal behind,
# which undid a copy put back by hand). After a new start, "Menu" -> "Kopie zapasowe..."
# lists the copies; the day's first copy is chosen, "Przywróć", the question answered:
# the file and the lists hold the copy's rows, the data as it was is a copy of its own,
# and the file passes the integrity check.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/journeys.bash"

e2e_init journey_restore
e2e_make_data
journey_seed
backup="$E2E_DIR/data/backup"
today=$(date +%Y-%m-%d)

e2e_start
first=$E2E_PID
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1
expect_eq "$(sqlite3 "$backup/data-$today.db" "SELECT count(*) FROM documents")" 1 "the day's copy"
journey_new_invoice "0008 / 2024"
expect_eq "$(e2e_sql "SELECT numer FROM documents ORDER BY id")" $'0007/2024\n0008/2024' "saved"
kill -TERM "$first"
e2e_wait_gone "$first" 15
status=0
wait "$first" || status=$?
expect_eq "$status" 0 "the exit status after SIGTERM"
[ ! -e "$E2E_DB-wal" ] || e2e_fail "data.db-wal left behind"
expect_eq "$(sqlite3 "$backup/data-$today-koniec.db" "SELECT count(*) FROM documents")" 2 "the end copy"

e2e_start
second=$E2E_PID
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1
e2e_click "$JOURNEY_MAIN" 24 8          # "Menu"
e2e_key Up Up Up Up Up Up Return        # "Kopie zapasowe...", above the KSeF items and "Koniec"
window=$(e2e_wait_window "Kopie zapasowe")
e2e_settle 0.5
e2e_screenshot "$window" copies
e2e_click "$window" 200 92              # the second row: the day's first copy
e2e_click "$window" 495 285             # "Przywróć"
e2e_wait_window "Kolvex" >/dev/null     # the question
e2e_settle 0.5
e2e_key shift+Tab space                 # "Przywróć" (the default is "Anuluj")
e2e_settle 1
e2e_wait_window "Kolvex" >/dev/null     # what was restored
e2e_key Return
wait_closed "Kolvex"
e2e_screenshot "$window" after

expect_eq "$(e2e_sql "SELECT numer FROM documents ORDER BY id")" "0007/2024" "the restored invoices"
expect_eq "$(e2e_sql "SELECT count(*) FROM documents_zamowienie")" 1 "the restored lines"
expect_eq "$(e2e_sql "PRAGMA integrity_check")" ok "the restored file"
kept=$(ls "$backup" | grep -e '-przed\.db$')
expect_eq "$(sqlite3 "$backup/$kept" "SELECT count(*) FROM documents")" 2 "the data kept before the restore"
e2e_click "$window" 395 285             # "Zamknij"
wait_closed "Kopie zapasowe"
e2e_screenshot "$JOURNEY_MAIN" restored

e2e_click "$JOURNEY_MAIN" 24 8
e2e_key Up Return                       # "Koniec      SHIFT+W"
e2e_wait_gone "$second" 10
status=0
wait "$second" || status=$?
expect_eq "$status" 0 "the exit status after Koniec"
[ ! -e "$E2E_DB-wal" ] || e2e_fail "data.db-wal left behind"
# The log, written out at the end: after the restore the lists were filled again (two
# fillings in the first run, at the start and after the save; two in this one).
queries=$(grep -c "^SQL fetch_row Query: SELECT id, numer, data_wystawienia" "$E2E_LOG")
expect_eq "$queries" 4 "the invoice list's fillings"
echo "ok: a copy restored from the window; its rows in the file and the lists"
