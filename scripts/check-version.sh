#!/usr/bin/env bash
# check-version.sh VERSION RC: fails unless every place that shows the product's version shows
# VERSION, the root CMakeLists.txt's (CMake passes it): the DLL's version resource RC as CMake
# wrote it from its template, both advisors' (MetaTrader 4's and 5's) #property version and
# start-up line, the packages' names. An advisor's #property is MAJOR.MINOR with the minor in two
# digits ("1.00"), as MQL4 and MQL5 take it; the patch number shows in its start-up line.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -ne 2 ]; then
  echo "usage: $0 VERSION RC" >&2
  exit 2
fi
version="$1" rc="$2"
IFS=. read -r major minor patch <<<"$version"
failures=0

# expect WHAT FOUND WANTED
expect() {
  if [ "$2" = "$3" ]; then
    echo "ok: $1: $2"
  else
    echo "FAILED: $1: '$2', not '$3'"
    failures=$((failures + 1))
  fi
}
# The value of one of the resource's string entries.
rc_string() { sed -n "s/^ *VALUE \"$1\", *\"\(.*\)\"\r*$/\1/p" "$rc"; }

expect "resource FILEVERSION" "$(sed -n 's/^FILEVERSION *//p' "$rc")" "$major,$minor,$patch,0"
expect "resource PRODUCTVERSION" "$(sed -n 's/^PRODUCTVERSION *//p' "$rc")" "$major,$minor,$patch,0"
expect "resource FileVersion" "$(rc_string FileVersion)" "$version"
expect "resource ProductVersion" "$(rc_string ProductVersion)" "$version"
expect "resource ProductName" "$(rc_string ProductName)" "Zelvan Trade Manager"
expect "version numbers written into the resource template" \
  "$(grep -cE '[0-9]+[.,][0-9]+[.,][0-9]+' "$root/host/win32/ZelvanTradeManager.rc.in")" 0

for advisor in "$root/mql4/Experts/ZelvanTradeManager.mq4" "$root/mql5/Experts/ZelvanTradeManager.mq5"; do
  name="${advisor##*/}"
  expect "$name #property version" \
    "$(sed -n 's/^#property version *"\(.*\)"\r*$/\1/p' "$advisor")" "$(printf '%d.%02d' "$major" "$minor")"
  expect "$name ZTM_PRODUCT_VERSION" \
    "$(sed -n 's/^#define ZTM_PRODUCT_VERSION "\(.*\)"\r*$/\1/p' "$advisor")" "$version"
  # The start-up line is the first statement of OnInit and prints that define.
  expect "$name start-up line" \
    "$(sed -n '/^int OnInit()/,/^  }/p' "$advisor" | sed -n '3p' | grep -c 'Print("Zelvan Trade Manager ", ZTM_PRODUCT_VERSION, ')" 1
done

expect "package name" "$(bash "$root/scripts/package.sh" --name)" "ZelvanTradeManager-$version"
expect "version numbers written into the installer" \
  "$(grep -cE '[0-9]+\.[0-9]+\.[0-9]+' "$root/installer/ZelvanTradeManager.nsi")" 0

[ "$failures" -eq 0 ]
