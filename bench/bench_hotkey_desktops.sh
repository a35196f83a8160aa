#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times a tag hot key (Ctrl+Alt+B) to the wrapped text and on to the user's clipboard given
# back, on the four desktops the tests run on, one after the other in one run: X11 (the test
# desktop of run-desktop.sh), sway, KWin and GNOME (private headless ones), with the same
# editor, a plain Qt window that is its own stopwatch (hotkey_round_timer). The key is pressed
# as a user would: xdotool on X11, the tests' own keyboard (wayland_hands) on KWin, whose global
# shortcuts service tells the program, a remote-desktop session of the timer's on GNOME, whose
# settings daemon runs the custom shortcut that the program wrote; on sway the hot key runs
# "quilltag --trigger" as sway's binding would (sway runs as another user here, so the timer
# runs the trigger itself).
# With a Windows build (QUILLTAG_WINDOWS_BUILD, else build/windows, made by
# scripts/windows-build.sh), Windows under Wine comes fifth: quilltag.exe and the timer built for
# Windows on an Xvfb of their own, the key pressed with xdotool as on X11, which the timer asks
# for and is told of through its standard input and output.
# Prints the median and 95th percentile of each desktop. With QUILLTAG_BENCH_TRACE=1 the
# program logs each step of each activation, stamped in milliseconds since the machine started,
# on the standard error.
# Usage: bench/bench_hotkey_desktops.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
rounds=${2:-50}
# The desktops' scripts run this one again from another folder.
self="$root/bench/$(basename "$0")"
hands="$build/tests/e2e/wayland/wayland_hands"

windows_build=${QUILLTAG_WINDOWS_BUILD:-$root/build/windows}

# On Wine's desktop: the default library imported, quilltag.exe started, then the rounds, each
# key pressed here when the timer asks for it.
if [[ "${QUILLTAG_BENCH_DESKTOP:-}" == windows ]]; then
    wine_run="$root/tests/windows/wine-run.sh"
    windows_path() { printf 'Z:%s' "${1//\//\\}"; }
    "$wine_run" "$windows_build/src/tool/quilltag-tool.exe" import \
        "$(windows_path "$windows_build/src/app/Quilltag default.tag")" >/dev/null
    log=$(mktemp)
    "$wine_run" "$windows_build/src/app/quilltag.exe" >/dev/null 2>"$log" &
    app=$!
    trap 'kill $app 2>/dev/null || true; wait $app 2>/dev/null || true; cat "$log" >&2; rm -f "$log"' EXIT
    # Started once its windows are there; the timer's first round is not counted.
    for _ in $(seq 150); do
        "$wine_run" "$windows_build/tests/windows/wine_probe.exe" all-windows 2>/dev/null |
            grep -q quilltag.exe && break
        sleep 0.2
    done
    coproc stopwatch {
        WINEQT_LOGGING_RULES='' "$wine_run" "$windows_build/bench/hotkey_round_timer.exe" \
            "$rounds" relay
    }
    while IFS= read -r line <&"${stopwatch[0]}"; do
        line=${line%$'\r'}
        case $line in
        "key "*)
            xdotool key "${line#key }"
            echo pressed >&"${stopwatch[1]}"
            ;;
        *) printf '%s\n' "$line" ;;
        esac
    done
    exit 0
fi

if [[ -n "${QUILLTAG_BENCH_TRACE:-}" ]]; then
    export QT_LOGGING_RULES="quilltag.*.debug=true"
    export QT_MESSAGE_PATTERN="%{time boot} %{category} %{message}"
    # Wine hands a Windows program the variables named WINE... without that prefix.
    export WINEQT_LOGGING_RULES=$QT_LOGGING_RULES WINEQT_MESSAGE_PATTERN=$QT_MESSAGE_PATTERN
fi

# On one desktop: a first run of the program, then the rounds.
if [[ -n "${QUILLTAG_BENCH_DESKTOP:-}" ]]; then
    program="$build/src/app/quilltag"
    timer="$build/bench/hotkey_round_timer"
    keys=xdotool
    if [[ "$QUILLTAG_BENCH_DESKTOP" != x11 ]]; then
        keys=$hands
        [[ "$QUILLTAG_BENCH_DESKTOP" == gnome ]] && keys=gnome
        # run-kwin.sh runs copies where its user cannot reach the build.
        if [[ -n "${QUILLTAG_E2E_PROGRAMS:-}" ]]; then
            for name in quilltag hotkey_round_timer wayland_hands; do
                [[ -x "$QUILLTAG_E2E_PROGRAMS/$name" ]] || continue
                case $name in
                quilltag) program="$QUILLTAG_E2E_PROGRAMS/$name" ;;
                hotkey_round_timer) timer="$QUILLTAG_E2E_PROGRAMS/$name" ;;
                wayland_hands) [[ "$keys" == gnome ]] || keys="$QUILLTAG_E2E_PROGRAMS/$name" ;;
                esac
            done
        fi
    fi
    # The default library, whose first group's first tag is strong, on Ctrl+Alt+B, taken from
    # the start.
    tool="$build/src/tool/quilltag-tool"
    [[ -x "${QUILLTAG_E2E_PROGRAMS:-}/quilltag-tool" ]] && tool="$QUILLTAG_E2E_PROGRAMS/quilltag-tool"
    "$tool" import "$build/src/app/Quilltag default.tag" >/dev/null
    # On GNOME the user has let the program write its hot keys as GNOME's shortcuts.
    if [[ "$QUILLTAG_BENCH_DESKTOP" == gnome ]]; then
        printf '[Options]\nWrite%%20Desktop%%20Shortcuts=1\n' \
            >>"${XDG_CONFIG_HOME:-$HOME/.config}/Velmora/Quilltag.conf"
    fi
    log=$(mktemp)
    "$program" >/dev/null 2>"$log" &
    app=$!
    trap 'kill $app 2>/dev/null || true; wait $app 2>/dev/null || true; cat "$log" >&2; rm -f "$log"' EXIT
    # Without a tray (the Wayland desktops here) the program says so in a window of its own,
    # which the timer closes: it starts once that window is there.
    for _ in $(seq 100); do
        [[ "$QUILLTAG_BENCH_DESKTOP" == x11 ]] && break
        grep -q "no system tray" "$log" && break
        sleep 0.2
    done
    sleep 2
    trigger=()
    [[ "$QUILLTAG_BENCH_DESKTOP" == sway ]] && trigger=("$program")
    QT_LOGGING_RULES='' "$timer" "$rounds" "$keys" "${trigger[@]}"
    exit 0
fi

[[ -x "$build/bench/hotkey_round_timer" && -x "$hands" ]] ||
    { echo "bench: build $build with its tests first (hotkey_round_timer, wayland_hands)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

QUILLTAG_BENCH_DESKTOP=x11 "$root/tests/e2e/run-desktop.sh" "$self" "$build" "$rounds" >"$work/x11" || true
QUILLTAG_BENCH_DESKTOP=sway "$root/tests/e2e/wayland/run-sway.sh" "$self" "$build" "$rounds" \
    >"$work/sway" || true
QUILLTAG_BENCH_DESKTOP=kwin "$root/tests/e2e/wayland/run-kwin.sh" \
    --fake-input-for "$build/src/app/quilltag" --fake-input-for "$hands" \
    --program "$build/bench/hotkey_round_timer" --program "$build/src/tool/quilltag-tool" \
    "$self" "$build" "$rounds" >"$work/kwin" || true
QUILLTAG_BENCH_DESKTOP=gnome "$root/tests/e2e/wayland/run-gnome.sh" \
    --program "$build/src/app/quilltag" --program "$build/bench/hotkey_round_timer" \
    --program "$build/src/tool/quilltag-tool" "$self" "$build" "$rounds" >"$work/gnome" || true
desktops=(x11 sway kwin gnome)
if [[ -x "$windows_build/bench/hotkey_round_timer.exe" ]]; then
    QUILLTAG_BENCH_DESKTOP=windows QUILLTAG_WINDOWS_BUILD=$windows_build \
        "$root/tests/e2e/windows/run-wine-desktop.sh" "$self" "$build" "$rounds" \
        >"$work/windows" || true
    desktops+=(windows)
else
    echo "bench: no Windows build in $windows_build (scripts/windows-build.sh): Windows left out" >&2
fi

summary() {
    grep -E '^-?[0-9]+ -?[0-9]+$' | cut -d' ' -f"$2" | sort -n | awk -v name="$1" '
        { v[NR] = $1; if ($1 < 0) missed++ }
        END {
            if (NR == 0) { printf "%-44s no rounds\n", name; exit }
            p95 = int(NR * 0.95 + 0.999); if (p95 > NR) p95 = NR
            printf "%-44s median %5d ms   95th percentile %5d ms", name, v[int((NR + 1) / 2)], v[p95]
            if (missed) printf "   (%d of %d never came)", missed, NR
            printf "\n" }'
}
echo "a tag hot key into a Qt editor, $rounds rounds on each desktop"
for desk in "${desktops[@]}"; do
    summary "$desk: hot key to the wrapped text" 1 <"$work/$desk"
    summary "$desk:   and to the clipboard given back" 2 <"$work/$desk"
done
