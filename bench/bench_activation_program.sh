#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the tray program's activations into mousepad on a private test desktop, from outside:
# F12 to the picker shown (with text, then with a 5 MB picture on the user's clipboard, since
# every format is saved on each activation), Enter to the wrapped text in the editor, a tag hot
# key to the wrapped text, and from the text's arrival to the user's clipboard given back.
# Prints the median and 95th percentile over the rounds of each kind.
# Usage: bench/bench_activation_program.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
rounds=${2:-50}

if [[ -z "${QUILLTAG_BENCH_DESKTOP:-}" ]]; then
    QUILLTAG_BENCH_DESKTOP=1 exec "$root/tests/e2e/run-desktop.sh" "$0" "$build" "$rounds"
fi
[[ -x "$build/bench/activation_timer" ]] ||
    { echo "bench: $build/bench/activation_timer is missing (needs libxcb-xfixes0-dev)" >&2; exit 1; }

work=$(mktemp -d)
mousepad "$work/page.html" >/dev/null 2>&1 &
editor=$!
# A first run: the default library, whose first group's first tag is strong, on Ctrl+Alt+B.
"$build/src/app/quilltag" >/dev/null 2>&1 &
app=$!
coproc TIMER { "$build/bench/activation_timer"; }
trap 'kill $app; wait $app; kill $editor $TIMER_PID 2>/dev/null; rm -rf "$work"' EXIT

window=""
for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --class mousepad 2>/dev/null | head -n 1) && [[ -n "$window" ]] && break
    sleep 0.1
done
read -r line <&"${TIMER[0]}" # ready
sleep 1.5                    # the program takes its hot keys
echo -n "the user's clipboard" | xclip -i -selection clipboard

# Each round starts from a saved buffer (a clean title) with a fresh selection.
prepare() {
    xdotool windowactivate --sync "$window"
    xdotool key ctrl+a Delete
    xdotool type --delay 2 "round $1"
    xdotool key ctrl+s
    for _ in $(seq 50); do
        xprop -id "$window" _NET_WM_NAME | grep -q '= "\*' || break
        sleep 0.02
    done
    xdotool key ctrl+a
}

: >"$work/picker"
: >"$work/hotkey"
for ((round = 0; round < rounds; round++)); do
    prepare "$round"
    echo "picker $window" >&"${TIMER[1]}"
    read -r -t 20 line <&"${TIMER[0]}"
    echo "$line" >>"$work/picker"
    sleep 0.3
done
# A picture of random dots does not compress: its PNG is about 5 MB.
convert -size 1300x1300 -depth 8 xc: +noise Random "$work/picture.png"
: >"$work/picture"
for ((round = 0; round < rounds; round++)); do
    prepare "$round"
    # Set anew each round: once given back, the picture is served by Quilltag itself, which
    # Qt reads without asking the X server.
    xclip -i -selection clipboard -t image/png "$work/picture.png"
    # xclip takes the clipboard in the background: wait until it, not Qt, answers.
    for _ in $(seq 50); do
        xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx SAVE_TARGETS || break
        sleep 0.02
    done
    echo "picker $window" >&"${TIMER[1]}"
    read -r -t 20 line <&"${TIMER[0]}"
    echo "$line" >>"$work/picture"
    sleep 0.3
done
picture_back=$(xclip -o -selection clipboard -t image/png | cmp -s - "$work/picture.png" && echo yes || echo no)
echo -n "the user's clipboard" | xclip -i -selection clipboard

for ((round = 0; round < rounds; round++)); do
    prepare "$round"
    echo "hotkey $window" >&"${TIMER[1]}"
    read -r -t 20 line <&"${TIMER[0]}"
    echo "$line" >>"$work/hotkey"
    sleep 0.3
done

summary() {
    sort -n | awk -v name="$1" '{ v[NR] = $1; if ($1 < 0) missed++ } END {
        p95 = int(NR * 0.95 + 0.999); if (p95 > NR) p95 = NR
        printf "%-40s median %5d ms   95th percentile %5d ms", name, v[int((NR + 1) / 2)], v[p95]
        if (missed) printf "   (%d of %d never came)", missed, NR
        printf "\n" }'
}
echo "activations of the tray program into mousepad: $rounds of each kind"
cut -d' ' -f1 "$work/picker" | summary "F12 to the picker shown"
cut -d' ' -f2 "$work/picker" | summary "Enter to the wrapped text"
cut -d' ' -f3 "$work/picker" | summary "  then the clipboard given back"
echo "with a $(($(stat -c %s "$work/picture.png") / 1024)) KiB picture on the clipboard:"
cut -d' ' -f1 "$work/picture" | summary "F12 to the picker shown"
cut -d' ' -f3 "$work/picture" | summary "  then the clipboard given back"
[[ "$picture_back" == yes ]] || echo "bench: the user's picture was not given back whole" >&2
cut -d' ' -f1 "$work/hotkey" | summary "tag hot key to the wrapped text"
cut -d' ' -f2 "$work/hotkey" | summary "  then the clipboard given back"
final=$(xclip -o -selection clipboard 2>/dev/null || true)
[[ "$final" == "the user's clipboard" ]] || echo "bench: the user's clipboard was not given back: '$final'" >&2
