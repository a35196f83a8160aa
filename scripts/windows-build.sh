#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Quilltag for Windows on this Debian machine: Qt for Windows from scripts/windows-qt.sh
# (built once into the cache), Debian's MinGW-w64, warnings as errors, release, into build/windows
# or the folder given. Its tests run under Wine through ctest (tests/windows/wine-run.sh).
# Usage: windows-build.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/windows}

qt=$(scripts/windows-qt.sh | tail -n 1)
qt=${qt##*: }
[[ -d "$qt/lib/cmake/Qt6" ]] || { echo "windows-build: no Qt for Windows in \"$qt\"" >&2; exit 1; }

cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQUILLTAG_WERROR=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/tests/windows/wine-run.sh;--qtest" >/dev/null
cmake --build "$folder"
