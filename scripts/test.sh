#!/usr/bin/env bash
# test.sh [PRESET...]: the one command that runs every test. Builds and tests each preset in turn
# (default: native, windows, no-32-bit, native-tsan, fuzz; fuzz runs each fuzz target over its
# seed corpus once). The Wine tests mostly wait, so while they run the presets after them are
# built beside them at the lowest priority. The windows tests (the shipped i686 DLL and programs) run under 32-bit Wine
# on a private Xvfb display, in a prefix copied fresh from the template for this run, and then
# the demo is run headless and its picture checked. Where 32-bit Wine cannot run a program,
# windows-x64 stands in, and the run says so. no-32-bit takes that fallback road on purpose,
# whatever this machine runs: the probe is pointed at a 32-bit loader that cannot start.
# A windows test program that fails runs once more, and the summary names it when it then passes.
# Goes on after a failure so that one run shows everything, exits non-zero if anything failed,
# and ends with one line: "N passed, N failed".
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
root="$PWD"
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(native windows no-32-bit native-tsan fuzz)
jobs="${ZTM_JOBS:-$(nproc)}"
logs="$root/build/test-logs"

passed=0 failed=0 skipped=0
stages=()
note() { printf '\n== %s\n' "$*"; }
stage() { stages+=("$(printf '%-14s %s' "$1" "$2")"); }

if ! bash scripts/setup.sh; then
  echo "setup.sh failed: the packages the builds need are missing"
  echo "0 passed, 1 failed"
  exit 1
fi
mkdir -p "$logs"

# shellcheck source=wine-common.sh
source scripts/wine-common.sh
template_job=""
if [[ " ${presets[*]} " == *" windows "* ]]; then
  # Mostly waiting on Wine, so it overlaps the compiles of the presets before it.
  ztm_windows_preset >"$logs/windows-preset" 2>"$logs/wine-template.log" &
  template_job=$!
fi

# Names of a JUnit file's tests that ended with `status` (fail, run).
junit_names() {
  grep -o "<testcase name=\"[^\"]*\"[^>]*status=\"$2\"" "$1" 2>/dev/null |
    sed 's/<testcase name="\([^"]*\)".*/\1/' | tr '\n' ' '
}

# Adds a ctest run's JUnit counts to the totals; sets run_counts and run_failed. Tests named in
# `again` (failed, then passed when run once more) count as passed, and are named.
count_junit() {
  local file="$1" again="${2:-}" tests fails disabled skips name names=""
  attr() { grep -o -m1 "$1=\"[0-9]*\"" "$file" 2>/dev/null | head -1 | grep -o '[0-9]*'; }
  tests="$(attr tests)" fails="$(attr failures)" disabled="$(attr disabled)" skips="$(attr skipped)"
  [ -n "$tests" ] || return 1
  fails=$((${fails:-0} - $(wc -w <<<"$again"))) skips=$((${disabled:-0} + ${skips:-0}))
  passed=$((passed + tests - fails - skips))
  failed=$((failed + fails))
  skipped=$((skipped + skips))
  run_failed=$fails
  run_counts="$((tests - fails - skips)) passed, $fails failed, $skips skipped"
  # The summary is often all a CI page keeps of a run: it names what failed.
  for name in $(junit_names "$file" fail); do
    [[ " $again " == *" $name "* ]] || names+="$name "
  done
  [ -z "$names" ] || run_counts="$run_counts: ${names% }"
  [ -z "$again" ] || run_counts="$run_counts; passed when run again: ${again% }"
}

# The windows tests under Wine on a private display; ctest's options after the preset's.
# Wine's desktop process holds the display: the prefix's programs end before Xvfb does.
# The prefix's wineserver is started first: two programs starting it at the same moment in a
# fresh prefix race for its socket folder, and one of them fails.
wine_ctest() {
  scripts/with-xvfb.sh bash -c '
    source scripts/wine-common.sh
    "$WINESERVER" -p10
    ctest --test-dir "$@"; status=$?
    ztm_stop_wineserver "$WINEPREFIX"
    exit $status' _ "build/$1" "${@:2}"
}

run_ctest() {
  local preset="$1" junit="$root/build/$1/ctest-junit.xml" status again=""
  local options=(--output-on-failure -j "$jobs" --timeout 600)
  rm -f "$junit" "$junit.again"
  if [[ "$preset" == windows* ]]; then
    wine_ctest "$preset" "${options[@]}" --output-junit "$junit"
    status=$?
    if [ "$status" -ne 0 ] && [ -n "$(junit_names "$junit" fail)" ]; then
      # Wine now and then stalls a test's windows on a loaded machine: a failed program runs
      # once more. The summary names what passed so, and the end of the log still shows what
      # its first run said.
      note "$preset: the failed tests once more"
      wine_ctest "$preset" "${options[@]}" --rerun-failed --output-junit "$junit.again"
      status=$?
      again="$(junit_names "$junit.again" run)"
    fi
  else
    ctest --test-dir "build/$preset" "${options[@]}" --output-junit "$junit"
    status=$?
  fi
  if ! count_junit "$junit" "$again"; then
    failed=$((failed + 1))
    stage "$preset" "ctest gave no results (exit $status)"
  elif [ "$status" -ne 0 ] && [ "$run_failed" -eq 0 ]; then
    # ctest failed with no failed test (it could not start one, say): still a failure.
    failed=$((failed + 1))
    stage "$preset" "$run_counts; ctest exited with $status"
  else
    stage "$preset" "$run_counts"
  fi
}

# The demo command as the README gives it, headless: it must choose the build just tested and
# write a picture with more than a handful of colours (a panel, not an empty screen). Counts as
# one test.
run_demo() {
  local preset="$1" picture="$logs/demo-$1.png" log="$logs/demo-$1.log" colours=0
  note "$preset: demo"
  rm -f "$picture"
  env -u WINEPREFIX -u DISPLAY bash scripts/demo.sh --headless --out "$picture" >"$log" 2>&1
  [ -f "$picture" ] && colours="$(identify -format %k "$picture" 2>/dev/null)"
  if grep -q "^demo: building the $preset preset" "$log" && [ "${colours:-0}" -ge 16 ]; then
    passed=$((passed + 1))
    stage demo "${picture#"$root"/}: $colours colours"
  else
    tail -n 20 "$log"
    failed=$((failed + 1))
    stage demo "FAILED: no picture of the $preset build's panel (see ${log#"$root"/})"
  fi
}

# The road of a machine without 32-bit programs, whatever this one runs. Counts the probe's choice
# as one test.
run_no_32_bit() {
  local loader="$root/build/no-32-bit/wine" saved="$ZTM_WINE32" preset road
  mkdir -p "$(dirname "$loader")"
  printf '#!/bin/sh\necho "$0: cannot execute binary file: Exec format error" >&2\nexit 126\n' >"$loader"
  chmod +x "$loader"
  note "no-32-bit: the probe with a 32-bit loader that cannot start"
  export ZTM_WINE32="$loader"
  { read -r preset; read -r road; } < <(ztm_windows_preset 2>/dev/null)
  if [ "$preset" != windows-x64 ]; then
    failed=$((failed + 1))
    stage no-32-bit "FAILED: the probe chose ${preset:-nothing}, not windows-x64"
  else
    passed=$((passed + 1))
    stage no-32-bit "the probe chose $road"
    if [ "$tested_x64" -eq 1 ]; then
      stage windows-x64 "tested above"
    else
      run_preset windows-x64
    fi
  fi
  ZTM_WINE32="$saved"
}

build() { cmake --preset "$1" && cmake --build "build/$1" -j "$jobs"; }

# The builds of the presets still to come, one after another at the lowest priority, while a
# Wine stage's tests wait: each one's exit status lands in $logs/PRESET.built.
queued=() queue_job=""
queue_builds() {
  local preset wanted=()
  for preset in "$@"; do
    [[ " ${queued[*]} " == *" $preset "* ]] || wanted+=("$preset")
  done
  [ ${#wanted[@]} -gt 0 ] || return 0
  [ -z "$queue_job" ] || wait "$queue_job"
  queued+=("${wanted[@]}")
  for preset in "${wanted[@]}"; do rm -f "$logs/$preset.built"; done
  nice -n 19 bash -c "jobs=$jobs; $(declare -f build)"'
    for preset; do build "$preset" >"$0/$preset.log" 2>&1; echo $? >"$0/$preset.built"; done' \
    "$logs" "${wanted[@]}" &
  queue_job=$!
}

# The presets after the one the run is at, as built: no-32-bit's is windows-x64's, unless that
# was tested already or is the one being tested.
presets_after() {
  local preset later=0
  for preset in "${presets[@]}"; do
    if [ "$later" -eq 1 ]; then
      if [ "$preset" = no-32-bit ]; then
        [ "$tested_x64" -eq 1 ] || [ "$1" = windows-x64 ] || echo windows-x64
      elif [ "$preset" != windows ] && [ "$preset" != "$1" ]; then
        echo "$preset"
      fi
    fi
    [ "$preset" != "$at_preset" ] || later=1
  done
}

# Builds `preset` now, or waits for its queued build; returns its exit status.
build_or_wait() {
  local preset="$1" log="$logs/$1.log"
  if [[ " ${queued[*]} " == *" $preset "* ]]; then
    while [ ! -f "$logs/$preset.built" ] && kill -0 "$queue_job" 2>/dev/null; do sleep 2; done
    [ -f "$logs/$preset.built" ] || return 1
    return "$(cat "$logs/$preset.built")"
  fi
  build "$preset" >"$log" 2>&1
}

tested_x64=0
run_preset() {
  local preset="$1" log started=$SECONDS road status
  if [ "$preset" = no-32-bit ]; then
    run_no_32_bit
    return
  fi
  if [ "$preset" = windows ] && [ -n "$template_job" ]; then
    wait "$template_job" || true
    template_job=""
    cat "$logs/wine-template.log"
    { read -r preset; read -r road; } <"$logs/windows-preset"
    [ -n "$preset" ] || preset=windows
    stage windows "${road:-the probe said nothing}"
  fi
  log="$logs/$preset.log"
  note "$preset: configure and build (log: ${log#"$root"/})"
  build_or_wait "$preset"
  status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    failed=$((failed + 1))
    stage "$preset" "configure or build FAILED (see ${log#"$root"/})"
    return
  fi
  echo "built in $((SECONDS - started)) s"
  if [[ "$preset" == windows* ]]; then
    ztm_use_preset "$preset"
    export WINEPREFIX="$root/build/$preset/wine-prefix"
    if ! ztm_make_prefix "$WINEPREFIX" fresh; then
      failed=$((failed + 1))
      stage "$preset" "no Wine prefix (see ${logs#"$root"/}/wine-template.log)"
      return
    fi
    # shellcheck disable=SC2046
    queue_builds $(presets_after "$preset")
  fi
  note "$preset: tests"
  started=$SECONDS
  run_ctest "$preset"
  echo "tested in $((SECONDS - started)) s"
  [ "$preset" != windows-x64 ] || tested_x64=1
  [[ "$preset" != windows* ]] || run_demo "$preset"
}

total_started=$SECONDS
for at_preset in "${presets[@]}"; do
  run_preset "$at_preset"
done
[ -z "$template_job" ] || wait "$template_job"
[ -z "$queue_job" ] || wait "$queue_job"

# A CI page keeps the end of the log: repeat there what each failed test's assertions said and
# the last lines it printed.
# The no-32-bit stage tests the windows-x64 build.
tested=("${presets[@]}")
if [ "$tested_x64" -eq 1 ] && [[ " ${presets[*]} " != *" windows-x64 "* ]]; then
  tested+=(windows-x64)
fi
for at_preset in "${tested[@]}"; do
  awk -v preset="$at_preset" '
    /<testcase / { failing = /status="fail"/; if (failing) { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name); n = 0 } }
    failing && /<system-out>/ { inside = 1; sub(/.*<system-out>/, "") }
    failing && inside { if (/<\/system-out>/) { inside = 0; sub(/<\/system-out>.*/, "") }
                        if (/: Failure$/) said = 4
                        if (said > 0) { asserted = asserted $0 "\n"; said-- }
                        lines[n++ % 25] = $0
                        if (!inside) { print "\n== " preset ": what " name "'"'"'s assertions said"
                                       printf "%s", asserted
                                       print "== " preset ": the end of " name "'"'"'s output"
                                       for (i = (n > 25 ? n - 25 : 0); i < n; i++) print lines[i % 25]
                                       failing = 0; asserted = "" } }
  ' "$root/build/$at_preset/ctest-junit.xml" 2>/dev/null
done

note "summary ($((SECONDS - total_started)) s)"
printf '%s\n' "${stages[@]}"
if [ "$skipped" -gt 0 ]; then
  echo "$passed passed, $failed failed, $skipped skipped"
else
  echo "$passed passed, $failed failed"
fi
[ "$failed" -eq 0 ]
