#!/usr/bin/env bash
# setup.sh [--with-tests] [BUILD_DIR [extra cmake args...]]
# Installs the missing Debian packages, then configures and builds BUILD_DIR (default build/).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/packages.sh"

packages="$KOLVEX_BUILD_PACKAGES"
if [ "${1:-}" = "--with-tests" ]; then
    packages="$packages $KOLVEX_TEST_PACKAGES"
    shift
fi
build=${1:-$root/build}
[ $# -gt 0 ] && shift

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$build" -G Ninja "$@"
cmake --build "$build" -j "$jobs"
