#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private headless sway: a fixed 1280x800 output, no bar, no Xwayland, the
# configuration's own lines plus an included file of the test's (--include), a session bus, and
# fresh HOME and XDG folders. sway refuses to run as root, so under root only sway runs as
# nobody, in folders of its own; the command and everything it starts stay with the caller and
# reach sway through absolute paths (WAYLAND_DISPLAY, SWAYSOCK). sway's id and its log are
# handed to the command (QUILLTAG_E2E_COMPOSITOR_PID, QUILLTAG_E2E_LOGS); the log is printed
# when the command fails or sway did not live through it, and every process started here is
# ended. Usage: run-sway.sh [--include FILE] COMMAND [ARGUMENTS...]
set -uo pipefail

include=
if [[ "${1:-}" == "--include" ]]; then
    include=${2:-}
    if [[ ! -r "$include" ]]; then
        echo "run-sway: cannot read the file to include: '$include'" >&2
        exit 2
    fi
    shift 2
fi
if [[ $# -eq 0 ]]; then
    echo "usage: run-sway.sh [--include FILE] COMMAND [ARGUMENTS...]" >&2
    exit 2
fi

source "$(dirname "$0")/../private-run.sh"
private_run quilltag-e2e-sway

print_log() {
    echo "run-sway: --- sway.log ---" >&2
    tail -n 60 "$work/sway.log" >&2
}

# sway's own folders: it reads its configuration and the included file from here, and makes
# its sockets in its runtime folder, which must be its own and closed to others.
sway_home="$work/sway/home"
sway_runtime="$work/sway/runtime"
mkdir -p "$sway_home" "$sway_runtime"
chmod 755 "$work/sway"
chmod 700 "$sway_home" "$sway_runtime"
as_sway=()
if [[ $EUID -eq 0 ]]; then
    chown 65534:65534 "$sway_home" "$sway_runtime"
    # nobody must pass through the run's folder to reach its own.
    chmod 711 "$work"
    as_sway=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

config="$work/sway/config"
{
    echo "xwayland disable"
    echo "output * resolution 1280x800"
    echo "focus_follows_mouse no"
    # The program's picker is a small window; tiled, it would squeeze the editor beside it.
    echo "for_window [app_id=\"com.velmora.Quilltag\"] floating enable"
    if [[ -n "$include" ]]; then
        cp "$include" "$work/sway/include"
        echo "include $work/sway/include"
    fi
} >"$config"
chmod 644 "$config"
[[ -n "$include" ]] && chmod 644 "$work/sway/include"

# sway makes its IPC socket where SWAYSOCK points when nothing is there yet.
export SWAYSOCK="$sway_runtime/ipc.sock"
env -i PATH="$PATH" LANG="${LANG:-C.UTF-8}" HOME="$sway_home" \
    XDG_CONFIG_HOME="$sway_home/.config" XDG_RUNTIME_DIR="$sway_runtime" SWAYSOCK="$SWAYSOCK" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_sway[@]}" sway -c "$config" >"$work/sway.log" 2>&1 &
sway=$!
pids+=($sway)

# sway is ready once it answers on its IPC socket and its Wayland socket is there; it loads
# its configuration before it answers.
display=
for _ in $(seq 300); do
    if ! kill -0 "$sway" 2>/dev/null; then
        echo "run-sway: sway ended while starting" >&2
        print_log
        exit 1
    fi
    if swaymsg -t get_version >/dev/null 2>&1; then
        for socket in "$sway_runtime"/wayland-*; do
            [[ -S "$socket" ]] && display=$socket && break
        done
        [[ -n "$display" ]] && break
    fi
    sleep 0.1
done
if [[ -z "$display" ]]; then
    echo "run-sway: sway does not answer on $SWAYSOCK" >&2
    print_log
    exit 1
fi

# sway goes on with the lines it understood; a test must not run on half its configuration.
if grep -q 'Error(s) loading config' "$work/sway.log"; then
    echo "run-sway: sway did not take its configuration" >&2
    print_log
    exit 1
fi

export WAYLAND_DISPLAY="$display"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# What a sway session tells its programs; nothing may fall back to an X server.
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway GDK_BACKEND=wayland
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
unset DISPLAY QT_QPA_PLATFORM SESSION_MANAGER
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-900000}"
export QUILLTAG_E2E_COMPOSITOR_PID=$sway QUILLTAG_E2E_LOGS="$work"

eval "$(dbus-launch --sh-syntax)"

"$@"
status=$?
if ! kill -0 "$sway" 2>/dev/null || ! swaymsg -t get_version >/dev/null 2>&1; then
    echo "run-sway: sway did not live through the command" >&2
    [[ $status -eq 0 ]] && status=1
fi
[[ $status -ne 0 ]] && print_log
exit $status
