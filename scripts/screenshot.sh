#!/usr/bin/env bash
# screenshot.sh OUT.png: the whole X display named by DISPLAY, as a PNG.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUT.png" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "screenshot: DISPLAY is not set (run under scripts/with-xvfb.sh)" >&2
  exit 2
fi
# ImageMagick's own convert, even where something else named convert comes first on PATH.
convert=convert
[ -x /usr/bin/convert ] && convert=/usr/bin/convert

out="$1"
mkdir -p "$(dirname "$out")"
# Written beside the target and renamed, so a reader never sees half a picture.
tmp="$(mktemp "$(dirname "$out")/.screenshot.XXXXXX")"
trap 'rm -f "$tmp"' EXIT
xwd -root -silent -display "$DISPLAY" | "$convert" xwd:- png:"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$out"
trap - EXIT
