#!/usr/bin/env bash
# package.sh [--dll FILE] [--dll64 FILE] [--out DIR] | --name: the release as a trader receives
# it, in DIR (default build/package):
#   ZelvanTradeManager-VERSION.zip        laid out as a terminal's data folder (MQL4 for
#                                         MetaTrader 4, MQL5 for MetaTrader 5), with INSTALL.txt
#   ZelvanTradeManager-VERSION-setup.exe  the installer (installer/ZelvanTradeManager.nsi)
# --dll is MetaTrader 4's DLL (i686), --dll64 MetaTrader 5's (x86_64); without one, it builds
# that DLL first (preset windows, resp. windows-x64, that target only). Each must be a DLL of its
# machine, or nothing is packaged. --name prints the packages' base name and nothing else.
# VERSION is the one in the root CMakeLists.txt.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
usage="usage: $0 [--dll FILE] [--dll64 FILE] [--out DIR] | --name"
dll="" dll64="" out="$root/build/package"
while [ $# -gt 0 ]; do
  case "$1" in
    --dll|--dll64|--out) [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; } ;;&
    --dll) dll="$(realpath "$2")"; shift 2 ;;
    --dll64) dll64="$(realpath "$2")"; shift 2 ;;
    --out) out="$(realpath -m "$2")"; shift 2 ;;
    --name) name_only=1; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done

version="$(sed -n 's/^project(ZelvanTradeManager VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' \
  "$root/CMakeLists.txt")"
if [ -z "$version" ]; then
  echo "package: no version in the project() line of $root/CMakeLists.txt" >&2
  exit 1
fi
name="ZelvanTradeManager-$version"
if [ -n "${name_only:-}" ]; then
  echo "$name"
  exit 0
fi

for tool in zip makensis x86_64-w64-mingw32-objdump; do
  command -v "$tool" >/dev/null || { echo "package: $tool is missing (scripts/setup.sh)" >&2; exit 1; }
done

# build_dll PRESET: builds the DLL of PRESET and prints its path.
build_dll() {
  (cd "$root" && cmake --preset "$1" >/dev/null &&
    cmake --build "build/$1" -j "${ZTM_JOBS:-2}" --target ZelvanTradeManager >&2) || exit 1
  echo "$root/build/$1/host/ZelvanTradeManager.dll"
}
[ -n "$dll" ] || dll="$(build_dll windows)"
[ -n "$dll64" ] || dll64="$(build_dll windows-x64)"

# expect_dll FILE FORMAT MAGIC WHAT: fails unless FILE is a PE DLL of objdump's FORMAT with the
# optional header MAGIC. The terminal kinds load only their own machine's DLL: one in the other's
# folder would fail at the trader's first chart, not here.
expect_dll() {
  local info found
  info="$(x86_64-w64-mingw32-objdump -p "$1" 2>/dev/null)" || info=""
  if ! grep -q "file format $2\$" <<<"$info" || ! grep -qP '^\tDLL$' <<<"$info" ||
    ! grep -qE "^Magic[[:space:]]+[0-9a-f]+[[:space:]]+\($3\)\$" <<<"$info"; then
    found="$(sed -n 's/.*file format //p; s/^Magic.*(\(.*\))$/\1/p; s/^\tDLL$/DLL/p' <<<"$info" |
      paste -sd' ')"
    echo "package: $1 is not $4, a ${3//\\/} DLL ($2); it is: ${found:-no PE file}" >&2
    exit 1
  fi
}
expect_dll "$dll" pei-i386 PE32 "MetaTrader 4's DLL (--dll)"
expect_dll "$dll64" pei-x86-64 'PE32\+' "MetaTrader 5's DLL (--dll64)"

# The data folder as the terminals have it; the zip and the installer both take it from here.
stage="$out/stage"
rm -rf "$stage" "$out/$name.zip" "$out/$name-setup.exe"
mkdir -p "$stage/MQL4/Libraries" "$stage/MQL4/Include" "$stage/MQL4/Experts" \
  "$stage/MQL5/Libraries" "$stage/MQL5/Include" "$stage/MQL5/Experts"
cp "$dll" "$stage/MQL4/Libraries/ZelvanTradeManager.dll"
cp "$root/mql4/Include/ZelvanTradeManager.mqh" "$root/mql/Include/ZelvanTradeManagerCommon.mqh" \
  "$stage/MQL4/Include/"
cp "$root/mql4/Experts/ZelvanTradeManager.mq4" "$stage/MQL4/Experts/"
cp "$dll64" "$stage/MQL5/Libraries/ZelvanTradeManager.dll"
cp "$root/mql5/Include/ZelvanTradeManager.mqh" "$root/mql/Include/ZelvanTradeManagerCommon.mqh" \
  "$stage/MQL5/Include/"
cp "$root/mql5/Experts/ZelvanTradeManager.mq5" "$stage/MQL5/Experts/"
sed "s/@VERSION@/$version/" "$root/installer/INSTALL.txt" | sed 's/$/\r/' >"$stage/INSTALL.txt"

(cd "$stage" && zip -q -X -r "$out/$name.zip" INSTALL.txt MQL4 MQL5)
makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$stage" \
  -DSIZE4_KB="$(du -sk "$stage/MQL4" | cut -f1)" -DSIZE5_KB="$(du -sk "$stage/MQL5" | cut -f1)" \
  -DOUTFILE="$out/$name-setup.exe" \
  "$root/installer/ZelvanTradeManager.nsi"
echo "package: $out/$name.zip"
echo "package: $out/$name-setup.exe"
