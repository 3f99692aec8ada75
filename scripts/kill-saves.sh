#!/usr/bin/env bash
# kill-saves.sh [--wine] [ROUNDS]: starts a process that saves settings sets and ticket entries in
# a loop, kills it at a random moment, and checks the store: it opens without a message, holds
# the sets of every save the process reported (plus at most the one in flight), and nothing was
# moved aside as corrupt. ROUNDS defaults to 300.
#
# Natively the process is killed with SIGKILL. With --wine the 32-bit Windows build (the store's
# Win32 file operations, as the DLL has them) runs under Wine: store-stress.exe starts the saving
# process itself and ends it with TerminateProcess; the check runs under Wine too. Its Wine
# prefix is build/windows/wine-prefix-kill-saves.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
wine=false
if [ "${1:-}" = --wine ]; then
  wine=true
  shift
fi
rounds="${1:-300}"
work="$(mktemp -d)"
file="$work/settings.json"

# Each flavour defines save_and_kill ROUND DELAY_MS, false unless the saving process ran until it
# was killed, and check_store, which prints what the store holds.
if $wine; then
  # shellcheck source=scripts/wine-common.sh
  source scripts/wine-common.sh
  cmake --preset windows >/dev/null
  cmake --build build/windows -j2 --target store-stress >/dev/null
  tool=build/windows/tools/store-stress/store-stress.exe
  export WINEPREFIX="$PWD/build/windows/wine-prefix-kill-saves"
  ztm_make_prefix "$WINEPREFIX"
  trap 'ztm_stop_wineserver "$WINEPREFIX"; rm -rf "$work"' EXIT
  # Wine's drive Z: is the Linux root.
  store="Z:$file"
  save_and_kill() {
    "$ZTM_WINE" "$tool" terminate-after "$2" saves "$store" "r$1-" </dev/null >"$work/out" 2>"$work/err"
  }
  check_store() { "$ZTM_WINE" "$tool" check "$store" </dev/null; }
else
  cmake --preset native >/dev/null
  cmake --build build/native -j2 --target store-stress >/dev/null
  tool=build/native/tools/store-stress/store-stress
  trap 'rm -rf "$work"' EXIT
  export ASAN_OPTIONS=detect_leaks=0  # a killed process leaks by definition
  save_and_kill() {
    local pid status=0
    "$tool" saves "$file" "r$1-" >"$work/out" 2>"$work/err" &
    pid=$!
    sleep "$(($2 / 1000)).$(printf '%03d' $(($2 % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || status=$?
    [ "$status" -eq 137 ]
  }
  check_store() { "$tool" check "$file"; }
fi

started=$SECONDS
expected=0 inflight=0 failures=0
for ((round = 1; round <= rounds; round++)); do
  # Up to 1.2 s: past the program's start, into its saves.
  if ! save_and_kill "$round" $((RANDOM % 1200)); then
    echo "round $round: the saving process was not killed as planned: $(cat "$work/err")"
    failures=$((failures + 1))
  fi
  confirmed=$(grep -c '^saved' "$work/out" || true)
  expected=$((expected + confirmed))
  if ! line="$(check_store 2>"$work/check-err")"; then
    echo "round $round: the store did not open cleanly: $(cat "$work/check-err")"
    failures=$((failures + 1))
    continue
  fi
  sets=$(sed -n 's/^sets \([0-9]*\).*/\1/p' <<<"$line")
  # The save in flight at the kill may or may not have landed: old or new content.
  if [ "$sets" -ne "$expected" ] && [ "$sets" -ne $((expected + 1)) ]; then
    echo "round $round: $sets sets, expected $expected or $((expected + 1))"
    failures=$((failures + 1))
  fi
  [ "$sets" -eq $((expected + 1)) ] && inflight=$((inflight + 1))
  expected=$sets
  if compgen -G "$file.corrupt*" >/dev/null; then
    echo "round $round: a file was moved aside as corrupt"
    failures=$((failures + 1))
  fi
done
echo "$rounds kills, $expected sets saved in all, $inflight saves landed in flight," \
  "$failures failures, $((SECONDS - started)) s"
[ "$failures" -eq 0 ]
