#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev ca-certificates
  libglfw3-dev libgles-dev libegl-dev libgl1-mesa-dri libstb-dev fonts-dejavu-core
  libopenal-dev
  xvfb xauth python3-matplotlib
  desktop-file-utils dpkg-dev
)
# `scripts/deps.sh fuzz` adds what the fuzz build needs: clang and its libFuzzer runtime.
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi
# `scripts/deps.sh web` adds the web build (Emscripten, wasm-opt, the font subsetter) and its
# browser tests (Chromium, its WebDriver, selenium, Pillow for the screenshots).
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten binaryen fonttools chromium chromium-driver python3-selenium python3-pil)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -q >/dev/null
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}" >/dev/null
