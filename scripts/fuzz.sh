#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: runs each libFuzzer target (default: all) for SECONDS (default
# 600) from its seed corpus, with ASan, UBSan and leak checks. New inputs go to a scratch
# corpus under build/fuzz/, not into the repository's seeds. Stops at the first finding; the
# crashing input is left as build/fuzz/crash-*.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settings_file number_text hour_text host_strings)
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j2 >/dev/null
for target in "${targets[@]}"; do
  scratch="build/fuzz/corpus-$target"
  mkdir -p "$scratch"
  echo "== $target, $seconds s"
  log="build/fuzz/fuzz-$target.log"
  status=0
  (cd build/fuzz && "fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
     -max_len=65536 "corpus-$target" "../../fuzz/corpus/$target") >"$log" 2>&1 || status=$?
  grep -E '^#[0-9]+ +DONE|^stat::(number_of_executed_units|peak_rss_mb)|ERROR|SUMMARY|runtime error' \
    "$log" || true
  [ "$status" -eq 0 ] || { echo "$target failed (exit $status), see $log"; exit 1; }
done
