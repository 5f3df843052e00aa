#!/usr/bin/env bash
# Starting kolvex on a data file made before the KSeF register adds the register,
# after the day's copy (which keeps the file as it was); the invoices stay as they were.
. "$(dirname "$0")/lib.sh"

e2e_init ksef-register
e2e_make_data
# The file as older programs made it: the eight tables, user_version 0.
latest=$(e2e_sql 'PRAGMA user_version')
for trigger in $(e2e_sql "SELECT name FROM sqlite_master WHERE type='trigger'"); do
    e2e_sql "DROP TRIGGER $trigger"
done
for table in $(e2e_sql "SELECT name FROM sqlite_master WHERE type='table' AND name NOT IN ('config',
    'StawkiVat', 'JednostkiMiary', 'dni', 'clients', 'products', 'documents', 'documents_zamowienie')
    AND name NOT LIKE 'sqlite_%'"); do
    e2e_sql "DROP TABLE $table"
done
e2e_sql "PRAGMA user_version=0; INSERT INTO documents (id, numer, suma_brutto) VALUES (1, '0001/2026', '12.30')"
e2e_start
e2e_wait_window "Kolvex - fakturowanie" >/dev/null
[ "$(sqlite3 "$E2E_DB" 'PRAGMA user_version')" = "$latest" ] || e2e_fail "the register was not added"
[ "$(sqlite3 "$E2E_DB" "SELECT environment || '|' || zw_basis FROM ksef_settings")" = 'test|' ] ||
    e2e_fail "no KSeF settings"
[ "$(sqlite3 "$E2E_DB" 'SELECT numer FROM documents')" = 0001/2026 ] || e2e_fail "the invoice changed"
copy="$E2E_DIR/data/backup/data-$(date +%Y-%m-%d).db"
[ "$(sqlite3 "$copy" 'PRAGMA user_version')" = 0 ] || e2e_fail "the backup is not of the file as it was"
echo "ok: the register is added at start, after the backup"
