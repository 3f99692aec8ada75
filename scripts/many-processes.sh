#!/usr/bin/env bash
# many-processes.sh [SECONDS]: two and then four processes, each with two panels (threads on
# one store), add and remove ticket entries, save presets and apply them on one settings file
# for SECONDS (default 60). Then every entry added and not removed and every saved preset must
# be in the file, exactly one set flagged current, and that set the one applied last.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-60}"
cmake --preset native >/dev/null
cmake --build build/native -j2 --target store-stress >/dev/null
tool=build/native/tools/store-stress/store-stress
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0

for count in 2 4; do
  file="$work/settings-$count.json"
  pids=()
  for ((i = 1; i <= count; i++)); do
    "$tool" panels "$file" "p$i" "$seconds" "$work/log-$count-$i" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || { echo "a process failed"; status=1; }; done
  python3 - "$file" "$work"/log-"$count"-* <<'PY' || status=1
import json, sys
store = json.load(open(sys.argv[1]))
sets = [s[0]["v"] for s in store["AllSettingsList"]]
flagged = [s[0]["v"] for s in store["AllSettingsList"] if s[4]["v"] is True]
tickets = {e[0]["v"] for e in store["TicketPartialCloseList"]}
kept, presets, applies = set(), set(), []
for log in sys.argv[2:]:
    for line in open(log):
        kind, *rest = line.split()
        if kind == "ticket": kept.add(int(rest[0]))
        elif kind == "set": presets.add(rest[0])
        elif kind == "applied": applies.append((float(rest[2]), float(rest[1]), rest[0]))
applies.sort()
last_end, last_start, last = applies[-1]
# Saves of applies whose times overlap the last one's may have landed in either order.
candidates = {name for end, start, name in applies if end >= last_start}
problems = []
if kept - tickets: problems.append(f"{len(kept - tickets)} ticket entries lost")
if len(store["TicketPartialCloseList"]) != len(tickets): problems.append("a ticket entry twice")
if presets - set(sets): problems.append(f"{len(presets - set(sets))} presets lost")
if len(flagged) != 1: problems.append(f"{len(flagged)} sets flagged current")
elif flagged[0] not in candidates: problems.append(f"{flagged[0]} flagged, {last} applied last")
procs = len(sys.argv) - 2
print(f"{procs} processes: {len(kept)} entries kept, {len(presets)} presets, "
      f"{len(applies)} applies; current {flagged}; " + ("; ".join(problems) or "nothing lost"))
sys.exit(1 if problems else 0)
PY
done
exit $status
