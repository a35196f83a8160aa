#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the picture of the picker that the AppStream metadata names, on the test desktop, and
# writes it to data/desktop/screenshots/picker.png for committing. Needs the test build
# (scripts/test.sh makes it) or builds it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/test --target tst_e2e_activation quilltag
QUILLTAG_CATALOGUE_SCREENSHOT="$PWD/data/desktop/screenshots/picker.png" \
    tests/e2e/run-desktop.sh build/test/tests/e2e/tst_e2e_activation \
    pickerScreenshotForTheCatalogue
echo "Written: data/desktop/screenshots/picker.png"
