# shellcheck shell=bash
# Sourced by the scripts that run Windows programs: one place that says how Wine is started here.
# Two roads, each with its own loader for everything it runs, prefixes included:
# - i386: the 32-bit loader (wine32:i386) runs the i686 programs the terminal is and hands
#   x86_64 ones to wine64; one 64-bit wineserver serves both in a win64 prefix.
# - x86_64: the 64-bit loader alone, for the windows-x64 build where 32-bit programs cannot start.
# ZTM_WINE32 names the 32-bit loader; pointing it at one that cannot start shows the fallback.

ZTM_ROOT="${ZTM_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
ZTM_WINE32="${ZTM_WINE32:-/usr/lib/wine/wine}"
ZTM_WINE64=/usr/lib/wine/wine64
export WINESERVER="${ZTM_WINESERVER:-/usr/lib/wine/wineserver64}"
export WINEARCH=win64
export WINEDEBUG="${ZTM_WINEDEBUG:--all}"
# Without network, Wine's offer to download Mono or Gecko would be a dialog that hangs the run;
# winemenubuilder would write desktop menu entries for the user running the tests.
export WINEDLLOVERRIDES="${ZTM_WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"

# ztm_use_machine i386|x86_64: the road the next Wine commands take; sets ZTM_WINE, the loader.
ztm_use_machine() {
  ZTM_MACHINE="$1"
  if [ "$1" = x86_64 ]; then
    ZTM_WINE="$ZTM_WINE64"
    # Wine starts further processes with this loader too, never with the 32-bit one.
    export WINELOADER="$ZTM_WINE64"
  else
    ZTM_WINE="$ZTM_WINE32"
    unset WINELOADER
  fi
}

# ztm_use_preset PRESET: the road of a windows preset's programs.
ztm_use_preset() {
  case "$1" in
    windows-x64) ztm_use_machine x86_64 ;;
    *) ztm_use_machine i386 ;;
  esac
}

# ztm_pe_machine FILE: i386 or x86_64, from a Windows program's PE header.
ztm_pe_machine() {
  local pe
  pe="$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')"
  case "$(od -An -tx2 -j"$((pe + 4))" -N2 "$1" 2>/dev/null | tr -d ' ')" in
    8664) echo x86_64 ;;
    *) echo i386 ;;
  esac
}

ztm_use_machine i386

ztm_template_dir() {
  local suffix=""
  [ "$ZTM_MACHINE" = i386 ] || suffix="-$ZTM_MACHINE"
  echo "${ZTM_WINE_TEMPLATE:-$ZTM_ROOT/build/wine-template}$suffix"
}

# A template is reused only when it was made complete by the Wine, the fonts and the recipe (this
# file) of now.
ztm_template_stamp() {
  echo "$("$ZTM_WINE" --version 2>/dev/null) fonts $(ls /usr/share/wine/fonts 2>/dev/null | cksum)" \
    "recipe $(cksum <"${BASH_SOURCE[0]}")"
}

# Makes the template prefix once; later calls return at once. Safe to call from parallel runs.
ztm_make_template() {
  local template stamp lockfd started
  template="$(ztm_template_dir)"
  stamp="$(ztm_template_stamp)"
  mkdir -p "$(dirname "$template")"
  exec {lockfd}>"$template.lock"
  flock "$lockfd"
  if [ -f "$template/.ztm-template" ] && [ "$(cat "$template/.ztm-template")" = "$stamp" ]; then
    exec {lockfd}>&-
    return 0
  fi
  echo "wine: creating the template prefix $template" >&2
  started=$SECONDS
  rm -rf "$template" "$template.new"
  if ! (
    export WINEPREFIX="$template.new"
    "$ZTM_WINE" wineboot -i </dev/null >/dev/null 2>&1 &&
      ztm_install_fonts "$WINEPREFIX" &&
      ztm_unmanaged_windows Y &&
      timeout 120 "$WINESERVER" -w
  ); then
    echo "wine: could not create the template prefix" >&2
    (WINEPREFIX="$template.new" "$WINESERVER" -k) 2>/dev/null
    exec {lockfd}>&-
    return 1
  fi
  # Debian's Wine names the prefix's server folder in this file; every copy must get its own.
  ztm_remove_server_dir "$template.new"
  rm -f "$template.new/wineserver"
  echo "$stamp" >"$template.new/.ztm-template"
  mv "$template.new" "$template"
  echo "wine: template ready in $((SECONDS - started)) s" >&2
  exec {lockfd}>&-
}

# Wine's own fonts, copied into the prefix: without them there is no Marlett (caption buttons show
# letters) and no Tahoma or MS Sans Serif substitute.
ztm_install_fonts() {
  local fonts=/usr/share/wine/fonts
  [ -d "$fonts" ] || return 0
  mkdir -p "$1/drive_c/windows/Fonts" && cp -a "$fonts"/. "$1/drive_c/windows/Fonts/"
}

# ztm_unmanaged_windows Y|N: with Y, Wine draws the windows' frames itself instead of asking a
# window manager. Xvfb has none, and a managed window waits two seconds for it at every close.
ztm_unmanaged_windows() {
  local managed=N
  [ "$1" = Y ] || managed=Y
  "$ZTM_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f </dev/null >/dev/null 2>&1
}

# ztm_make_prefix PREFIX [fresh]: a ready prefix at PREFIX, copied from the template when missing.
# With "fresh", a prefix these scripts made before is replaced; one they did not make (a user's
# own WINEPREFIX) is used as it is and never replaced.
ztm_make_prefix() {
  local prefix="$1" fresh="${2:-}" lockfd status=0
  ztm_make_template || return 1
  mkdir -p "$(dirname "$prefix")"
  exec {lockfd}>"$prefix.lock"
  flock "$lockfd"
  if [ -d "$prefix" ] && [ -n "$(ls -A "$prefix")" ] && [ ! -f "$prefix/.ztm-template" ]; then
    [ "$fresh" != fresh ] || echo "wine: $prefix was not made from the template; using it as it is" >&2
  else
    if [ "$fresh" = fresh ] && [ -d "$prefix" ]; then
      ztm_stop_wineserver "$prefix"
      rm -rf "$prefix"
    fi
    if [ ! -f "$prefix/.ztm-template" ]; then
      rm -rf "$prefix" "$prefix.new"
      if ! { cp -a --reflink=auto "$(ztm_template_dir)" "$prefix.new" && mv "$prefix.new" "$prefix"; }; then
        echo "wine: could not copy the template to $prefix" >&2
        status=1
      fi
    fi
  fi
  exec {lockfd}>&-
  return "$status"
}

# Removes the socket folder that Debian's Wine made for PREFIX under the temporary folder.
ztm_remove_server_dir() {
  local prefix="$1" name dir
  [ -f "$prefix/wineserver" ] || return 0
  name="$(cat "$prefix/wineserver" 2>/dev/null)"
  case "$name" in wine-??????) ;; *) return 0 ;; esac
  for dir in "${TMPDIR:-/tmp}/$name" "/tmp/$name"; do
    [ -d "$dir" ] && rm -rf "$dir"
  done
  return 0
}

# Waits for PREFIX's wineserver to end (it ends by itself once the last program has), and kills it
# with whatever it still runs if it has not after ZTM_WINESERVER_WAIT seconds.
ztm_stop_wineserver() {
  local prefix="$1"
  [ -d "$prefix" ] || return 0
  if ! WINEPREFIX="$prefix" timeout "${ZTM_WINESERVER_WAIT:-30}" "$WINESERVER" -w; then
    echo "wine: programs still running in $prefix; killing them" >&2
    WINEPREFIX="$prefix" "$WINESERVER" -k 2>/dev/null
    WINEPREFIX="$prefix" timeout 30 "$WINESERVER" -w
  fi
  ztm_remove_server_dir "$prefix"
}

# ztm_windows_preset: prints two lines: the preset whose Windows programs run here, and which road
# that is and why. "windows" (i686, what ships) when a tiny 32-bit program runs under Wine and says
# so; otherwise "windows-x64", after saying why on a line of its own. Without wine32 a 32-bit
# program under wine64 prints nothing and exits 0, so the probe checks what it prints, not how it
# ends. Leaves the i386 road chosen.
ztm_windows_preset() {
  local work="$ZTM_ROOT/build/probe32" output status why
  mkdir -p "$work"
  ztm_use_machine i386
  printf '#include <stdio.h>\nint main(void) { printf("ztm probe: 32-bit\\n"); return 0; }\n' \
    >"$work/probe.c"
  if ! output="$(i686-w64-mingw32-gcc-posix -o "$work/probe.exe" "$work/probe.c" 2>&1)"; then
    why="the i686 compiler failed: $output"
  elif ! output="$("$ZTM_WINE" --version 2>&1 </dev/null)"; then
    why="the 32-bit Wine loader $ZTM_WINE cannot start${output:+ (${output##*: })}"
  elif ! ztm_make_prefix "$work/prefix" >&2; then
    why="32-bit Wine made no prefix"
  else
    output="$(WINEPREFIX="$work/prefix" timeout 120 "$ZTM_WINE" "$work/probe.exe" </dev/null 2>&1)"
    status=$?
    ztm_stop_wineserver "$work/prefix" >&2
    if [ "$status" -eq 0 ] && [[ "$output" == *"ztm probe: 32-bit"* ]]; then
      echo windows
      if ztm_emulated_i386; then
        echo "i686 (shipped) under 32-bit Wine through qemu-i386: this kernel runs no 32-bit programs"
      else
        echo "i686 (shipped) under 32-bit Wine"
      fi
      return 0
    fi
    why="32-bit Wine cannot run a 32-bit program (exit $status${output:+: $output})"
  fi
  echo "FALLBACK: the Windows programs are built and run for x86_64 (preset windows-x64)," \
    "not the shipped i686 DLL: $why" >&2
  echo windows-x64
  echo "x86_64 under wine64, FALLBACK: $why"
}

# True when the kernel hands i386 programs to qemu's user-mode emulator.
ztm_emulated_i386() {
  [ "$(head -n1 /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null)" = enabled ]
}
