#!/usr/bin/env bash
# soak.sh [CYCLES] [EVERY]: builds the 32-bit library and ztm-soak.exe (windows-i686) and runs it
# under 32-bit Wine on a private Xvfb display: one process opens and closes a panel CYCLES times
# (default 1000) and prints its GDI and USER objects, handles, threads and private bytes every
# EVERY cycles (default 100). Uses its own Wine prefix in build/windows-i686/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cycles="${1:-1000}"
every="${2:-100}"
cmake --preset windows-i686 >/dev/null
cmake --build build/windows-i686 -j2 --target ztm-soak >/dev/null
export WINEPREFIX="$PWD/build/windows-i686/wine-prefix-soak"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
scripts/with-xvfb.sh bash -c '
  [ -d "$WINEPREFIX" ] || /usr/bin/wine wineboot -i >/dev/null 2>&1
  cd build/windows-i686/tools/soak
  /usr/bin/wine ztm-soak.exe "$1" "$2"; status=$?
  wineserver -w
  exit $status' _ "$cycles" "$every"
