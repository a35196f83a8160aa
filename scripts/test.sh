#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, fuzzes the file readers for a
# bounded time, then runs the unit and GUI suites again built with AddressSanitizer and
# UndefinedBehaviorSanitizer. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLTAG_WERROR=ON
cmake --build build/test

# Memory errors caught where they are made: a second build with AddressSanitizer and
# UndefinedBehaviorSanitizer, whose unit and GUI suites run again at the end. It is built at the
# lowest processor and disk priority while the unit, GUI and package tests and the fuzzers run,
# and stopped while the end-to-end suites run, since they time the desktop's answers.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLTAG_WERROR=ON \
    -DQUILLTAG_SANITIZE=ON -DQUILLTAG_E2E=OFF -DQUILLTAG_BENCH=OFF >/dev/null
setsid nice -n 19 ionice -c 3 cmake --build build/sanitize >build/sanitize-build.log 2>&1 &
sanitize_build=$!
trap 'kill -- "-$sanitize_build" 2>/dev/null; kill -CONT -- "-$sanitize_build" 2>/dev/null' EXIT

(cd build/test && ctest --output-on-failure --timeout 900 -LE e2e)
kill -STOP -- "-$sanitize_build" 2>/dev/null || true
(cd build/test && ctest --output-on-failure --timeout 900 -L e2e)
kill -CONT -- "-$sanitize_build" 2>/dev/null || true

scripts/fuzz.sh "${QUILLTAG_FUZZ_SECONDS:-60}"

if ! wait "$sanitize_build"; then
    cat build/sanitize-build.log
    exit 1
fi
trap - EXIT
# Qt's own allocations at exit are not the program's.
(cd build/sanitize &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS="suppressions=$PWD/../../tests/sanitize/leaks.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --timeout 900 -L 'unit|gui' -E clang_format)
