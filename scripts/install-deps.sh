#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test (apt-get, through sudo when
# not root). Does nothing when they are all present.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libfontconfig-dev libzstd-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev lld
  libvorbis-dev libstb-dev python3-fonttools
  fonts-mplus fonts-ipafont-gothic)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
