#!/usr/bin/env bash
# demo.sh [--mt5] [--seconds N] [--out FILE] [--headless] [--no-build] [-- HOST-ARGS...]
# Builds the windows preset (i686, as shipped) and runs the simulated host, ztm-host.exe, under
# 32-bit Wine; where that cannot run, the windows-x64 build under wine64, after saying so.
# On your display (DISPLAY set): until you close it. Without a display, or with --headless: on a
# private Xvfb display, where it takes a screenshot after N seconds (default 10) into FILE
# (default out/demo.png) and then ends the host.
# With --mt5: MetaTrader 5's advisor in ztm-host5.exe, which only the windows-x64 build has
# (MetaTrader 5 is 64-bit), under wine64.
# The demo keeps its own prefix (build/PRESET/wine-demo), so the host's settings persist between
# demos; delete that folder for a first-run demo.
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
root="$PWD"
seconds=10 out="$root/out/demo.png" headless=0 build=1 inner=0 mt5=0
host_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --out) out="$(realpath -m "$2")"; shift 2 ;;
    --headless) headless=1; shift ;;
    --no-build) build=0; shift ;;
    --inner) inner=1; shift ;;
    --mt5) mt5=1; shift ;;
    --) shift; host_args=("$@"); break ;;
    *) echo "usage: $0 [--mt5] [--seconds N] [--out FILE] [--headless] [--no-build] [-- HOST-ARGS...]" >&2; exit 2 ;;
  esac
done

# Without arguments for the host, its trader places a few orders and opens the order table.
[ ${#host_args[@]} -eq 0 ] && host_args=(--show-orders)

# shellcheck source=wine-common.sh
source scripts/wine-common.sh
preset="${ZTM_DEMO_PRESET:-}"
if [ -z "$preset" ]; then
  bash scripts/setup.sh || exit 1
  if [ "$mt5" -eq 1 ]; then
    preset=windows-x64 road="MetaTrader 5: the windows-x64 build under wine64"
  else
    { read -r preset; read -r road; } < <(ztm_windows_preset)
  fi
  echo "demo: $road"
  export ZTM_DEMO_PRESET="$preset"
fi
ztm_use_preset "$preset"
host="$root/build/$preset/tools/ztm-host/ztm-host.exe"
[ "$mt5" -eq 1 ] && host="$root/build/$preset/tools/ztm-host/ztm-host5.exe"
export WINEPREFIX="${WINEPREFIX:-$root/build/$preset/wine-demo}"

if [ "$inner" -eq 1 ]; then
  # On the private display: no window manager, so Wine frames the windows itself.
  ztm_unmanaged_windows Y
  "$ZTM_WINE" "$host" "${host_args[@]}" </dev/null &
  host_pid=$!
  for _ in $(seq 1 "$seconds"); do
    sleep 1
    kill -0 "$host_pid" 2>/dev/null || break
  done
  if ! kill -0 "$host_pid" 2>/dev/null; then
    wait "$host_pid"
    echo "demo: ztm-host.exe ended by itself within $seconds s (exit $?)" >&2
    ztm_stop_wineserver "$WINEPREFIX"
    exit 1
  fi
  bash scripts/screenshot.sh "$out"
  status=$?
  # The host has no other way to be told to end; this ends every program of the demo prefix.
  "$WINESERVER" -k
  wait "$host_pid" 2>/dev/null
  ztm_stop_wineserver "$WINEPREFIX"
  [ "$status" -eq 0 ] && echo "demo: screenshot in ${out#"$root"/}"
  exit "$status"
fi

if [ "$build" -eq 1 ]; then
  mkdir -p build
  echo "demo: building the $preset preset (log: build/demo-build.log)"
  if ! { cmake --preset "$preset" && cmake --build "build/$preset" -j "$(nproc)"; } >build/demo-build.log 2>&1; then
    tail -n 40 build/demo-build.log
    echo "demo: the build failed" >&2
    exit 1
  fi
fi
if [ ! -f "$host" ]; then
  echo "demo: ${host#"$root"/} was not built" >&2
  exit 1
fi
ztm_make_prefix "$WINEPREFIX" || exit 1

if [ -n "${DISPLAY:-}" ] && [ "$headless" -eq 0 ]; then
  # A real desktop has a window manager: let it frame the windows.
  ztm_unmanaged_windows N
  "$ZTM_WINE" "$host" "${host_args[@]}"
  status=$?
  ztm_stop_wineserver "$WINEPREFIX"
  exit "$status"
fi

mt5_flag=()
[ "$mt5" -eq 1 ] && mt5_flag=(--mt5)
exec scripts/with-xvfb.sh bash scripts/demo.sh "${mt5_flag[@]}" --inner --no-build --seconds "$seconds" --out "$out" -- "${host_args[@]}"
