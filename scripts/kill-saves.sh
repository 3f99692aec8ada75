#!/usr/bin/env bash
# kill-saves.sh [ROUNDS]: starts a process that saves settings sets and ticket entries in a loop,
# kills it with SIGKILL at a random moment, and checks the store: it opens without a message,
# holds the sets of every save the process reported (plus at most the one in flight), and
# nothing was moved aside as corrupt. ROUNDS defaults to 300.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
rounds="${1:-300}"
cmake --preset native >/dev/null
cmake --build build/native -j2 --target store-stress >/dev/null
tool=build/native/tools/store-stress/store-stress
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
file="$work/settings.json"
export ASAN_OPTIONS=detect_leaks=0  # a killed process leaks by definition

expected=0 inflight=0 failures=0
for ((round = 1; round <= rounds; round++)); do
  "$tool" saves "$file" "r$round-" >"$work/out" 2>"$work/err" &
  pid=$!
  # Up to 1.2 s: past the program's start, into its saves.
  delay=$((RANDOM % 1200))
  sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  confirmed=$(grep -c '^saved' "$work/out" || true)
  expected=$((expected + confirmed))
  if ! line="$("$tool" check "$file" 2>"$work/check-err")"; then
    echo "round $round: the store did not open cleanly: $(cat "$work/check-err")"
    failures=$((failures + 1))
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
echo "$rounds kills, $expected sets saved in all, $inflight saves landed in flight, $failures failures"
[ "$failures" -eq 0 ]
