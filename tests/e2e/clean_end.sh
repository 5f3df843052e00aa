#!/usr/bin/env bash
# Every end is a clean end. SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed
# terminal) with standard output going to a file: every window closes, exit status 0,
# the statement log is whole, the data file is closed (no -wal, no -shm), and the day's
# work is in the end-of-work copy. Losing the display: the log is whole and the data
# file closed all the same.
. "$(dirname "$0")/lib.sh"

e2e_init clean-end
e2e_make_data
main="Kolvex - fakturowanie"
end_copy="$E2E_DIR/data/backup/data-$(date +%Y-%m-%d)-koniec.db"

# Opens "Stawki VAT" and stores the rate NAME, leaving the window open.
add_rate() {
    local wid dictionary
    wid=$(e2e_wait_window "$main")
    e2e_settle 0.5
    e2e_click "$wid" 24 8                   # "Menu"
    e2e_key Down Down Return                # "Stawki VAT"
    dictionary=$(e2e_wait_window "Ustawienia")
    e2e_settle 0.5
    e2e_click "$dictionary" 150 170         # "nazwa"
    e2e_type "$1"
    e2e_click "$dictionary" 150 200         # "stawka"
    e2e_type "$1"
    e2e_click "$dictionary" 60 240          # "Dodaj"
    for i in $(seq 1 30); do
        [ "$(e2e_sql "SELECT count(*) FROM StawkiVat WHERE nazwa='$1'")" = 1 ] && return 0
        sleep 0.1
    done
    e2e_fail "the rate $1 was not stored"
}

expect_closed_file() {
    [ -e "$E2E_DB-wal" ] && e2e_fail "$1: data.db-wal left behind"
    [ -e "$E2E_DB-shm" ] && e2e_fail "$1: data.db-shm left behind"
    [ "$(e2e_sql "PRAGMA integrity_check")" = ok ] || e2e_fail "$1: the file is damaged"
}

rate=10
for signal in TERM INT HUP; do
    rate=$((rate + 1))
    : >"$E2E_LOG"
    e2e_start
    add_rate "$rate"
    [ "$(e2e_count_windows "Ustawienia")" = 1 ] || e2e_fail "SIG$signal: the rate window is not open"
    kill -"$signal" "$E2E_PID"
    e2e_wait_gone "$E2E_PID" 15
    status=0
    wait "$E2E_PID" || status=$?
    [ "$status" = 0 ] || e2e_fail "SIG$signal: exit status $status"
    expect_closed_file "SIG$signal"
    grep -q "^SQL Exec Query: INSERT INTO StawkiVat (nazwa, stawka) VALUES ('$rate', '$rate')$" "$E2E_LOG" ||
        e2e_fail "SIG$signal: the log lacks the INSERT"
    grep -q "^SQL fetch_row Query: SELECT id, nazwa, stawka FROM StawkiVAT ORDER BY id$" "$E2E_LOG" ||
        e2e_fail "SIG$signal: the log lacks the rate window's query"
    [ -z "$(tail -c 1 "$E2E_LOG")" ] || e2e_fail "SIG$signal: the log ends in the middle of a line"
    [ "$(sqlite3 "$end_copy" "SELECT count(*) FROM StawkiVat WHERE nazwa='$rate'")" = 1 ] ||
        e2e_fail "SIG$signal: the end-of-work copy lacks the day's work"
done

# The display goes away under the program.
: >"$E2E_LOG"
e2e_start
add_rate 99
kill "$E2E_XVFB_PID"
wait "$E2E_XVFB_PID" 2>/dev/null || true
E2E_XVFB_PID=""
e2e_wait_gone "$E2E_PID" 15
wait "$E2E_PID" 2>/dev/null || true
expect_closed_file "display lost"
grep -q "^SQL Exec Query: INSERT INTO StawkiVat (nazwa, stawka) VALUES ('99', '99')$" "$E2E_LOG" ||
    e2e_fail "display lost: the log lacks the INSERT"
echo "ok: SIGTERM, SIGINT, SIGHUP and a lost display end cleanly"
