# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run a suite on a private desktop: a folder of the run's own, and
# the processes the script starts, ended by their ids (the last started first) when it exits.
# Usage: private_run NAME; then append each started process's id to pids; wait_for SECONDS
# COMMAND... waits for a condition.

private_run() {
    work=$(mktemp -d "/tmp/$1.XXXXXX")
    pids=()
    trap end_private_run EXIT
}

# Polls COMMAND until it succeeds (a server answers, a window is there), for up to SECONDS; a
# fresh machine builds its font caches on the first start of each program, which can take many
# seconds.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

end_private_run() {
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
