#!/usr/bin/env bash
# Installs every Debian package Gravelmarch needs to build, run and test.
# This list is the project's one record of its dependencies; safe to run again.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache
  # engine libraries
  liblua5.2-dev libluabind-dev libboost-dev libboost-filesystem-dev
  libsdl2-dev libepoxy-dev libstb-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libopenal-dev libvorbis-dev libogg-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool libx11-dev libgl1-mesa-dri mesa-utils
  imagemagick sox vorbis-tools glslang-tools
  clang libclang-rt-14-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
