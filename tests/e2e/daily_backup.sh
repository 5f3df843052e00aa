#!/usr/bin/env bash
# Starting kolvex makes the day's copy of the data file in data/backup/, with the
# data in it; a second start the same day leaves that copy alone.
. "$(dirname "$0")/lib.sh"

e2e_init daily-backup
e2e_make_data
e2e_sql "INSERT INTO clients (firma) VALUES ('Hurtownia Łąka')"
e2e_start
e2e_wait_window "Kolvex - fakturowanie" >/dev/null
copy="$E2E_DIR/data/backup/data-$(date +%Y-%m-%d).db"
[ -f "$copy" ] || e2e_fail "no backup at $copy"
[ "$(sqlite3 "$copy" 'SELECT firma FROM clients')" = "Hurtownia Łąka" ] || e2e_fail "backup lacks the client"
[ "$(sqlite3 "$copy" 'PRAGMA integrity_check')" = ok ] || e2e_fail "backup is damaged"
before=$(stat -c %Y "$copy")
e2e_sql "UPDATE clients SET firma='Zmieniona'"
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
e2e_start
e2e_wait_window "Kolvex - fakturowanie" >/dev/null
[ "$(sqlite3 "$copy" 'SELECT firma FROM clients')" = "Hurtownia Łąka" ] || e2e_fail "the day's copy was redone"
[ "$(stat -c %Y "$copy")" = "$before" ] || e2e_fail "the day's copy was touched"
echo "ok: one backup a day, with the data"
