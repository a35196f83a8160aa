#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program of the Windows build under Wine, as ctest does for every Windows test: Qt for
# Windows and MinGW's runtime on the DLL search path, Wine quiet, in WINEPREFIX (else a prefix of
# this user's in /tmp, made on first use). The program's exit code is the script's.
# With --qtest, PROGRAM is a QtTest suite: its log is written to a file and shown afterwards,
# since Wine loses what QtTest writes to a standard output that is no console.
# Usage: wine-run.sh [--qtest] PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
qtest=
if [[ "${1:-}" == --qtest ]]; then
    qtest=1
    shift
fi

cache=${QUILLTAG_CACHE:-$HOME/.cache/quilltag}
qt=${QUILLTAG_QT_WINDOWS:-$(ls -d "$cache"/qt-windows-[0-9]* 2>/dev/null | sort -V | tail -n 1)}
[[ -d "$qt/bin" ]] || { echo "wine-run: no Qt for Windows (scripts/windows-qt.sh builds it)" >&2; exit 2; }
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")

# Wine maps the Unix root to Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
export WINEPREFIX=${WINEPREFIX:-/tmp/quilltag-wine-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: the prefix is made without asking to download them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [[ -z "$qtest" ]]; then
    exec wine "$@"
fi
log=$(mktemp --suffix=.txt)
output=$(mktemp)
trap 'rm -f "$log" "$output"' EXIT
# Wine's own services, started by the first program of a prefix, inherit its output and keep it
# open until the prefix ends: a pipe of ctest's would wait for them.
status=0
wine "$@" -o "$(windows_path "$log"),txt" >"$output" 2>&1 || status=$?
cat "$log" "$output"
exit "$status"
