#!/usr/bin/env bash
# Installs what the program needs, builds it and starts it from the build folder, where the
# passage library lies beside it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/run" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVENQUI_BUILD_TESTS=OFF
cmake --build "$root/build/run" -j "$(nproc)" --target tolvenqui
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: built build/run/bin/tolvenqui, but there is no display to show it on (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
    exit 1
fi
exec "$root/build/run/bin/tolvenqui"
