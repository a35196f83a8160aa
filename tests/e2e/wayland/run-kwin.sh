#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private headless KWin, Plasma's compositor: a virtual 1280x800 output,
# Xwayland, no lock screen, its own session bus, and fresh HOME and XDG folders.
#
# KWin gives its fake input (the keyboard of tests and of the program) and its key states only
# to a program that a desktop entry names by the absolute path it runs from: each
# --fake-input-for PROGRAM gets such an entry; --program PROGRAM names one that the command
# starts without it. KWin reads /proc/<pid>/exe of its clients to tell who is who, and
# kglobalaccel lives inside KWin, so KWin, the bus, the command and all it starts run as one
# user: under root that is nobody. A named program (or the command) that nobody cannot reach,
# as in a build tree in root's home, is copied into the run's folder with the data files
# beside it and runs from there; the copies' folder is handed to the command
# (QUILLTAG_E2E_PROGRAMS). Debian's kwin_wayland carries a file capability that these machines
# refuse, so a copy of it runs.
#
# The command gets WAYLAND_DISPLAY, DISPLAY (Xwayland), KWin's id and the run's folder with
# kwin.log (QUILLTAG_E2E_COMPOSITOR_PID, QUILLTAG_E2E_LOGS). KWin's log is printed when the
# command fails or KWin did not live through it, and every process started here is ended.
# Usage: run-kwin.sh [--fake-input-for PROGRAM | --program PROGRAM]... COMMAND [ARGUMENTS...]
set -uo pipefail

usage() {
    echo "usage: run-kwin.sh [--fake-input-for PROGRAM | --program PROGRAM]..." \
        "COMMAND [ARGUMENTS...]" >&2
    exit 2
}

fake_input=()
others=()
while [[ "${1:-}" == --fake-input-for || "${1:-}" == --program ]]; do
    [[ -n "${2:-}" ]] || usage
    if [[ "$1" == --program ]]; then
        others+=("$2")
    else
        fake_input+=("$2")
    fi
    shift 2
done
[[ $# -eq 0 ]] && usage

# The session's bus is its own; a caller's is not this script's to end.
unset DBUS_SESSION_BUS_PID
source "$(dirname "$0")/../private-run.sh"
private_run quilltag-e2e-kwin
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
entries=()
for program in "${fake_input[@]}"; do
    path=$(runnable "$program") || exit 2
    # The desktop entry quotes the path, and KWin splits it as a shell would.
    if [[ "$path" == *[\"\`\$\\]* ]]; then
        echo "run-kwin: a path KWin could not be told: '$path'" >&2
        exit 2
    fi
    entries+=("$path")
done

mkdir -p "$work"/{home,config,data/applications,cache,runtime,kwin}
chmod 700 "$work/runtime"
n=0
for path in "${entries[@]}"; do
    n=$((n + 1))
    cat >"$work/data/applications/quilltag-e2e-$n.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Quilltag tests: $(basename "$path")
Exec="$path"
NoDisplay=true
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_kwin_keystate
EOF
done
# KWin 6 finds the entries through KDE's index of applications, which holds only what an
# applications menu includes; a Plasma session brings its own menu, this one includes all.
mkdir -p "$work/config/menus"
cat >"$work/config/menus/quilltag-e2e-applications.menu" <<'EOF'
<Menu>
  <Name>Applications</Name>
  <DefaultAppDirs/>
  <Include><All/></Include>
</Menu>
EOF
cp /usr/bin/kwin_wayland "$work/kwin/kwin_wayland"
# Xwayland puts its socket there, and a plain user cannot make the folder: on a machine where no
# X server has run yet it is missing.
if [[ ! -d /tmp/.X11-unix ]]; then
    if [[ $EUID -eq 0 ]]; then
        mkdir -m 1777 /tmp/.X11-unix
    else
        echo "run-kwin: /tmp/.X11-unix is missing, and Xwayland cannot start without it" >&2
        exit 1
    fi
fi
# KWin runs these once Xwayland is up, with DISPLAY set: this one tells the session which.
cat >"$work/kwin/tell-display" <<EOF
#!/bin/sh
printf '%s\n' "\$DISPLAY" >"$work/kwin/display.new" && mv "$work/kwin/display.new" "$work/kwin/display"
EOF
chmod 755 "$work/kwin/tell-display" "$work/programs"

# The session, as the user it runs as: KWin, then the command.
cat >"$work/session.sh" <<'EOF'
set -uo pipefail
work=$1
shift
log="$work/kwin.log"
print_log() {
    echo "run-kwin: --- kwin.log ---" >&2
    tail -n 60 "$log" >&2
}
on_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
kwin_answers() {
    kill -0 "$kwin" 2>/dev/null && on_bus org.kde.KWin &&
        dbus-send --session --print-reply --dest=org.kde.KWin /KWin \
            org.kde.KWin.currentDesktop >/dev/null 2>&1
}
# Ends KWin, then the bus, and the session with this status. All is ended then, so the ids
# are not to be ended again by the script outside, once they may be others'.
finish() {
    if [[ -n "${kwin:-}" ]]; then
        kill "$kwin" 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$kwin" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$kwin" 2>/dev/null
        wait "$kwin" 2>/dev/null
    fi
    kill "$bus" 2>/dev/null
    wait "$bus" 2>/dev/null
    : >"$work/pids"
    exit "$1"
}

# The session bus, started here (not by dbus-run-session) so that its id is known and it can
# be ended with the rest when the run is cut short.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" </dev/null &
bus=$!
echo "$bus" >>"$work/pids"
for _ in $(seq 300); do
    [[ -s "$work/bus" ]] && break
    sleep 0.1
done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
if [[ -z "$DBUS_SESSION_BUS_ADDRESS" ]]; then
    echo "run-kwin: the session bus did not start" >&2
    finish 1
fi
export DBUS_SESSION_BUS_ADDRESS

socket=quilltag-e2e-kwin
# The keys the tests play are looked up in a us keymap; KWin's must be the same.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    XKB_DEFAULT_RULES=evdev XKB_DEFAULT_MODEL=pc105 XKB_DEFAULT_LAYOUT=us \
    XKB_DEFAULT_VARIANT= XKB_DEFAULT_OPTIONS= \
    "$work/kwin/kwin_wayland" --virtual --width 1280 --height 800 --no-lockscreen --xwayland \
    --socket "$socket" "$work/kwin/tell-display" >"$log" 2>&1 </dev/null &
kwin=$!
echo "$kwin" >>"$work/pids"

# Ready once its names are on the bus, its socket is there and Xwayland answers; Xwayland
# comes last, after about a second.
ready=
for _ in $(seq 300); do
    if ! kill -0 "$kwin" 2>/dev/null; then
        echo "run-kwin: KWin ended while starting" >&2
        print_log
        finish 1
    fi
    if [[ -S "$XDG_RUNTIME_DIR/$socket" && -s "$work/kwin/display" ]] && on_bus org.kde.KWin &&
        on_bus org.kde.kglobalaccel && DISPLAY=$(cat "$work/kwin/display") xdpyinfo >/dev/null 2>&1; then
        ready=1
        break
    fi
    sleep 0.1
done
if [[ -z "$ready" ]]; then
    echo "run-kwin: KWin, its bus names or Xwayland not there after 30 s" >&2
    print_log
    finish 1
fi

export WAYLAND_DISPLAY=$socket DISPLAY
DISPLAY=$(cat "$work/kwin/display")
unset QT_QPA_PLATFORM GDK_BACKEND SESSION_MANAGER XAUTHORITY SWAYSOCK
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-900000}"
export QUILLTAG_E2E_COMPOSITOR_PID=$kwin QUILLTAG_E2E_LOGS="$work"
export QUILLTAG_E2E_PROGRAMS="$work/programs"

"$@" </dev/null &
command=$!
echo "$command" >>"$work/pids"
wait "$command"
status=$?
if ! kwin_answers; then
    echo "run-kwin: KWin did not live through the command" >&2
    [[ $status -eq 0 ]] && status=1
fi
[[ $status -ne 0 ]] && print_log
finish $status
EOF

if [[ $EUID -eq 0 ]]; then
    chown -R 65534:65534 "$work"
    # nobody must pass through the run's folder to reach its own.
    chmod 711 "$work"
fi
cd "$work" || exit 1

# What a Plasma session tells its programs.
"${as_user[@]}" env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE XDG_MENU_PREFIX=quilltag-e2e- \
    GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 \
    bash "$work/session.sh" "$work" "$command_path" "${@:2}" &
session=$!
pids+=("$session")
wait "$session"
status=$?
pids=()
exit $status
