#!/usr/bin/env bash
# package.sh [--dll FILE] [--out DIR] | --name: the release as a trader receives it, in DIR
# (default build/package):
#   ZelvanTradeManager-VERSION.zip        laid out as a terminal's data folder, with INSTALL.txt
#   ZelvanTradeManager-VERSION-setup.exe  the installer (installer/ZelvanTradeManager.nsi)
# Without --dll it builds the shipped DLL first (preset windows, that target only). --name prints
# the packages' base name and nothing else. VERSION is the one in the root CMakeLists.txt.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dll="" out="$root/build/package"
while [ $# -gt 0 ]; do
  case "$1" in
    --dll) dll="$(realpath "$2")"; shift 2 ;;
    --out) out="$(realpath -m "$2")"; shift 2 ;;
    --name) name_only=1; shift ;;
    *) echo "usage: $0 [--dll FILE] [--out DIR] | --name" >&2; exit 2 ;;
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

if [ -z "$dll" ]; then
  cd "$root"
  cmake --preset windows >/dev/null
  cmake --build build/windows -j "${ZTM_JOBS:-2}" --target ZelvanTradeManager
  dll="$root/build/windows/host/ZelvanTradeManager.dll"
fi
for tool in zip makensis; do
  command -v "$tool" >/dev/null || { echo "package: $tool is missing (scripts/setup.sh)" >&2; exit 1; }
done

# The data folder as the terminal has it; the zip and the installer both take it from here.
stage="$out/stage"
rm -rf "$stage" "$out/$name.zip" "$out/$name-setup.exe"
mkdir -p "$stage/MQL4/Libraries" "$stage/MQL4/Include" "$stage/MQL4/Experts"
cp "$dll" "$stage/MQL4/Libraries/ZelvanTradeManager.dll"
cp "$root/mql4/Include/ZelvanTradeManager.mqh" "$stage/MQL4/Include/"
cp "$root/mql4/Experts/ZelvanTradeManager.mq4" "$stage/MQL4/Experts/"
sed "s/@VERSION@/$version/" "$root/installer/INSTALL.txt" | sed 's/$/\r/' >"$stage/INSTALL.txt"

(cd "$stage" && zip -q -X -r "$out/$name.zip" INSTALL.txt MQL4)
makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$stage" -DSIZE_KB="$(du -sk "$stage/MQL4" | cut -f1)" \
  -DOUTFILE="$out/$name-setup.exe" \
  "$root/installer/ZelvanTradeManager.nsi"
echo "package: $out/$name.zip"
echo "package: $out/$name-setup.exe"
