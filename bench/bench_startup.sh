#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the tray program on a private test desktop: start to the tray icon shown, F12 to the
# picker's first showing, the resident memory while it waits in the tray, and its wake-ups per
# second while idle (context switches of all its threads). Prints medians over the runs.
# Usage: bench/bench_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
runs=${2:-10}

if [[ -z "${QUILLTAG_BENCH_DESKTOP:-}" ]]; then
    QUILLTAG_BENCH_DESKTOP=1 exec "$root/tests/e2e/run-desktop.sh" "$0" "$build" "$runs"
fi

now() { date +%s%N; }
tray_icon_shown() { xwininfo -root -tree 2>/dev/null | grep -A50 '("trayer" "Trayer")' | grep -q '("quilltag" "Quilltag")'; }
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { total += $2 } END { print total + 0 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

work=$(mktemp -d)
mousepad "$work/target.txt" >/dev/null 2>&1 &
editor=$!
trap 'kill $editor 2>/dev/null; rm -rf "$work"' EXIT
sleep 2
window=$(xdotool search --onlyvisible --class mousepad | head -n 1)

for ((run = 0; run < runs; run++)); do
    start=$(now)
    "$build/src/app/quilltag" >/dev/null 2>&1 &
    app=$!
    until tray_icon_shown; do sleep 0.005; done
    echo $(( ($(now) - start) / 1000000 )) >>"$work/tray"

    sleep 1
    xdotool windowactivate --sync "$window"
    start=$(now)
    xdotool key F12
    until xdotool search --onlyvisible --name '^Quilltag$' >/dev/null 2>&1; do sleep 0.005; done
    echo $(( ($(now) - start) / 1000000 )) >>"$work/picker"
    xdotool key Escape
    sleep 1

    awk '/^VmRSS/ { print $2 }' /proc/$app/status >>"$work/rss"
    before=$(switches $app)
    sleep 10
    after=$(switches $app)
    awk -v a="$after" -v b="$before" 'BEGIN { printf "%.1f\n", (a - b) / 10 }' >>"$work/wakeups"

    kill -TERM $app
    wait $app || true
done

echo "tray program, $runs runs"
echo "start to tray icon shown        median $(median <"$work/tray") ms"
echo "F12 to the picker's first show  median $(median <"$work/picker") ms"
echo "resident memory while idle      median $(median <"$work/rss") kB"
echo "wake-ups per second while idle  median $(median <"$work/wakeups")"
