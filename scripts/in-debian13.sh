#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in the Debian 13 root (scripts/debian13-root.sh makes it), in the clone, which
# is seen there at the same path: the build trees made there stay in build/ beside this
# machine's. The root gets its own /proc, /tmp and /run and this machine's /dev and /sys, in a
# mount namespace of the command's own, so nothing stays mounted when it ends, however it ends.
# QUILLTAG_DEBIAN13_ROOT names another root. Needs root (or sudo).
# Usage: in-debian13.sh COMMAND [ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -eq 0 ]] && { echo "usage: in-debian13.sh COMMAND [ARGUMENTS...]" >&2; exit 2; }

cache=${QUILLTAG_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quilltag}
root=${QUILLTAG_DEBIAN13_ROOT:-$cache/debian13-root}
if [[ ! -x "$root/usr/bin/env" ]]; then
    echo "in-debian13: no Debian 13 root in $root (scripts/debian13-root.sh makes it)" >&2
    exit 2
fi
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)

# What the command may know of the caller's environment: the project's own settings.
settings=()
while IFS='=' read -r name _; do
    settings+=("$name=${!name}")
done < <(env | grep -E '^(QUILLTAG_|QTEST_|CTEST_)[A-Za-z0-9_]*=' || true)

# shellcheck disable=SC2016 # expanded by the inner shell
"${sudo[@]}" unshare --mount --propagation private -- bash -euo pipefail -c '
root=$1 here=$2
shift 2
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount -t tmpfs -o mode=755 tmpfs "$root/run"
# Xwayland and Xvfb put their sockets there, and cannot make it themselves as a plain user.
mkdir -m 1777 "$root/tmp/.X11-unix"
mkdir -p "$root$here"
mount --bind "$here" "$root$here"
cp /etc/resolv.conf "$root/etc/resolv.conf"
exec chroot "$root" /usr/bin/env -i \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" "$@"
' in-debian13 "$root" "$PWD" "${settings[@]}" bash -c 'cd "$1" && shift && exec "$@"' cd "$PWD" "$@"
