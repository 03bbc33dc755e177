#!/usr/bin/env bash
# Installs every build and test dependency from Debian packages. Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libcurl4-openssl-dev nlohmann-json3-dev libpugixml-dev libsodium-dev libzip-dev
  libcli11-dev libpng-dev libdeflate-dev fonts-dejavu-core libcpp-httplib-dev
  libvorbis-dev libssl-dev zlib1g-dev libsimdjson-dev
  libicu-dev libharfbuzz-dev libfreetype-dev unicode-data
  fonts-wqy-microhei fonts-thai-tlwg-ttf fonts-lohit-deva fonts-freefont-ttf
  libgtest-dev libgmock-dev googletest libbenchmark-dev libcpp-httplib-dev
  librsvg2-bin pngquant xvfb xauth gettext python3-polib clang
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
