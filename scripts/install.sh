#!/usr/bin/env bash
# install.sh BUILD_DIR PREFIX [OLD_DATA_DIR]
# Installs the built program into PREFIX (PREFIX/bin/kolvex, its data in PREFIX/bin/data/).
# A data folder left inside the build tree by an older ./run (OLD_DATA_DIR, default
# BUILD_DIR/data) is moved there once: only when PREFIX has no data file yet, never over
# one, and never while a Kolvex has it open. The old folder goes only once its data file
# arrived whole.
set -euo pipefail
build=$1
prefix=$2
old=${3:-$build/data}
data="$prefix/bin/data"

move_old_data() {
    [ -e "$old/data.db" ] || return 0
    if [ -e "$data/data.db" ]; then
        echo "Kolvex uses $data/data.db; the older $old/data.db was left where it is." >&2
        return 0
    fi
    # The running program holds this lock for as long as it has the file open.
    if ! flock -n "$old/data.db.lock" true; then
        echo "Kolvex is running with $old/data.db: close it, then start ./run again." >&2
        exit 1
    fi
    mkdir -p "$data"
    # Copied beside the target first (the same file system), so that the data file
    # arrives by one rename: until then the target has no data file and a later run
    # starts the move over.
    local stage
    stage=$(mktemp -d "$prefix/bin/.kolvex-data.XXXXXX")
    cp -a "$old/." "$stage/"
    rm -f "$stage/data.db.lock"
    if [ -d "$stage/backup" ]; then
        mkdir -p "$data/backup"
        cp -an "$stage/backup/." "$data/backup/"
        rm -rf "$stage/backup"
    fi
    # The -wal and -shm of a file that is not there yet can only be an earlier try's.
    for side in data.db-wal data.db-shm; do
        [ -e "$stage/$side" ] && mv -f "$stage/$side" "$data/$side"
    done
    mv -n "$stage/data.db" "$data/data.db"
    rm -rf "$stage"
    cmp -s "$old/data.db" "$data/data.db" || {
        echo "The moved $data/data.db differs from $old/data.db; both are kept." >&2
        exit 1
    }
    rm -rf "$old"
    echo "Moved the data from $old to $data."
}

mkdir -p "$prefix/bin"
move_old_data
cmake --install "$build" --prefix "$prefix" >/dev/null
echo "Kolvex is installed in $prefix/bin; its data is in $data."
