#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private headless GNOME Shell: a virtual 1280x800 monitor, no X11, its own
# session bus and an empty system bus of its own (the shell needs one to start, and must not
# reach the machine's), gnome-settings-daemon's media keys (which run the custom keyboard
# shortcuts) with the dconf settings backend, and fresh HOME and XDG folders.
#
# The shell, the buses, the command and all it starts run as one user: under root that is
# nobody, as GNOME runs its sessions for a plain user. A command or --program that nobody
# cannot reach, as in a build tree in root's home, is copied into the run's folder with the
# data files beside it and runs from there; the copies' folder is handed to the command
# (QUILLTAG_E2E_PROGRAMS).
#
# The command gets WAYLAND_DISPLAY, the shell's id and the run's folder with gnome-shell.log
# and gsd-media-keys.log (QUILLTAG_E2E_COMPOSITOR_PID, QUILLTAG_E2E_LOGS). The logs are printed
# when the command fails or the shell did not live through it, and every process started here
# is ended. The shell opens its overview at start; leaving it is the command's first key.
# Usage: run-gnome.sh [--program PROGRAM]... COMMAND [ARGUMENTS...]
set -uo pipefail

usage() {
    echo "usage: run-gnome.sh [--program PROGRAM]... COMMAND [ARGUMENTS...]" >&2
    exit 2
}

others=()
while [[ "${1:-}" == --program ]]; do
    [[ -n "${2:-}" ]] || usage
    others+=("$2")
    shift 2
done
[[ $# -eq 0 ]] && usage

# The session's buses are its own; a caller's are not this script's to end.
unset DBUS_SESSION_BUS_PID
source "$(dirname "$0")/../private-run.sh"
private_run quilltag-e2e-gnome
# The session's own processes are ended by the session; these ids are for a run cut short.
trap 'mapfile -t -O ${#pids[@]} pids <"$work/pids" 2>/dev/null; end_private_run' EXIT
: >"$work/pids"

as_user=()
if [[ $EUID -eq 0 ]]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
programs="$work/programs"
mkdir -p "$programs"
source "$(dirname "$0")/session-programs.sh"

command_path=$1
if [[ "$1" == */* ]]; then
    command_path=$(runnable "$1") || exit 2
fi
for program in "${others[@]}"; do
    runnable "$program" >/dev/null || exit 2
done
mkdir -p "$work"/{home,config,data,cache,runtime}
chmod 700 "$work/runtime"

# The session, as the user it runs as: the buses, the shell, the media keys, then the command.
cat >"$work/session.sh" <<'EOF'
set -uo pipefail
work=$1
shift
log="$work/gnome-shell.log"
print_logs() {
    local file
    for file in "$log" "$work/gsd-media-keys.log" "$work/session-bus.log"; do
        [[ -f "$file" ]] || continue
        echo "run-gnome: --- $(basename "$file") ---" >&2
        tail -n 60 "$file" >&2
    done
}
on_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
shell_answers() {
    kill -0 "$shell" 2>/dev/null && on_bus org.gnome.Shell && on_bus org.gnome.Mutter.RemoteDesktop
}
# Ends the media keys, the shell, then the buses, and the session with this status. All is
# ended then, so the ids are not to be ended again by the script outside.
finish() {
    local pid
    for pid in ${keys:-} ${shell:-}; do
        kill -INT "$pid" 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    for pid in ${bus:-} ${system_bus:-}; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    : >"$work/pids"
    exit "$1"
}
# A bus of the session's own, with its address in the named file.
start_bus() {
    dbus-daemon --config-file=/usr/share/dbus-1/session.conf --nofork --nopidfile \
        --print-address=3 3>"$work/$1" </dev/null 2>>"$work/$1.log" &
    echo $! >>"$work/pids"
    for _ in $(seq 300); do
        [[ -s "$work/$1" ]] && return 0
        sleep 0.1
    done
    return 1
}

start_bus system-bus
system_bus=$(tail -n 1 "$work/pids")
start_bus session-bus
bus=$(tail -n 1 "$work/pids")
DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$work/system-bus")
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/session-bus")
if [[ -z "$DBUS_SYSTEM_BUS_ADDRESS" || -z "$DBUS_SESSION_BUS_ADDRESS" ]]; then
    echo "run-gnome: the buses did not start" >&2
    finish 1
fi
export DBUS_SYSTEM_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS

socket=quilltag-e2e-gnome
gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x800 \
    --wayland-display "$socket" >"$log" 2>&1 </dev/null &
shell=$!
echo "$shell" >>"$work/pids"
# Ready once its names are on the bus and its socket is there: about a second, more under load.
ready=
for _ in $(seq 600); do
    if ! kill -0 "$shell" 2>/dev/null; then
        echo "run-gnome: GNOME Shell ended while starting" >&2
        print_logs
        finish 1
    fi
    if [[ -S "$XDG_RUNTIME_DIR/$socket" ]] && on_bus org.gnome.Shell &&
        on_bus org.gnome.Mutter.RemoteDesktop; then
        ready=1
        break
    fi
    sleep 0.1
done
if [[ -z "$ready" ]]; then
    echo "run-gnome: GNOME Shell or its bus names not there after 60 s" >&2
    print_logs
    finish 1
fi
export WAYLAND_DISPLAY=$socket

# The daemon that runs the custom keyboard shortcuts. Now and then it ends at once, without a
# word in its log, while the shell is still settling: it is started again, up to three times.
ready=
for attempt in 1 2 3; do
    /usr/libexec/gsd-media-keys >>"$work/gsd-media-keys.log" 2>&1 </dev/null &
    keys=$!
    echo "$keys" >>"$work/pids"
    for _ in $(seq 300); do
        kill -0 "$keys" 2>/dev/null || break
        if on_bus org.gnome.SettingsDaemon.MediaKeys; then
            ready=1
            break
        fi
        sleep 0.1
    done
    [[ -n "$ready" ]] && break
    echo "run-gnome: gsd-media-keys ended at start (attempt $attempt)" >&2
    sleep 1
done
if [[ -z "$ready" ]]; then
    echo "run-gnome: gsd-media-keys did not come up" >&2
    print_logs
    finish 1
fi

unset DISPLAY QT_QPA_PLATFORM GDK_BACKEND SESSION_MANAGER XAUTHORITY SWAYSOCK
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-900000}"
export QUILLTAG_E2E_COMPOSITOR_PID=$shell QUILLTAG_E2E_LOGS="$work"
export QUILLTAG_E2E_PROGRAMS="$work/programs"

"$@" </dev/null &
command=$!
echo "$command" >>"$work/pids"
wait "$command"
status=$?
if ! shell_answers; then
    echo "run-gnome: GNOME Shell did not live through the command" >&2
    [[ $status -eq 0 ]] && status=1
fi
[[ $status -ne 0 ]] && print_logs
finish $status
EOF

if [[ $EUID -eq 0 ]]; then
    chown -R 65534:65534 "$work"
    # nobody must pass through the run's folder to reach its own.
    chmod 711 "$work"
fi
cd "$work" || exit 1

# What a GNOME session tells its programs; custom shortcuts live in dconf, which the media
# keys read, so the settings backend is dconf's.
"${as_user[@]}" env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
    -u DBUS_SYSTEM_BUS_ADDRESS \
    HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME \
    GSETTINGS_BACKEND=dconf NO_AT_BRIDGE=1 \
    bash "$work/session.sh" "$work" "$command_path" "${@:2}" &
session=$!
pids+=("$session")
wait "$session"
status=$?
pids=()
exit $status
