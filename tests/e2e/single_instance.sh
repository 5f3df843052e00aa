#!/usr/bin/env bash
# Starting kolvex a second time brings the running one forward: one main window. The
# menu item "Koniec      SHIFT+W" then ends the program with status 0.
. "$(dirname "$0")/lib.sh"

e2e_init single-instance
e2e_make_data
e2e_start
first=$E2E_PID
wid=$(e2e_wait_window "Kolvex - fakturowanie")
e2e_settle 1

e2e_start
second=$E2E_PID
e2e_wait_gone "$second" 15
status=0
wait "$second" || status=$?
[ "$status" = 0 ] || e2e_fail "the second start ended with status $status"
e2e_settle 1
[ "$(e2e_count_windows "Kolvex - fakturowanie")" = 1 ] || e2e_fail "more than one main window"
kill -0 "$first" 2>/dev/null || e2e_fail "the first instance is gone"
e2e_screenshot "$wid" one-window

e2e_click "$wid" 24 8            # "Menu"
e2e_key Up Return                # its last item: "Koniec      SHIFT+W"
e2e_wait_gone "$first" 10
status=0
wait "$first" || status=$?
[ "$status" = 0 ] || e2e_fail "quitting ended with status $status"
echo "ok: one instance, and quitting ends it"
