#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private desktop for Windows programs: its own Xvfb display, openbox as the
# window manager, and a fresh Wine prefix in the run's own folder, made before the command
# starts (no Mono or Gecko asked for, Wine quiet). The command gets DISPLAY and WINEPREFIX, and
# QUILLTAG_E2E_WM_PID and QUILLTAG_E2E_LOGS as run-desktop.sh hands them (no tray host: Wine's
# explorer shows the icons itself). However the command ends, the prefix's Wine processes are
# ended, then the X server and the window manager by their ids; the logs and a screenshot are
# kept when the command fails. The exit code is the command's.
# Usage: run-wine-desktop.sh [--screen WIDTHxHEIGHT] COMMAND [ARGUMENTS...]
set -uo pipefail

screen=1280x800
if [[ "${1:-}" == --screen ]]; then
    [[ "${2:-}" =~ ^[0-9]+x[0-9]+$ ]] || {
        echo "run-wine-desktop: --screen takes WIDTHxHEIGHT" >&2
        exit 2
    }
    screen=$2
    shift 2
fi
[[ $# -gt 0 ]] || {
    echo "usage: run-wine-desktop.sh [--screen WIDTHxHEIGHT] COMMAND [ARGUMENTS...]" >&2
    exit 2
}
for tool in Xvfb openbox xdpyinfo xprop wine wineboot wineserver xdotool; do
    command -v "$tool" >/dev/null || {
        echo "run-wine-desktop: $tool is not installed" >&2
        exit 1
    }
done

source "$(dirname "$0")/../private-run.sh"
private_run quilltag-wine-e2e

# Wine's processes are the prefix's, not children of this script: the prefix's server ends them
# all, and must do so before the folder that holds the prefix goes.
end_wine() {
    if [[ -d "${WINEPREFIX:-}" ]]; then
        timeout 30 wineserver -k >/dev/null 2>&1
        timeout 30 wineserver -w >/dev/null 2>&1
    fi
}
trap 'end_wine; end_private_run' EXIT

print_logs() {
    for log in "$work"/xvfb.log "$work"/openbox.log "$work"/wineboot.log; do
        [[ -s "$log" ]] || continue
        echo "run-wine-desktop: --- $(basename "$log") ---" >&2
        tail -n 40 "$log" >&2
    done
}

# Qt for Windows stays where the user's cache has it (tests/windows/wine-run.sh finds it there).
export QUILLTAG_CACHE="${QUILLTAG_CACHE:-$HOME/.cache/quilltag}"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-900000}"
export QUILLTAG_E2E_LOGS="$work" QUILLTAG_E2E_TRAY_PID=

# Xvfb picks a free display itself and writes its number once it is ready; -noreset keeps it
# from resetting when its last client leaves, which the window manager would not survive.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
pids+=($!)
if ! read -r -t 30 display <"$work/display"; then
    echo "run-wine-desktop: Xvfb did not start" >&2
    print_logs
    exit 1
fi
export DISPLAY=":$display"
if ! wait_for 30 xdpyinfo; then
    echo "run-wine-desktop: Xvfb does not answer on $DISPLAY" >&2
    print_logs
    exit 1
fi

# Without the root menu, whose keys could end the window manager when a click misses.
sed -e '/<context name="Root">/,/<\/context>/d' /etc/xdg/openbox/rc.xml >"$work/openbox-rc.xml"
openbox --config-file "$work/openbox-rc.xml" >"$work/openbox.log" 2>&1 &
wm=$!
pids+=($wm)
if ! wait_for 60 sh -c "kill -0 $wm && xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW"; then
    echo "run-wine-desktop: the window manager did not come up" >&2
    print_logs
    exit 1
fi
export QUILLTAG_E2E_WM_PID=$wm

# A prefix of the run's own: nothing from an earlier run (a store, a start-up entry, a clipboard)
# reaches this one. Made on the run's display, so its first windows do not go elsewhere.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
if ! timeout 300 wineboot -i >"$work/wineboot.log" 2>&1; then
    echo "run-wine-desktop: wineboot did not make the prefix $WINEPREFIX" >&2
    print_logs
    exit 1
fi
# wineboot returns before the prefix's registry is written out; the server writes it as it ends.
if ! timeout 120 wineserver -w || [[ ! -s "$WINEPREFIX/system.reg" ]]; then
    echo "run-wine-desktop: the Wine prefix $WINEPREFIX was not written out after wineboot" >&2
    print_logs
    exit 1
fi

"$@"
status=$?
if [[ $status -ne 0 ]]; then
    shot="${QUILLTAG_SCREENSHOTS:-$PWD}/failure-$(basename "$1")-$(date +%H%M%S).png"
    import -window root "$shot" 2>/dev/null && echo "run-wine-desktop: screenshot saved as $shot" >&2
    print_logs
fi
exit $status
