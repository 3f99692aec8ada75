#!/usr/bin/env bash
# Installs the Debian packages both builds need. Quick when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ libgtest-dev libbenchmark-dev nlohmann-json3-dev libboost-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine64 fonts-wine xvfb x11-apps imagemagick
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
