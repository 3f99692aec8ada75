#!/usr/bin/env bash
# with-xvfb.sh CMD [ARGS...]: runs CMD with DISPLAY set to a private Xvfb server, then stops the
# server and returns CMD's status. The display number is chosen by Xvfb itself (-displayfd), so
# parallel runs on one machine never race for the same number.
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 CMD [ARGS...]" >&2
  exit 2
fi

screen="${ZTM_XVFB_SCREEN:-1280x1024x24}"
fdfile="$(mktemp "${TMPDIR:-/tmp}/ztm-xvfb.XXXXXX")"
log="$fdfile.log"

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fdfile" >"$log" 2>&1 &
xvfb_pid=$!

stop_xvfb() {
  if kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -f "$fdfile" "$log"
}
trap stop_xvfb EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb writes the number only once it accepts connections.
display=""
for _ in $(seq 1 300); do
  display="$(tr -d '[:space:]' <"$fdfile")"
  [ -n "$display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$display" ]; then
  echo "with-xvfb: Xvfb gave no display number within 30 s" >&2
  exit 1
fi

export DISPLAY=":$display"
"$@"
status=$?
exit "$status"
