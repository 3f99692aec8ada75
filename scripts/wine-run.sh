#!/usr/bin/env bash
# wine-run.sh PROGRAM.exe [ARGS...]: CTest's emulator for the windows build. Runs one Windows
# program under Wine and returns its exit code; a program that hangs (say, on a dialog nobody
# answers) is killed after ZTM_WINE_TIMEOUT seconds (default 300).
#
# The prefix is WINEPREFIX when set, else wine-prefix in the build folder that holds the program;
# either is copied from the template when missing. Without DISPLAY a private Xvfb is started.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=wine-common.sh
source "$here/wine-common.sh"

if [ $# -lt 1 ]; then
  echo "usage: $0 PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
program="$1"
shift
if [ ! -f "$program" ]; then
  echo "wine-run: no such program: $program" >&2
  exit 2
fi

build_folder_of() {
  local dir
  dir="$(cd "$(dirname "$1")" && pwd)"
  while [ "$dir" != / ]; do
    [ -f "$dir/CMakeCache.txt" ] && { echo "$dir"; return 0; }
    dir="$(dirname "$dir")"
  done
  echo "$ZTM_ROOT/build"
}

# An x86_64 program (the windows-x64 build) takes the 64-bit loader alone, as where no 32-bit
# program can start.
ztm_use_machine "$(ztm_pe_machine "$program")"

if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX="$(build_folder_of "$program")/wine-prefix"
fi
export WINEPREFIX
ztm_make_prefix "$WINEPREFIX" || exit 1

if [ -z "${DISPLAY:-}" ]; then
  # The private display ends with this program, so Wine's desktop process (bound to it) must end
  # first: wait for the prefix's wineserver before Xvfb goes.
  exec "$here/with-xvfb.sh" bash -c '
    "$0" "$@"; status=$?
    source "'"$here"'/wine-common.sh"
    ztm_stop_wineserver "$WINEPREFIX"
    exit $status' "$here/wine-run.sh" "$program" "$@"
fi

limit="${ZTM_WINE_TIMEOUT:-300}"
started=$SECONDS
if [ -t 1 ]; then
  timeout --kill-after=10 "$limit" "$ZTM_WINE" "$program" "$@" </dev/null
  status=$?
else
  # Wine's desktop process, started by whichever program first opens a window, inherits that
  # program's output and outlives it; were that CTest's pipe, CTest would wait for the desktop
  # to end with the prefix's last program. A file holds the output instead.
  output="$(mktemp "${TMPDIR:-/tmp}/ztm-wine-run.XXXXXX")"
  timeout --kill-after=10 "$limit" "$ZTM_WINE" "$program" "$@" </dev/null >"$output" 2>&1
  status=$?
  cat "$output"
  rm -f "$output"
fi
if [ $((SECONDS - started)) -ge "$limit" ]; then
  echo "wine-run: $(basename "$program") did not finish within $limit s and was killed" >&2
fi
exit "$status"
