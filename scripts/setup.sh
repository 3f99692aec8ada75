#!/usr/bin/env bash
# Installs the Debian packages both builds need. Quick when everything is already there.
# The shipped DLL is 32-bit and so is the terminal: its tests run under 32-bit Wine, which comes
# from the i386 architecture (wine32:i386 beside wine64). Where the kernel runs no 32-bit
# programs, qemu-i386.sh makes it run them.
set -euo pipefail

packages=(
  cmake ninja-build g++ libgtest-dev libbenchmark-dev nlohmann-json3-dev libboost-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386 fonts-wine
  xvfb x11-apps imagemagick zip unzip nsis
  # What 32-bit Wine's X11 driver draws with, as the 64-bit side has it (Wine only recommends these)
  libxrender1:i386 libxrandr2:i386 libxcursor1:i386 libxi6:i386 libxinerama1:i386
  libxcomposite1:i386 libxfixes3:i386
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Not fatal: where 32-bit programs cannot start, the Windows tests take the x86_64 fallback.
bash "$(dirname "${BASH_SOURCE[0]}")/qemu-i386.sh" || true
