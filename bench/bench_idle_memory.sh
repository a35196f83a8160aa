#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Holds the tray program's idle memory against a bare Qt tray program (bench/bare_tray.cpp) on
# the same private desktop: each starts alone, waits 8 s, and its resident and proportional set
# sizes are read; prints the medians over the runs and Quilltag's share of the bare program's.
# On the X11 test desktop (run-desktop.sh), or with "sway" on a private headless sway, which has
# no tray: both programs then show a box that says so, and the bare program is measured twice,
# with Qt's defaults (its window decorations load the GPU driver) and with the decorations left
# to the compositor as Quilltag leaves them, the like-for-like measure.
# Usage: bench/bench_idle_memory.sh [BUILD_DIR] [x11|sway] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
desk=${2:-x11}
runs=${3:-5}

if [[ -z "${QUILLTAG_BENCH_DESKTOP:-}" ]]; then
    case $desk in
    x11) QUILLTAG_BENCH_DESKTOP=1 exec "$root/tests/e2e/run-desktop.sh" "$0" "$build" "$desk" "$runs" ;;
    sway) QUILLTAG_BENCH_DESKTOP=1 exec "$root/tests/e2e/wayland/run-sway.sh" "$0" "$build" "$desk" "$runs" ;;
    *) echo "usage: bench_idle_memory.sh [BUILD_DIR] [x11|sway] [RUNS]" >&2; exit 2 ;;
    esac
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Starts a program, lets it idle, and notes its resident and proportional sizes in kB.
measure() {
    local name=$1
    shift
    "$@" >/dev/null 2>&1 &
    local app=$!
    sleep 8
    awk '/^VmRSS/ { print $2 }' /proc/$app/status >>"$work/$name.rss"
    awk '/^Pss:/ { print $2 }' /proc/$app/smaps_rollup >>"$work/$name.pss"
    kill -TERM $app
    wait $app 2>/dev/null || true
}

for ((run = 0; run < runs; run++)); do
    if [[ $desk == sway ]]; then
        measure qtdefaults "$build/bench/bare_tray"
        measure bare env QT_WAYLAND_DISABLE_WINDOWDECORATION=1 "$build/bench/bare_tray"
    else
        measure bare "$build/bench/bare_tray"
    fi
    measure quilltag "$build/src/app/quilltag"
done

bare_rss=$(median <"$work/bare.rss")
bare_pss=$(median <"$work/bare.pss")
rss=$(median <"$work/quilltag.rss")
pss=$(median <"$work/quilltag.pss")
echo "idle memory after 8 s on $desk, median of $runs runs"
if [[ -s "$work/qtdefaults.rss" ]]; then
    echo "bare, Qt's defaults    resident $(median <"$work/qtdefaults.rss") kB  proportional" \
        "$(median <"$work/qtdefaults.pss") kB"
fi
echo "bare Qt tray program   resident $bare_rss kB  proportional $bare_pss kB"
echo "Quilltag               resident $rss kB  proportional $pss kB"
awk -v q="$rss" -v b="$bare_rss" -v qp="$pss" -v bp="$bare_pss" \
    'BEGIN { printf "Quilltag / bare        resident %.2f  proportional %.2f\n", q / b, qp / bp }'
