#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with warnings as errors and runs every test; then runs the unit and GUI
# suites again built with AddressSanitizer and UndefinedBehaviorSanitizer, and fuzzes the file
# readers for a bounded time. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLTAG_WERROR=ON
cmake --build build/test
(cd build/test && ctest --output-on-failure --timeout 900)

# Memory errors caught where they are made. Qt's own allocations at exit are not the program's.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLTAG_WERROR=ON \
    -DQUILLTAG_SANITIZE=ON -DQUILLTAG_E2E=OFF -DQUILLTAG_BENCH=OFF >/dev/null
cmake --build build/sanitize
(cd build/sanitize &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS="suppressions=$PWD/../../tests/sanitize/leaks.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --timeout 900 -L 'unit|gui' -E clang_format)

scripts/fuzz.sh "${QUILLTAG_FUZZ_SECONDS:-60}"
