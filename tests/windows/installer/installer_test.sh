#!/usr/bin/env bash
# installer_test.sh DLL HOLD_FILE WORK: packages DLL (scripts/package.sh, into WORK), with an
# x86_64 DLL of mingw-w64's runtime standing in for MetaTrader 5's, and runs its installer
# silently under 32-bit Wine for a trader with two MetaTrader 4 terminals and one MetaTrader 5
# terminal, each with files of the trader's own:
#   -. packaging with the two DLLs swapped fails; the zip holds what the installer installs;
#   0. before any terminal exists, it says so and exits with 1;
#   1. running terminals hold the DLL in the first MT4 terminal and in the MT5 one (HOLD_FILE
#      stands in for them): the installer leaves those as they were, installs into the other MT4
#      terminal, and exits with 3;
#   2. run again, the terminals closed: each terminal gets its kind's files (MQL4's or MQL5's)
#      byte for byte, recorded once each;
#   3. the uninstaller registered in HKCU removes exactly those files; DLLs still held stay,
#      with the uninstaller registered for them (exit code 3), until a second run.
# The trader's own files stay untouched throughout. Runs in the Windows tests' prefix (WINEPREFIX,
# else the build's), whose made-up user's terminals it replaces: only in a prefix made by these
# scripts. Exits 77 (a skip) where the build is the x86_64 one: there no 32-bit program starts,
# and the installer is one.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
if [ $# -ne 3 ]; then
  echo "usage: $0 DLL HOLD_FILE WORK" >&2
  exit 2
fi
dll="$(realpath "$1")" holder="$(realpath "$2")" work="$(realpath -m "$3")"
# shellcheck source=../../../scripts/wine-common.sh
source "$root/scripts/wine-common.sh"

if [ "$(ztm_pe_machine "$dll")" != i386 ]; then
  echo "SKIPPED: the installer is a 32-bit program; this x86_64 build is for machines where none starts"
  exit 77
fi
if [ -z "${DISPLAY:-}" ]; then
  # One display for the whole run: the holder and the installers share the prefix's wineserver.
  exec "$root/scripts/with-xvfb.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
export WINEPREFIX="${WINEPREFIX:-$(dirname "$(dirname "$dll")")/wine-prefix}"
ztm_make_prefix "$WINEPREFIX" || exit 1
if [ ! -f "$WINEPREFIX/.ztm-template" ]; then
  echo "FAILED: $WINEPREFIX was not made by these scripts; its terminals are not this test's to replace"
  exit 1
fi
profile="$WINEPREFIX/drive_c/users/${USER:-$(id -un)}"
if [ ! -d "$profile/AppData/Roaming" ]; then
  echo "FAILED: no AppData\\Roaming in $profile"
  exit 1
fi
terminals="$profile/AppData/Roaming/MetaQuotes/Terminal"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZelvanTradeManager'
wine_run() { "$root/scripts/wine-run.sh" "$@"; }
registered() { "$ZTM_WINE" reg query "$key" >/dev/null 2>&1; }
unregistered() { ! registered; }
windows_path() { local p="${1//\//\\}"; printf 'Z:%s' "$p"; }

failures=0
check() { # check WHAT COMMAND...: a failed command fails the test, with WHAT
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
same_text() { [ "$1" = "$2" ] || { diff <(echo "$1") <(echo "$2"); return 1; }; }
# Every file under the terminals' folder with its checksum, one a line, sorted.
manifest() { (cd "$terminals" && find . -type f -print0 | xargs -0 -r sha256sum | sort -k2); }
# The release's files in a terminal's MQL4 or MQL5 folder.
release_files() {
  echo Libraries/ZelvanTradeManager.dll Include/ZelvanTradeManager.mqh \
    Include/ZelvanTradeManagerCommon.mqh "Experts/ZelvanTradeManager.mq${1#MQL}"
}
# MANIFEST without the release's files in the folders TERMINAL/MQL4 or TERMINAL/MQL5...
without_release() {
  local text="$1" folder file
  shift
  for folder in "$@"; do
    for file in $(release_files "${folder#*/}"); do
      text="$(grep -vF "  ./$folder/$file" <<<"$text")"
    done
  done
  echo "$text"
}
# MANIFEST with the release's files, as the package's stage has them, in the folders
# TERMINAL/MQL4 or TERMINAL/MQL5...
with_release() {
  local folder file
  { without_release "$@"
    shift
    for folder in "$@"; do
      for file in $(release_files "${folder#*/}"); do
        echo "$(sha256sum <"$stage/${folder#*/}/$file" | cut -d' ' -f1)  ./$folder/$file"
      done
    done; } | sort -k2
}

# hold FILE...: running terminals hold each FILE from now until let_go.
hold() {
  local file i=0 job
  rm -rf "$work/hold"
  holder_jobs=()
  for file in "$@"; do
    mkdir -p "$work/hold/$i"
    wine_run "$holder" "$(windows_path "$file")" "$(windows_path "$work/hold/$i/ready")" \
      "$(windows_path "$work/hold/release")" &
    job=$!
    holder_jobs+=("$job")
    while [ ! -f "$work/hold/$i/ready" ] && kill -0 "$job" 2>/dev/null; do sleep 0.1; done
    [ -f "$work/hold/$i/ready" ] || { echo "FAILED: the holder could not hold $file"; return 1; }
    i=$((i + 1))
  done
}
let_go() { touch "$work/hold/release"; wait "${holder_jobs[@]}"; }

# MetaTrader 5's DLL: this i686 build has none, and what is tested here is where the files go;
# package.sh still checks that the stand-in is an x86_64 DLL.
dll64="$(for dir in /usr/x86_64-w64-mingw32 /usr/lib/gcc/x86_64-w64-mingw32; do
  find "$dir" -name '*.dll' 2>/dev/null | sort; done | head -n1)"
if [ -z "$dll64" ]; then
  echo "FAILED: no x86_64 DLL of mingw-w64 to stand in for MetaTrader 5's (scripts/setup.sh)"
  exit 1
fi
echo "== packaging, $dll64 standing in for MetaTrader 5's DLL"
mkdir -p "$work"
bash "$root/scripts/package.sh" --dll "$dll64" --dll64 "$dll" --out "$work/swapped" 2>"$work/swapped.log"
check "packaging with the two DLLs swapped fails" [ "$?" -ne 0 ]
check "and says which is not what it should be" grep -q "is not MetaTrader 4's DLL" "$work/swapped.log"
check "and makes no installer" [ -z "$(ls "$work"/swapped/*.exe 2>/dev/null)" ]
bash "$root/scripts/package.sh" --dll "$dll" --dll64 "$dll64" --out "$work/package" || exit 1
setup="$(ls "$work"/package/ZelvanTradeManager-*-setup.exe)"
stage="$work/package/stage"
check "the stage holds the i686 DLL for MQL4" cmp "$dll" "$stage/MQL4/Libraries/ZelvanTradeManager.dll"
check "and the x86_64 one for MQL5" cmp "$dll64" "$stage/MQL5/Libraries/ZelvanTradeManager.dll"
for kind in MQL4 MQL5; do
  for file in Include/ZelvanTradeManager.mqh "Experts/ZelvanTradeManager.mq${kind#MQL}"; do
    check "the stage's $kind/$file is the tree's" cmp "$root/${kind,,}/$file" "$stage/$kind/$file"
  done
  check "the stage's $kind holds what both advisors share" \
    cmp "$root/mql/Include/ZelvanTradeManagerCommon.mqh" "$stage/$kind/Include/ZelvanTradeManagerCommon.mqh"
done
rm -rf "$work/unzipped"
mkdir -p "$work/unzipped"
unzip -q "${setup%-setup.exe}.zip" -d "$work/unzipped"
check "the zip holds the stage, and only it" diff -r "$stage" "$work/unzipped"

# The made-up user: two MT4 terminals (origin.txt in UTF-16 as MetaTrader writes it, and in ANSI),
# an MT5 terminal, MetaTrader's shared folder; an older DLL of ours in the first, an older advisor
# in the second.
rm -rf "$terminals" "$profile/AppData/Local/Programs/ZelvanTradeManager"
"$ZTM_WINE" reg delete "$key" /f >/dev/null 2>&1
mt4a="$terminals/2C68BEF2D5E9A2C1A4C3F1D7B6E8A9F0" mt4b="$terminals/97D2B3A1C0F4E5D6A7B8C9D0E1F2A3B4"
mt5="$terminals/D0E8209F77C8CF37AD8BF550E51FF075"
echo "== 0. no terminal yet"
mkdir -p "$terminals/Common/Files"
wine_run "$setup" /S
check "the installer exits with 1" [ "$?" -eq 1 ]
check "nothing is registered" unregistered

mkdir -p "$mt4a/MQL4/Experts" "$mt4a/MQL4/Libraries" "$mt4a/MQL4/Include" \
  "$mt4b/MQL4/Experts" "$mt4b/MQL4/Files" "$mt5/MQL5/Experts" "$mt5/MQL5/Libraries" \
  "$terminals/Common/Files"
printf '\xff\xfe' >"$mt4a/origin.txt"
printf 'C:\\Program Files (x86)\\First Broker MT4\r\n' | iconv -f UTF-8 -t UTF-16LE >>"$mt4a/origin.txt"
printf 'D:\\Trading\\Second Broker MT4\r\n' >"$mt4b/origin.txt"
printf '\xff\xfe' >"$mt5/origin.txt"
printf 'C:\\Program Files\\Broker MT5\r\n' | iconv -f UTF-8 -t UTF-16LE >>"$mt5/origin.txt"
echo "// the trader's own advisor" >"$mt4a/MQL4/Experts/MyOwn.mq4"
echo "the trader's own library" >"$mt4a/MQL4/Libraries/other.dll"
echo "an older build of ours" >"$mt4a/MQL4/Libraries/ZelvanTradeManager.dll"
echo "// an older advisor of ours" >"$mt4b/MQL4/Experts/ZelvanTradeManager.mq4"
echo "the trader's notes" >"$mt4b/MQL4/Files/notes.txt"
echo "// the trader's own MT5 advisor" >"$mt5/MQL5/Experts/MyOwn.mq5"
echo "the trader's own MT5 library" >"$mt5/MQL5/Libraries/other.dll"
echo "an older MT5 build of ours" >"$mt5/MQL5/Libraries/ZelvanTradeManager.dll"
echo "shared between terminals" >"$terminals/Common/Files/shared.txt"
before="$(manifest)"
a="${mt4a#"$terminals"/}/MQL4" b="${mt4b#"$terminals"/}/MQL4" c="${mt5#"$terminals"/}/MQL5"

echo "== 1. running terminals hold the DLL of the first MT4 terminal and of the MT5 one"
hold "$mt4a/MQL4/Libraries/ZelvanTradeManager.dll" "$mt5/MQL5/Libraries/ZelvanTradeManager.dll" || exit 1
wine_run "$setup" /S
check "the installer exits with 3 for a terminal left out" [ "$?" -eq 3 ]
let_go
check "the held terminals, one of each kind, are left as they were, the other gets the release" \
  same_text "$(manifest)" "$(with_release "$before" "$b")"

echo "== 2. run again, the terminals closed"
wine_run "$setup" /S
check "the installer exits with 0" [ "$?" -eq 0 ]
installed="$(manifest)"
check "each terminal has its kind's release byte for byte; nothing else changed" \
  same_text "$installed" "$(with_release "$before" "$a" "$b" "$c")"
check "the MT5 terminal has the x86_64 DLL" cmp "$dll64" "$mt5/MQL5/Libraries/ZelvanTradeManager.dll"
for folder in "$mt4a" "$mt4b"; do
  check "the MT4 terminal ${folder##*/} has the i686 one" cmp "$dll" "$folder/MQL4/Libraries/ZelvanTradeManager.dll"
done
instdir="$profile/AppData/Local/Programs/ZelvanTradeManager"
recorded="$(iconv -f UTF-16LE -t UTF-8 <"$instdir/installed-files.txt" 2>/dev/null | tr -d '\r' | sort)"
expected=""
for folder in "$a" "$b" "$c"; do
  for file in $(release_files "${folder#*/}"); do
    expected+="C:\\users\\${USER:-$(id -un)}\\AppData\\Roaming\\MetaQuotes\\Terminal\\${folder//\//\\}\\${file//\//\\}"$'\n'
  done
done
check "the uninstaller's list holds each installed file once" \
  same_text "$recorded" "$(sort <<<"${expected%$'\n'}")"

echo "== 3. the registered uninstaller"
query="$("$ZTM_WINE" reg query "$key" 2>/dev/null | tr -d '\r')"
version="${setup##*/ZelvanTradeManager-}"
check "the uninstall entry names the version" grep -qE "DisplayVersion +REG_SZ +${version%-setup.exe}$" <<<"$query"
uninstaller="$(sed -n 's/^ *UninstallString *REG_SZ *"\(.*\)"$/\1/p' <<<"$query")"
if [ -z "$uninstaller" ]; then
  echo "FAILED: no UninstallString in $key"
  exit 1
fi
# _?= runs it where it is rather than from a copy in the temporary folder, so that its exit code
# is the uninstall's; it cannot remove its own file then.
uninstall() {
  wine_run "$("$ZTM_WINE" winepath -u "$uninstaller" 2>/dev/null)" /S "_?=${uninstaller%\\*}"
}
hold "$mt4a/MQL4/Libraries/ZelvanTradeManager.dll" "$mt5/MQL5/Libraries/ZelvanTradeManager.dll" || exit 1
uninstall
check "the uninstaller, DLLs held, exits with 3" [ "$?" -eq 3 ]
let_go
check "it removes all but the held DLLs" same_text "$(manifest)" \
  "$({ without_release "$before" "$a" "$b" "$c"
       grep -F -e "./$a/Libraries/ZelvanTradeManager.dll" -e "./$c/Libraries/ZelvanTradeManager.dll" <<<"$installed"
     } | sort -k2)"
check "and stays registered for the held ones" registered
uninstall
check "the uninstaller exits with 0" [ "$?" -eq 0 ]
check "exactly the installed files are gone: the trader's own files stay, MQL5's too" \
  same_text "$(manifest)" "$(without_release "$before" "$a" "$b" "$c")"
check "the uninstaller's list is gone" [ ! -e "$instdir/installed-files.txt" ]
check "the uninstall entry is gone" unregistered

[ "$failures" -eq 0 ]
