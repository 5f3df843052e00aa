#!/usr/bin/env bash
# ./run installs into the user's prefix and starts the installed program, whose data
# lives beside it, outside the source and build trees (scripts/install.sh). A data
# folder an older ./run left in build/ is moved there once, whole, with its backups;
# never over a data file already there, never while a Kolvex has it open.
. "$(dirname "$0")/lib.sh"

e2e_init install-data
source_dir=${KOLVEX_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
install="$source_dir/scripts/install.sh"
prefix="$E2E_DIR/prefix"
old="$E2E_DIR/old-build-data"
data="$prefix/bin/data"

make_old_data() {
    mkdir -p "$old/backup"
    "$KOLVEX_BUILD/kolvex-mkdata" "$old/data.db" >/dev/null
    sqlite3 "$old/data.db" "INSERT INTO clients (firma) VALUES ('$1')"
    sqlite3 "$old/data.db" ".backup '$old/backup/data-2026-01-05.db'"
}

# In use: nothing moves.
make_old_data "Stara firma"
(exec 9>"$old/data.db.lock" && flock 9 && exec sleep 30) &
holder=$!
sleep 0.3
status=0
"$install" "$KOLVEX_BUILD" "$prefix" "$old" >/dev/null 2>&1 || status=$?
[ "$status" != 0 ] || e2e_fail "the move went on while the file was open"
[ -e "$old/data.db" ] && [ ! -e "$data/data.db" ] || e2e_fail "something moved while in use"
kill "$holder"; wait "$holder" 2>/dev/null || true

# Moved once, whole, with the backups; the old folder is gone.
"$install" "$KOLVEX_BUILD" "$prefix" "$old" >/dev/null || e2e_fail "install failed"
[ -x "$prefix/bin/kolvex" ] && [ -x "$prefix/bin/kolvex-ksef" ] || e2e_fail "programs not installed"
[ "$(sqlite3 "$data/data.db" "SELECT firma FROM clients")" = "Stara firma" ] || e2e_fail "data not moved"
[ "$(sqlite3 "$data/backup/data-2026-01-05.db" "SELECT firma FROM clients")" = "Stara firma" ] ||
    e2e_fail "backups not moved"
[ ! -e "$old" ] || e2e_fail "the old folder is still there"
ls -a "$prefix/bin" | grep -q kolvex-data && e2e_fail "a staging folder is left"

# Never over a data file that is there: both stay as they are.
make_old_data "Inna firma"
"$install" "$KOLVEX_BUILD" "$prefix" "$old" >/dev/null 2>&1 || e2e_fail "install failed again"
[ "$(sqlite3 "$data/data.db" "SELECT firma FROM clients")" = "Stara firma" ] || e2e_fail "overwritten"
[ "$(sqlite3 "$old/data.db" "SELECT firma FROM clients")" = "Inna firma" ] || e2e_fail "old file lost"

# The installed program uses the data beside it.
E2E_LOG="$E2E_DIR/kolvex.log"
e2e_start "$prefix/bin"
e2e_wait_window "Kolvex - fakturowanie" >/dev/null
[ -e "$data/data.db.lock" ] || e2e_fail "the installed program does not hold its data file"
[ -e "$data/backup/data-$(date +%Y-%m-%d).db" ] || e2e_fail "no day's copy beside the installed data"
kill -TERM "$E2E_PID"
e2e_wait_gone "$E2E_PID" 15
echo "ok: installed outside the build tree, the old data moved once and never over newer"
