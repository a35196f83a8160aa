#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything once, with warnings as errors and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test on that build: the unit and GUI suites and the
# package check side by side, and the end-to-end suites three at a time. Then the same on
# Debian 13's desktops and Qt, in a Debian 13 root kept in a cache folder outside the clone
# (scripts/debian13-root.sh makes it): one more build, with warnings as errors but without the
# sanitizers, and its unit, GUI and package suites and end-to-end suites (X11, sway 1.10,
# KWin 6 and GNOME 48). Then the Windows programs, cross-built with MinGW-w64 against Qt for
# Windows (scripts/windows-qt.sh builds it once into the cache), their unit and GUI suites and
# their end-to-end suite under Wine, and their zip and installer. Last, fuzzes the file readers
# for a bounded time. Installs what it needs first, and prints each stage's time at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

times=()
current=
# Runs a stage and notes how long it took; a failing stage ends the run (the times so far are
# printed all the same).
stage() {
    local name=$1 start=$SECONDS
    shift
    current=$name
    echo "== $name"
    "$@"
    times+=("$(printf '%-32s %5d s' "$name" $((SECONDS - start)))")
}
report() {
    local code=$?
    echo
    [[ $code -ne 0 ]] && echo "Stopped by a failure in: $current"
    echo "Stage times:"
    printf '  %s\n' "${times[@]}"
    printf '  %-32s %5d s\n' "all" "$SECONDS"
}
trap report EXIT

stage "installing" scripts/install-deps.sh test
# Line tables are all the debug information a sanitizer's report needs, and they build a third
# faster than full debug information.
stage "configuring" cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DQUILLTAG_WERROR=ON -DQUILLTAG_SANITIZE=ON
stage "building" cmake --build build/test

# A memory error or undefined behaviour stops the test that made it, where it was made; Qt's
# own allocations at exit are not the program's.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitize/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
# The package check beside them: it spends its time in dpkg and lintian, one core's worth.
stage "unit, GUI, package" ctest --test-dir build/test --output-on-failure --timeout 900 \
    -j2 -L 'unit|gui|package'
# The programs that the end-to-end suites start end as a desktop ends them, by a signal, with
# the libraries of a whole desktop loaded; leaks are looked for in the suites above.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
# Three desktops at a time: each suite has its own X server or compositor, folders and session
# bus, and spends most of its time waiting for windows, the clipboard and the keys (a third of
# the two cores, measured two at a time).
stage "end-to-end suites" ctest --test-dir build/test --output-on-failure --timeout 900 -j3 \
    -L '^e2e$'

# Debian 13: the desktops and the Qt that today's users run.
stage "Debian 13: root" scripts/debian13-root.sh
stage "Debian 13: configuring" scripts/in-debian13.sh cmake -S . -B build/debian13 -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DQUILLTAG_WERROR=ON \
    -DQUILLTAG_BENCH=OFF
stage "Debian 13: building" scripts/in-debian13.sh cmake --build build/debian13
stage "Debian 13: unit, GUI, package" scripts/in-debian13.sh ctest --test-dir build/debian13 \
    --output-on-failure --timeout 900 -j2 -L 'unit|gui|package'
stage "Debian 13: end-to-end suites" scripts/in-debian13.sh ctest --test-dir build/debian13 \
    --output-on-failure --timeout 900 -j3 -L '^e2e$'

# Windows, under Wine on private X displays with fresh prefixes.
stage "Windows: Qt" scripts/windows-qt.sh
stage "Windows: building" scripts/windows-build.sh build/windows
stage "Windows: unit, GUI" tests/e2e/windows/run-wine-desktop.sh ctest --test-dir build/windows \
    --output-on-failure --timeout 900 -j2 -L 'unit|gui'
stage "Windows: end-to-end suite" env QUILLTAG_WINDOWS_BUILD="$PWD/build/windows" \
    ctest --test-dir build/test --output-on-failure --timeout 900 -L e2e-windows
stage "Windows: zip, installer" scripts/windows-package.sh build/windows
stage "Windows: installing" tests/windows/check-installer.sh build/windows

stage "fuzzing" scripts/fuzz.sh "${QUILLTAG_FUZZ_SECONDS:-45}"
