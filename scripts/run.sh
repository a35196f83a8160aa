#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Quilltag and starts it in the tray of the current desktop. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLTAG_TESTS=OFF \
    -DQUILLTAG_BENCH=OFF >/dev/null
cmake --build build/release

exec build/release/src/app/quilltag "$@"
