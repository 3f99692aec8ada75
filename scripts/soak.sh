#!/usr/bin/env bash
# soak.sh [CYCLES] [EVERY]: builds the 32-bit library and ztm-soak.exe (the windows preset) and runs
# it under 32-bit Wine on a private Xvfb display: one process opens and closes a panel CYCLES times
# (default 1000) and prints its GDI and USER objects, handles, threads and private bytes every
# EVERY cycles (default 100). Uses its own Wine prefix in build/windows/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cycles="${1:-1000}"
every="${2:-100}"
cmake --preset windows >/dev/null
cmake --build build/windows -j2 --target ztm-soak >/dev/null
export WINEPREFIX="$PWD/build/windows/wine-prefix-soak"
export ZTM_WINE_TIMEOUT="${ZTM_WINE_TIMEOUT:-7200}"
exec scripts/wine-run.sh build/windows/tools/soak/ztm-soak.exe "$cycles" "$every"
