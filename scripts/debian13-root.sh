#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian 13 (trixie) root that the tests build and run in beside this machine's
# Debian 12: a minimal debootstrap root with every package that scripts/install-deps.sh names
# for testing on Debian 13. It is kept in a cache folder outside the clone
# (QUILLTAG_CACHE, else ~/.cache/quilltag) and made anew only when that list of packages has
# changed, so a later run finds it ready. Needs root (or sudo) and Debian's archive.
# Prints the root's path.
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${QUILLTAG_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quilltag}
root="$cache/debian13-root"
mirror=${QUILLTAG_DEBIAN_MIRROR:-http://deb.debian.org/debian}

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)

# The root is what this list and the way it is made give.
wanted=$( (QUILLTAG_DEBIAN_RELEASE=trixie scripts/install-deps.sh --print test
    sha256sum scripts/debian13-root.sh | cut -d' ' -f1) | sha256sum | cut -d' ' -f1)
if [[ -f "$root/.quilltag-made" && "$(cat "$root/.quilltag-made")" == "$wanted" ]]; then
    echo "$root"
    exit 0
fi

command -v debootstrap >/dev/null || scripts/install-deps.sh test >&2
# A root left half made by a run cut short, or made from another list, goes; the new one is
# made beside it and takes its place only when it is whole.
"${sudo[@]}" mkdir -p "$cache"
"${sudo[@]}" rm -rf "$root.new"
echo "Making the Debian 13 root in $root" >&2
start=$SECONDS
"${sudo[@]}" debootstrap --variant=minbase trixie "$root.new" "$mirror" >&2
# Packages may not start services in the root.
printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$root.new/usr/sbin/policy-rc.d" >/dev/null
"${sudo[@]}" chmod 755 "$root.new/usr/sbin/policy-rc.d"
echo "$wanted" | "${sudo[@]}" tee "$root.new/.quilltag-pending" >/dev/null
QUILLTAG_DEBIAN13_ROOT="$root.new" scripts/in-debian13.sh scripts/install-deps.sh test >&2
"${sudo[@]}" mv "$root.new/.quilltag-pending" "$root.new/.quilltag-made"
"${sudo[@]}" rm -rf "$root"
"${sudo[@]}" mv "$root.new" "$root"
echo "The Debian 13 root was made in $((SECONDS - start)) s" >&2
echo "$root"
