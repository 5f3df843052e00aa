# Shared helpers for the end-to-end tests: the real build/kolvex under Xvfb, driven
# through X with xdotool, checked with sqlite3. Source it from a test script:
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_init demo                    # Xvfb on a free display, temp folder, trap
#   e2e_make_data                    # fresh data/data.db beside the copy (kolvex-mkdata)
#   e2e_sql "INSERT INTO clients (firma) VALUES ('Łódź Sp. z o.o.')"
#   e2e_start                        # starts the copy of kolvex, logs to $E2E_LOG
#   wid=$(e2e_wait_window "Kolvex - fakturowanie")
#   e2e_click "$wid" 120 30          # window-relative (content area) coordinates
#   e2e_type "Zażółć gęślą jaźń"     # UTF-8 text into the focused field
#   e2e_key Return                   # any xdotool key name
#   e2e_screenshot "$wid" main       # -> $KOLVEX_BUILD/e2e-artefacts/<test>-main.png
#   [ "$(e2e_sql 'SELECT count(*) FROM clients')" = 0 ] || e2e_fail "client kept"
#
# Functions:
#   e2e_init NAME            start Xvfb (1280x1024x24) on a free display, export DISPLAY,
#                            make the temp folder $E2E_DIR, install the exit trap. NAME
#                            prefixes the artefacts.
#   e2e_make_data            copy $KOLVEX_BUILD/kolvex to $E2E_DIR/kolvex and create
#                            $E2E_DIR/data/data.db with kolvex-mkdata ($E2E_DB).
#   e2e_sql SQL...           run SQL on $E2E_DB with sqlite3; prints the result rows.
#   e2e_make_copy DIR        another copy of the program: DIR/kolvex and a fresh
#                            DIR/data/data.db (a second firm).
#   e2e_start [DIR]          start $E2E_DIR/kolvex (or DIR/kolvex) in the background; its
#                            pid in $E2E_PID, stdout+stderr in $E2E_LOG. May be called
#                            again (each start adds to $E2E_PIDS, all stopped on exit).
#                            Its TMPDIR is private to the test, so single launch only sees
#                            the test's own instances.
#   e2e_start_at_once N [DIR] N starts let go at the same instant; their pids in the
#                            array E2E_STARTED.
#   e2e_wait_window TITLE [SECONDS]
#                            print the id of the visible window whose title is exactly
#                            TITLE, waiting up to SECONDS (default 20); fails if none.
#   e2e_count_windows TITLE  print how many visible windows have exactly that title.
#   e2e_click WID X Y [BUTTON] [COUNT]
#                            move the pointer to (X, Y) inside window WID and click
#                            (button 1, once by default; COUNT 2 = double-click).
#   e2e_type TEXT            type TEXT (UTF-8, Polish letters included) where the focus is.
#   e2e_key KEY...           press keys (xdotool names: Return, Tab, ctrl+a, ...).
#   e2e_settle [SECONDS]     wait for the program to handle what was sent (default 0.5).
#   e2e_screenshot WID NAME  save window WID as $E2E_ARTEFACTS/<test>-NAME.png.
#   e2e_wait_gone PID [SECONDS]
#                            wait until process PID has ended (default 10 s); fails if not.
#   e2e_fail MESSAGE         print MESSAGE and the program's log, take a screenshot of the
#                            whole screen and exit 1.
# Environment: KOLVEX_BUILD (the build folder, default ./build), KOLVEX_SOURCE.

set -euo pipefail

: "${KOLVEX_BUILD:=$(pwd)/build}"
E2E_ARTEFACTS="$KOLVEX_BUILD/e2e-artefacts"
E2E_PIDS=()
E2E_XVFB_PID=""
E2E_DIR=""
E2E_NAME="e2e"

e2e__cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    [ -n "$E2E_DIR" ] && rm -rf "$E2E_DIR"
    return 0
}

e2e_init() {
    E2E_NAME=${1:-e2e}
    local tool
    for tool in Xvfb xdotool sqlite3 import; do
        command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
    done
    mkdir -p "$E2E_ARTEFACTS"
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-e2e.XXXXXX")
    trap e2e__cleanup EXIT
    trap 'exit 130' INT TERM

    # Xvfb picks a free display itself and writes its number once it listens, so two
    # runs on one machine can never end up sharing (or losing) one display. Without
    # -noreset it would reset when its last client leaves, refusing a start meanwhile.
    local display tries i
    for tries in 1 2 3; do
        : >"$E2E_DIR/display"
        Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp \
            3>"$E2E_DIR/display" >"$E2E_DIR/xvfb.log" 2>&1 &
        E2E_XVFB_PID=$!
        for i in $(seq 1 100); do
            display=$(head -n 1 "$E2E_DIR/display" 2>/dev/null || true)
            if [ -n "$display" ] && DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>&1; then
                export DISPLAY=":$display"
                unset QT_QPA_PLATFORM WAYLAND_DISPLAY
                return 0
            fi
            kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
        E2E_XVFB_PID=""
    done
    echo "Xvfb did not start" >&2
    exit 1
}

e2e_make_data() {
    e2e_make_copy "$E2E_DIR"
    E2E_DB="$E2E_DIR/data/data.db"
    E2E_LOG="$E2E_DIR/kolvex.log"
}

e2e_make_copy() {
    mkdir -p "$1/data"
    cp "$KOLVEX_BUILD/kolvex" "$1/kolvex"
    "$KOLVEX_BUILD/kolvex-mkdata" "$1/data/data.db" >/dev/null
}

e2e_sql() {
    sqlite3 -batch "$E2E_DB" "$@"
}

e2e_start() {
    # A temp folder of the test's own: the single-launch socket lives there, so a
    # kolvex the user is running elsewhere is not the one that answers.
    mkdir -p "$E2E_DIR/tmp"
    (cd "${1:-$E2E_DIR}" && TMPDIR="$E2E_DIR/tmp" exec ./kolvex) >>"$E2E_LOG" 2>&1 &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}

e2e_start_at_once() {
    local count=$1 folder=${2:-$E2E_DIR} gate="$E2E_DIR/gate" i
    mkdir -p "$E2E_DIR/tmp"
    rm -f "$gate"
    mkfifo "$gate"
    E2E_STARTED=()
    # Each start waits at the gate for a line; one write gives each its line at once.
    for i in $(seq 1 "$count"); do
        (cd "$folder" && read -r _ <"$gate" && TMPDIR="$E2E_DIR/tmp" exec ./kolvex) \
            >>"$E2E_LOG" 2>&1 &
        E2E_STARTED+=("$!")
        E2E_PIDS+=("$!")
    done
    sleep 0.2
    printf 'go\n%.0s' $(seq 1 "$count") >"$gate"
}

e2e_count_windows() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l
}

e2e_wait_window() {
    local title=$1 seconds=${2:-20} wid i
    for i in $(seq 1 $((seconds * 10))); do
        wid=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$wid" ]; then
            echo "$wid"
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "no window titled '$title' after ${seconds}s"
}

e2e_settle() {
    sleep "${1:-0.5}"
}

e2e_click() {
    local wid=$1 x=$2 y=$3 button=${4:-1} count=${5:-1}
    xdotool mousemove --window "$wid" "$x" "$y"
    sleep 0.1
    xdotool click --repeat "$count" --delay 80 "$button"
    e2e_settle 0.3
}

e2e_type() {
    xdotool type --delay 40 -- "$1"
    e2e_settle 0.2
}

e2e_key() {
    xdotool key --delay 60 "$@"
    e2e_settle 0.2
}

e2e_screenshot() {
    local wid=$1 name=$2
    import -window "$wid" "$E2E_ARTEFACTS/$E2E_NAME-$name.png"
}

e2e_wait_gone() {
    local pid=$1 seconds=${2:-10} i
    for i in $(seq 1 $((seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    e2e_fail "process $pid still running after ${seconds}s"
}

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "${E2E_LOG:-}" ] && [ -f "$E2E_LOG" ]; then
        echo "--- program output (last 40 lines) ---" >&2
        tail -n 40 "$E2E_LOG" >&2
    fi
    import -window root "$E2E_ARTEFACTS/$E2E_NAME-failure.png" 2>/dev/null || true
    exit 1
}
