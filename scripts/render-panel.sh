#!/usr/bin/env bash
# render-panel.sh [SCALE]: builds tools/render-panel, shows the panel under Wine on a private
# Xvfb display (or DISPLAY when set), and writes out/panel-default.png and
# out/panel-both-sides.png as the rows start, and the same with every row shown as
# out/panel-*-all-rows.png, the About box as out/about.png, the presets window as
# out/presets.png and the order table with one row being edited as out/order-table.png and
# with three column groups hidden as out/order-table-columns.png, and the options window on
# each of its five tabs as out/options-1.png to out/options-5.png (with SCALE, e.g. 1.5, the
# files end in -SCALE.png; the order table follows the screen's scale).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/windows"
out="$root/out"
scale="${1:-1}"

[ -f "$build/CMakeCache.txt" ] || cmake --preset windows -S "$root" >/dev/null
cmake --build "$build" --target render-panel -j1 >/dev/null

convert=convert
[ -x /usr/bin/convert ] && convert=/usr/bin/convert

work="$(mktemp -d "${TMPDIR:-/tmp}/ztm-render.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Wine maps drive Z: to the Linux root.
"$root/scripts/wine-run.sh" "$build/tools/render-panel/render-panel.exe" "Z:${work//\//\\}" "$scale"

mkdir -p "$out"
suffix=""
[ "$scale" = 1 ] || suffix="-$scale"
for name in panel-default panel-both-sides panel-default-all-rows panel-both-sides-all-rows about presets order-table order-table-columns \
    options-1 options-2 options-3 options-4 options-5; do
  "$convert" "bmp:$work/$name.bmp" "png:$out/$name$suffix.png"
  echo "$out/$name$suffix.png"
done
