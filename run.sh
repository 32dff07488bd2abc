#!/usr/bin/env bash
# Builds Tarvelo (Release) and starts it. Installs what is missing on Debian first.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELO_BUILD_TESTS=OFF \
      -DTARVELO_BUILD_BENCH=OFF > /dev/null
cmake --build build
if [ -x build/app/tarvelo ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
    exec build/app/tarvelo "$@"
fi
if [ -x build/app/tarvelo ]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset), so the window cannot open."
else
    echo "The desktop program was not built."
fi
echo "Use the command-line tool instead, for example:"
echo "  build/cli/tarvelo-cli generate --stdout examples/order.xsd"
echo
exec build/cli/tarvelo-cli generate --stdout examples/order.xsd
