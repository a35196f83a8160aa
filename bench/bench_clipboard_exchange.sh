#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the platform layer's clipboard exchange alone (the test probe, not the tray program) on
# a private test desktop with mousepad as the target: the hot key's release to the selection
# read, the insertion's start to mousepad fetching the text, and how long the composed text
# stays on the user's clipboard. Prints the median and 95th percentile over the rounds.
# Usage: bench/bench_clipboard_exchange.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
rounds=${2:-50}

if [[ -z "${QUILLTAG_BENCH_DESKTOP:-}" ]]; then
    QUILLTAG_BENCH_DESKTOP=1 exec "$root/tests/e2e/run-desktop.sh" "$0" "$build" "$rounds"
fi

work=$(mktemp -d)
mousepad "$work/target.txt" >/dev/null 2>&1 &
editor=$!
coproc PROBE { "$build/tests/e2e/quilltag_probe" --timings; }
trap 'kill $editor $PROBE_PID 2>/dev/null; rm -rf "$work"' EXIT

window=""
for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --class mousepad 2>/dev/null | head -n 1) && [[ -n "$window" ]] && break
    sleep 0.1
done
read -r line <&"${PROBE[0]}"   # ready
echo "grab 123" >&"${PROBE[1]}"
read -r line <&"${PROBE[0]}"
[[ "$line" == "grab ok" ]] || { echo "bench: F12 could not be grabbed" >&2; exit 1; }

: >"$work/times"
for ((round = 0; round < rounds; round++)); do
    xdotool windowactivate --sync "$window"
    xdotool key ctrl+a Delete
    xdotool type --delay 2 "round $round"
    xdotool key ctrl+a F12
    read -r -t 10 line <&"${PROBE[0]}"
    echo "${line#round }" | awk '{ print $2, $3, $4 }' >>"$work/times"
done

summary() {
    sort -n | awk -v name="$1" '{ v[NR] = $1 } END {
        p95 = int(NR * 0.95 + 0.999); if (p95 > NR) p95 = NR
        printf "%-44s median %5d ms   95th percentile %5d ms\n", name, v[int((NR + 1) / 2)], v[p95] }'
}
echo "activation rounds into mousepad: $rounds"
cut -d' ' -f1 "$work/times" | summary "hot key released to selection read"
cut -d' ' -f2 "$work/times" | summary "insertion start to mousepad fetching text"
cut -d' ' -f3 "$work/times" | summary "composed text on the user's clipboard"
