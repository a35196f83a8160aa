#!/usr/bin/env bash
# Runs a command on a private desktop: its own Xvfb display, openbox as the window manager,
# trayer as the tray host (started first, or the tray is not found), a session bus, and fresh
# HOME and XDG folders. Saves a screenshot when the command fails, and ends every process it
# started. Usage: run-desktop.sh COMMAND [ARGUMENTS...]
set -uo pipefail

work=$(mktemp -d /tmp/quilltag-e2e.XXXXXX)
pids=()
finish() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[$i]}" 2>/dev/null
    done
    sleep 0.2
    for pid in "${pids[@]}"; do
        kill -9 "$pid" 2>/dev/null
    done
    [[ -n "${DBUS_SESSION_BUS_PID:-}" ]] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# One end-to-end test function (200 activations in a row) can take minutes on a busy machine;
# QtTest's watchdog would otherwise abort it after five.
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-900000}"

# Xvfb picks a free display itself and writes its number when it is ready.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
if ! read -r -t 10 display <"$work/display"; then
    echo "run-desktop: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"

eval "$(dbus-launch --sh-syntax)"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# The window manager is ready once it announces what it supports.
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && break
    sleep 0.1
done
trayer --edge top --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
pids+=($!)
sleep 0.3

"$@"
status=$?
if [[ $status -ne 0 ]]; then
    shot="${QUILLTAG_SCREENSHOTS:-$PWD}/failure-$(basename "$1")-$(date +%H%M%S).png"
    import -window root "$shot" 2>/dev/null && echo "run-desktop: screenshot saved as $shot" >&2
fi
exit $status
