#!/usr/bin/env bash
# Installs the Debian packages Brelok needs (when missing), then configures and
# builds one build tree. Usage: scripts/setup.sh <build-dir> [cmake options...]
set -euo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev qt6-base-dev-tools
          qt6-svg-dev qt6-translations-l10n libgl-dev libvulkan-dev libbenchmark-dev fonts-dejavu-core
          xvfb xdotool xclip imagemagick x11-utils)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    if [[ $(id -u) -eq 0 ]]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Brelok needs these Debian packages, which are not installed:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build directory}
shift
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
