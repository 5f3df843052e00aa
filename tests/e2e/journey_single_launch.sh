#!/usr/bin/env bash
# Single launch as a user meets it, through X events only: a second and a third start
# while an invoice is being written leave one main window and the editor as it was, and
# end at once with status 0; "Koniec" asks "Porzucić zmiany?" and, told "Porzuć", ends
# the program without writing the unsaved invoice; a later start opens the program again - also after the running one was
# killed and left its launch socket behind.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/journeys.bash"

e2e_init journey_single_launch
e2e_make_data
journey_seed
e2e_start
first=$E2E_PID
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1
e2e_click "$JOURNEY_MAIN" 658 61        # "Nowy dokument"
editor=$(e2e_wait_window "Faktura 0008 / 2024")
e2e_click "$editor" 160 30              # the series field
e2e_key ctrl+a BackSpace
e2e_type "PILNE"
e2e_key Return
e2e_wait_window "Faktura 0008 / PILNE" >/dev/null

for start in second third; do
    e2e_start
    e2e_wait_gone "$E2E_PID" 15
    status=0
    wait "$E2E_PID" || status=$?
    expect_eq "$status" 0 "the $start start's exit status"
done
e2e_settle 1
expect_eq "$(e2e_count_windows "Kolvex - fakturowanie")" 1 "main windows"
expect_eq "$(e2e_count_windows "Faktura 0008 / PILNE")" 1 "the editor, as it was"
kill -0 "$first" 2>/dev/null || e2e_fail "the running program is gone"
e2e_screenshot "$JOURNEY_MAIN" one-window

e2e_click "$JOURNEY_MAIN" 24 8          # "Menu"
e2e_key Up Return                       # "Koniec      SHIFT+W"
# The editor holds typing: the end asks first, and "Porzuć" throws it away.
e2e_wait_window "Kolvex" >/dev/null
e2e_settle 0.5
e2e_key Left Return
e2e_wait_gone "$first" 10
status=0
wait "$first" || status=$?
expect_eq "$status" 0 "the exit status after Koniec"
expect_eq "$(e2e_sql "SELECT count(*) FROM documents")" 1 "the unsaved invoice is not written"

# A new start after the end opens the program again.
e2e_start
again=$E2E_PID
e2e_wait_window "Kolvex - fakturowanie" >/dev/null
e2e_settle 1
kill -0 "$again" 2>/dev/null || e2e_fail "the new start ended"

# Killed, it leaves its launch socket; the next start must not take that for a running
# program.
kill -KILL "$again"
wait "$again" 2>/dev/null || true
e2e_start
last=$E2E_PID
JOURNEY_MAIN=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1
kill -0 "$last" 2>/dev/null || e2e_fail "the start after a kill ended"
e2e_screenshot "$JOURNEY_MAIN" after-kill
expect_eq "$(e2e_sql "PRAGMA integrity_check")" "ok" "the file after the kill"
e2e_click "$JOURNEY_MAIN" 24 8
e2e_key Up Return
e2e_wait_gone "$last" 10
status=0
wait "$last" || status=$?
expect_eq "$status" 0 "the exit status of the last start"
echo "ok: one instance at a time, each start after an end or a kill opens the program"
