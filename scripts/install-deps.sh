#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Tarvelo need, when missing.
# Usage: scripts/install-deps.sh [run|test]
set -euo pipefail
mode=${1:-test}
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev)
if [ "$mode" = test ]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev clang fp-compiler
               python3 fonts-dejavu-core)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
