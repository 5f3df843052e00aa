#!/usr/bin/env bash
# with_keyring.sh COMMAND...: runs COMMAND on a session bus of its own, with a keyring
# daemon of its own (its files in a temporary home, unlocked with a test password), so
# tests of the keyring never touch the user's.
set -euo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-keyring.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/share XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- bash -c 'printf "kolvex-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
"$@"' keyring "$@"
