#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Quilltag and starts it in the tray of the current desktop. Installs what it needs first.
# The build is quiet unless it fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

log=build/run-build.log
mkdir -p build
echo "Building Quilltag (build/release)..."
if ! { cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLTAG_TESTS=OFF \
    -DQUILLTAG_BENCH=OFF && cmake --build build/release; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "The build failed; its output is above and in $log." >&2
    exit 1
fi

# Without a desktop session the program itself says what is missing.
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    echo "Quilltag runs in the tray now: select text in any program and press F12, or click the" \
        "tray icon, to wrap it in a tag. On sway and other wlroots compositors, bind the keys as" \
        "the README's Wayland section shows. Exit is in the tray menu."
fi
exec build/release/src/app/quilltag "$@"
