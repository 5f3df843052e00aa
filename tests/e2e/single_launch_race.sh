#!/usr/bin/env bash
# Two starts on one data file at the same instant, fifty times: one main window each
# time, never the alert of a file held by the other; the start turned away ends with 0.
# Two copies of the program in two folders (two firms) run side by side, each a single
# launch of its own.
. "$(dirname "$0")/lib.sh"

e2e_init single-launch-race
e2e_make_data
main="Kolvex - fakturowanie"

for round in $(seq 1 50); do
    e2e_start_at_once 2
    a=${E2E_STARTED[0]} b=${E2E_STARTED[1]}
    e2e_wait_window "$main" >/dev/null
    # One of the two is turned away at once.
    for i in $(seq 1 150); do
        kill -0 "$a" 2>/dev/null && kill -0 "$b" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$a" 2>/dev/null; then running=$a gone=$b; else running=$b gone=$a; fi
    kill -0 "$running" 2>/dev/null || e2e_fail "round $round: both starts ended"
    kill -0 "$gone" 2>/dev/null &&
        e2e_fail "round $round: both starts run ($(e2e_count_windows "$main") main windows)"
    status=0
    wait "$gone" || status=$?
    [ "$status" = 0 ] || e2e_fail "round $round: the start turned away ended with $status"
    e2e_settle 0.2
    [ "$(e2e_count_windows "$main")" = 1 ] || e2e_fail "round $round: two main windows"
    [ "$(e2e_count_windows "Kolvex")" = 0 ] || e2e_fail "round $round: an alert is open"
    kill -TERM "$running"
    status=0
    wait "$running" || status=$?
    [ "$status" = 0 ] || e2e_fail "round $round: the end by SIGTERM gave $status"
done
grep -q "Couldn't open data file" "$E2E_LOG" && e2e_fail "a start could not open the data file"

# A second firm in another folder, with the same temporary folder.
e2e_make_copy "$E2E_DIR/second"
e2e_start
first=$E2E_PID
e2e_wait_window "$main" >/dev/null
e2e_start "$E2E_DIR/second"
second=$E2E_PID
for i in $(seq 1 100); do
    [ "$(e2e_count_windows "$main")" = 2 ] && break
    sleep 0.1
done
[ "$(e2e_count_windows "$main")" = 2 ] || e2e_fail "the second firm's copy did not open"
kill -0 "$first" 2>/dev/null && kill -0 "$second" 2>/dev/null || e2e_fail "a copy ended"
# Each is still single: starting the first again brings it forward.
e2e_start
e2e_wait_gone "$E2E_PID" 15
e2e_settle 0.5
[ "$(e2e_count_windows "$main")" = 2 ] || e2e_fail "a third main window"
e2e_screenshot root two-firms 2>/dev/null || true
for pid in "$first" "$second"; do
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" = 0 ] || e2e_fail "ending a copy gave $status"
done
echo "ok: one main window in 50 simultaneous starts; two firms side by side"
