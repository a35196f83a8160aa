#!/usr/bin/env bash
# Builds Quilltag and starts it. Installs what it needs first. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLTAG_TESTS=OFF \
    -DQUILLTAG_BENCH=OFF >/dev/null
cmake --build build/release

if [[ $# -eq 0 ]]; then
    set -- --help
fi
exec build/release/src/tool/quilltag-tool "$@"
