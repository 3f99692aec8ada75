#!/usr/bin/env bash
# qemu-i386.sh: lets 32-bit Wine start where the kernel runs no 32-bit programs (virtual machines
# whose hypervisor executes no 32-bit code), by handing i386 ELF programs to qemu's user-mode
# emulator through binfmt_misc. Does nothing where a 32-bit program starts already: the handler
# would slow every 32-bit program down. The registration is kernel state, lost at every boot, so
# setup.sh runs this each time. Exits non-zero, after saying why, when 32-bit programs still do not
# start; the Windows tests then take the x86_64 fallback.
set -uo pipefail

loader32=/usr/lib/wine/wine
binfmt=/proc/sys/fs/binfmt_misc
# Debian's own registration line for qemu-i386 (ELF32, EM_386, executables and shared objects).
conf=/usr/share/qemu/binfmt.d/qemu-i386.conf

starts() { "$loader32" --version >/dev/null 2>&1; }
starts && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# Bookworm's qemu 7.2 runs Wine far too slowly and crashes in it; backports has 10.
qemu_major() { /usr/bin/qemu-i386 --version 2>/dev/null | sed -n 's/^qemu-i386 version \([0-9]*\).*/\1/p'; }
if [ "$(qemu_major)" = "" ] || [ "$(qemu_major)" -lt 10 ]; then
  . /etc/os-release
  backports="${VERSION_CODENAME}-backports"
  list=/etc/apt/sources.list.d/$backports.sources
  if [ "$VERSION_CODENAME" = bookworm ] && [ ! -f "$list" ]; then
    printf 'Types: deb\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
      "$backports" /usr/share/keyrings/debian-archive-keyring.gpg | $sudo tee "$list" >/dev/null
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends -t "$backports" qemu-user >/dev/null
fi
if [ "$(qemu_major)" = "" ] || [ "$(qemu_major)" -lt 10 ]; then
  echo "qemu-i386: no qemu-user 10 or later could be installed" >&2
  exit 1
fi

[ -e "$binfmt/register" ] || $sudo mount -t binfmt_misc binfmt_misc "$binfmt"
if [ -e "$binfmt/qemu-i386" ]; then
  echo 1 | $sudo tee "$binfmt/qemu-i386" >/dev/null
elif [ -f "$conf" ]; then
  $sudo tee "$binfmt/register" <"$conf" >/dev/null
fi

if ! starts; then
  echo "qemu-i386: 32-bit programs still do not start ($loader32 --version fails)" >&2
  exit 1
fi
echo "qemu-i386: this kernel runs no 32-bit programs; qemu-i386 $(qemu_major) runs them" >&2
