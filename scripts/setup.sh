#!/usr/bin/env bash
# Shared set-up of ./play and ./test: installs the Debian packages the build needs when any is
# missing, then configures and builds into the folder given as $1 (extra CMake options follow).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libx11-dev
  libgl1-mesa-dri libegl1 libegl-mesa0 libgles2 fonts-wqy-microhei fontconfig libfontconfig-dev
  nlohmann-json3-dev libglm-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream groff-base dpkg-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
  echo "installing took $SECONDS s"
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
shift || true
export MESA_SHADER_CACHE_DIR="$build/mesa-shader-cache"
mkdir -p "$MESA_SHADER_CACHE_DIR"
cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
