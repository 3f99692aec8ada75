#!/usr/bin/env bash
# check-exports.sh [--machine i386|x86_64] [--objdump PATH] DLL DEF
# Checks a built DLL against its module-definition file: the export table holds exactly the
# names under EXPORTS, every imported DLL is one of Windows' own (a statically linked runtime
# must not leave libstdc++, libgcc or winpthread behind), and the PE machine is the one asked
# for. Prints every difference; exits 1 if there is any.
set -euo pipefail

usage() {
  echo "usage: $0 [--machine i386|x86_64] [--objdump PATH] DLL DEF" >&2
  exit 2
}

machine="" objdump=""
while [ $# -gt 0 ]; do
  case "$1" in
    --machine) [ $# -ge 2 ] || usage; machine="$2"; shift 2 ;;
    --objdump) [ $# -ge 2 ] || usage; objdump="$2"; shift 2 ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || usage
dll="$1" def="$2"
for f in "$dll" "$def"; do
  [ -f "$f" ] || { echo "check-exports: no such file: $f" >&2; exit 2; }
done

# The machine field of the PE header, read from the file itself rather than from a tool that
# may not know the other architecture.
u32_at() { od -An -tu4 -j"$2" -N4 "$1" 2>/dev/null | tr -d ' ' || true; }
u16_at() { od -An -tx2 -j"$2" -N2 "$1" 2>/dev/null | tr -d ' ' || true; }
pe_offset="$(u32_at "$dll" 60)"
signature=""
if [ -n "$pe_offset" ] && [ "$pe_offset" -lt "$(stat -c %s "$dll")" ]; then
  signature="$(od -An -c -j"$pe_offset" -N4 "$dll" 2>/dev/null | tr -d ' ' || true)"
fi
if [ "$signature" != 'PE\0\0' ]; then
  echo "check-exports: $dll is not a PE file" >&2
  exit 1
fi
case "$(u16_at "$dll" $((pe_offset + 4)))" in
  014c) found_machine=i386 ;;
  8664) found_machine=x86_64 ;;
  *) found_machine="unknown ($(u16_at "$dll" $((pe_offset + 4))))" ;;
esac

if [ -z "$objdump" ]; then
  case "$found_machine" in
    i386) objdump=i686-w64-mingw32-objdump ;;
    *) objdump=x86_64-w64-mingw32-objdump ;;
  esac
fi
dump="$("$objdump" -p "$dll")" || { echo "check-exports: $objdump could not read $dll" >&2; exit 1; }

# Names under EXPORTS: the first word of each entry, the public side of "public=internal";
# ordinals and flags (@n, NONAME, DATA, PRIVATE) follow it. Stops at the next section keyword.
expected="$(awk '
  { sub(/;.*/, "") }
  /^[[:space:]]*$/ { next }
  toupper($1) ~ /^(LIBRARY|NAME|DESCRIPTION|STACKSIZE|HEAPSIZE|CODE|DATA|SECTIONS|VERSION|IMPORTS)$/ {
    in_exports = 0; next
  }
  toupper($1) == "EXPORTS" {
    in_exports = 1
    sub(/^[[:space:]]*[^[:space:]]+/, "")
    if ($0 ~ /^[[:space:]]*$/) next
  }
  in_exports {
    if (toupper($0) ~ /(^|[[:space:]])NONAME([[:space:]]|$)/) next   # exported by ordinal only
    name = $1; sub(/=.*/, "", name); gsub(/"/, "", name)
    if (name != "") print name
  }' "$def" | sort)"

actual="$(awk '
  /^\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
  table && /^[[:space:]]*$/ { table = 0 }
  table && /^[[:space:]]*\[/ { sub(/^[[:space:]]*\[[^]]*\][[:space:]]*/, ""); print }' <<<"$dump" | sort)"

imports="$(sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' <<<"$dump" | sort -u)"

problems=0
report() { echo "$*"; problems=$((problems + 1)); }

if [ -n "$machine" ] && [ "$found_machine" != "$machine" ]; then
  report "machine: $found_machine, expected $machine"
fi

duplicates="$(uniq -d <<<"$expected")"
for name in $duplicates; do report "listed twice in $(basename "$def"): $name"; done
missing="$(comm -23 <(uniq <<<"$expected") <(uniq <<<"$actual"))"
extra="$(comm -13 <(uniq <<<"$expected") <(uniq <<<"$actual"))"
for name in $missing; do report "missing export: $name"; done
for name in $extra; do report "unexpected export: $name"; done
[ -n "$expected" ] || report "$(basename "$def") lists no exports"

allowed_import() {
  case "${1,,}" in
    kernel32.dll | user32.dll | gdi32.dll | ole32.dll | oleaut32.dll | shell32.dll | shlwapi.dll | \
      comctl32.dll | advapi32.dll | msvcrt.dll | api-ms-win-crt-*.dll | winmm.dll | uxtheme.dll | \
      comdlg32.dll | ws2_32.dll | bcrypt.dll | userenv.dll | dwmapi.dll) return 0 ;;
  esac
  return 1
}
while IFS= read -r dll_name; do
  [ -n "$dll_name" ] || continue
  allowed_import "$dll_name" || report "import not allowed: $dll_name"
done <<<"$imports"

count="$(grep -c . <<<"$actual" || true)"
if [ "$problems" -gt 0 ]; then
  echo "check-exports: $(basename "$dll") ($found_machine): $problems problem(s)"
  exit 1
fi
echo "check-exports: $(basename "$dll") ($found_machine): $count exports as listed," \
  "imports $(paste -sd' ' <<<"$imports")"
