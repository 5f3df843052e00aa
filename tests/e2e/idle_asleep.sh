#!/usr/bin/env bash
# With nothing to do the program sleeps: once its window has shown and the start's check of
# the data file is over, none of its threads wakes in ten idle seconds (voluntary context
# switches from /proc). A statement logged afterwards still reaches the log within a second.
. "$(dirname "$0")/lib.sh"

e2e_init idle-asleep
e2e_make_data
e2e_start
wid=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 3

switches() {
    local total=0 task n
    for task in /proc/"$E2E_PID"/task/*/status; do
        n=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task" 2>/dev/null || echo 0)
        total=$((total + ${n:-0}))
    done
    echo "$total"
}
before=$(switches)
sleep 10
after=$(switches)
[ "$after" -eq "$before" ] || e2e_fail "woke $((after - before)) times in 10 idle seconds"

# The log is written out soon after a statement, without waiting for the end.
lines=$(wc -l <"$E2E_LOG")
e2e_click "$wid" 123 31                  # the tab "Kontrahenci": nothing logged yet
e2e_click "$wid" 24 8                    # "Menu"
e2e_key Down Down Return                 # "Stawki VAT": its window reads the rates
e2e_wait_window "Ustawienia" >/dev/null
sleep 2
[ "$(wc -l <"$E2E_LOG")" -gt "$lines" ] || e2e_fail "the statement log was not written out"
kill -TERM "$E2E_PID"
e2e_wait_gone "$E2E_PID" 15
echo "ok: asleep when idle, the log written out when there is something to write"
