#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private desktop: its own Xvfb display, openbox as the window manager,
# trayer as the tray host (started first, or the tray is not found; left out with --no-tray), a
# session bus, and fresh HOME and XDG folders. The window manager and the tray host must be up
# before the command starts; their ids and logs are handed to it (QUILLTAG_E2E_WM_PID,
# QUILLTAG_E2E_TRAY_PID, QUILLTAG_E2E_LOGS) so each test can check them, and the logs are
# printed when the command fails. Saves a screenshot when the command fails, and ends every
# process it started. The screen is 1280x800 unless --screen gives another size.
# Usage: run-desktop.sh [--no-tray] [--screen WIDTHxHEIGHT] COMMAND [ARGUMENTS...]
set -uo pipefail

tray=1
screen=1280x800
while [[ $# -gt 0 ]]; do
    case "$1" in
    --no-tray)
        tray=0
        shift
        ;;
    --screen)
        [[ "${2:-}" =~ ^[0-9]+x[0-9]+$ ]] || {
            echo "run-desktop: --screen takes WIDTHxHEIGHT" >&2
            exit 2
        }
        screen=$2
        shift 2
        ;;
    *) break ;;
    esac
done

source "$(dirname "$0")/private-run.sh"
private_run quilltag-e2e

print_logs() {
    for log in "$work"/xvfb.log "$work"/openbox.log "$work"/trayer.log; do
        [[ -f "$log" ]] || continue
        echo "run-desktop: --- $(basename "$log") ---" >&2
        tail -n 40 "$log" >&2
    done
}

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER
# One end-to-end test function (200 activations in a row) can take minutes on a busy machine;
# QtTest's watchdog would otherwise abort it after five.
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-900000}"
export QUILLTAG_E2E_LOGS="$work"

# Xvfb picks a free display itself and writes its number when it is ready. Without -noreset
# the server resets each time its last client leaves (the readiness check, dbus-launch), and a
# window manager that connects during the reset fails to open the display.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
pids+=($!)
if ! read -r -t 30 display <"$work/display"; then
    echo "run-desktop: Xvfb did not start" >&2
    print_logs
    exit 1
fi
export DISPLAY=":$display"

eval "$(dbus-launch --sh-syntax)"

# The server answers before anything connects to it.
if ! wait_for 30 xdpyinfo; then
    echo "run-desktop: Xvfb does not answer on $DISPLAY" >&2
    print_logs
    exit 1
fi

# openbox with its own configuration: the desktop's menus are left out, so that a click that
# misses its window cannot open the root menu, whose keys would end the window manager.
sed -e '/<context name="Root">/,/<\/context>/d' /etc/xdg/openbox/rc.xml >"$work/openbox-rc.xml"
# The window manager is ready once it announces what it supports; a second start is given
# before the run is given up.
wm=
for attempt in 1 2; do
    openbox --config-file "$work/openbox-rc.xml" >>"$work/openbox.log" 2>&1 &
    wm=$!
    pids+=($wm)
    if wait_for 60 sh -c "kill -0 $wm && xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW"; then
        break
    fi
    echo "run-desktop: the window manager did not come up (attempt $attempt)" >&2
    print_logs
    kill "$wm" 2>/dev/null
    [[ $attempt -eq 2 ]] && exit 1
done
export QUILLTAG_E2E_WM_PID=$wm

export QUILLTAG_E2E_TRAY_PID=
if [[ $tray -eq 1 ]]; then
    trayer --edge top --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
    QUILLTAG_E2E_TRAY_PID=$!
    pids+=($QUILLTAG_E2E_TRAY_PID)
    # The tray host is ready once its panel is on the screen.
    if ! wait_for 60 sh -c 'xdotool search --onlyvisible --class trayer | grep -q .'; then
        echo "run-desktop: the tray host did not come up" >&2
        print_logs
        exit 1
    fi
    sleep 0.3
fi

"$@"
status=$?
if [[ $status -ne 0 ]]; then
    shot="${QUILLTAG_SCREENSHOTS:-$PWD}/failure-$(basename "$1")-$(date +%H%M%S).png"
    import -window root "$shot" 2>/dev/null && echo "run-desktop: screenshot saved as $shot" >&2
    print_logs
fi
exit $status
