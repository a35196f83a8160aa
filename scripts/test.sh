#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then fuzzes the tag file
# reader for a bounded time. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLTAG_WERROR=ON
cmake --build build/test
(cd build/test && ctest --output-on-failure --timeout 600)

scripts/fuzz.sh "${QUILLTAG_FUZZ_SECONDS:-60}"
