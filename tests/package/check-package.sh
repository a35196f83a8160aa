#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build tree and checks it without installing it: lintian
# reports no errors; the desktop entry, the AppStream metadata and the manual pages are valid;
# and the programs unpacked into a temporary root run there and find their data: the tool gives
# its version and finds the shipped libraries sound, and the tray program's first run loads the
# default library from the package's share folder. Usage: check-package.sh BUILD_DIR VERSION
set -uo pipefail
build=$1
version=$2

work=$(mktemp -d /tmp/quilltag-package.XXXXXX)
app=
server=
finish() {
    [[ -n "$app" ]] && kill -9 "$app" 2>/dev/null
    [[ -n "$server" ]] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
failures=0
fail() {
    echo "check-package: $*" >&2
    failures=$((failures + 1))
}

# The package, built in the build tree's own CPack folder.
if ! (cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1); then
    cat "$work/cpack.log" >&2
    fail "cpack did not build the package"
    exit 1
fi
deb=$(ls "$work"/out/quilltag_"$version"_*.deb 2>/dev/null | head -n 1)
if [[ -z "$deb" ]]; then
    fail "no quilltag_${version}_*.deb among: $(ls "$work/out")"
    exit 1
fi
echo "check-package: $(basename "$deb")"
dpkg-deb --field "$deb"

# No errors from Debian's package checker; its warnings are shown.
if ! lintian --fail-on error --tag-display-limit 0 "$deb"; then
    fail "lintian reports errors"
fi

# apt would install it with what it depends on (simulated: the machine is not changed).
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get cannot install the package"; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
for file in bin/quilltag bin/quilltag-tool share/quilltag/quilltag.html \
    "share/quilltag/Quilltag default.tag" share/quilltag/libraries/Markdown.tag \
    share/quilltag/libraries/LaTeX.tag share/quilltag/libraries/BBCode.tag \
    share/quilltag/libraries/AsciiDoc.tag share/quilltag/screenshots/picker.png \
    share/applications/com.velmora.Quilltag.desktop \
    share/icons/hicolor/scalable/apps/com.velmora.Quilltag.svg \
    share/icons/hicolor/symbolic/apps/com.velmora.Quilltag-symbolic.svg \
    share/metainfo/com.velmora.Quilltag.metainfo.xml share/man/man1/quilltag.1.gz \
    share/man/man1/quilltag-tool.1.gz share/bash-completion/completions/quilltag-tool \
    share/doc/quilltag/copyright share/doc/quilltag/changelog.gz; do
    [[ -e "$usr/$file" ]] || fail "the package lacks /usr/$file"
done

desktop-file-validate "$usr/share/applications/com.velmora.Quilltag.desktop" ||
    fail "desktop-file-validate refuses the desktop entry"
# KWin lends its fake keyboard, and tells the held keys, to the program that an entry names by
# absolute path.
entry="$usr/share/applications/com.velmora.Quilltag.desktop"
grep -qx 'Exec=/usr/bin/quilltag' "$entry" || fail "the desktop entry does not name /usr/bin/quilltag"
grep -qx 'X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_kwin_keystate' "$entry" ||
    fail "the desktop entry does not ask KWin for its fake keyboard and its key states"
appstreamcli validate --no-net "$usr/share/metainfo/com.velmora.Quilltag.metainfo.xml" ||
    fail "appstreamcli refuses the metadata"
for page in "$usr"/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "$(basename "$page") renders with warnings: $warnings"
done
bash -n "$usr/share/bash-completion/completions/quilltag-tool" ||
    fail "the bash completion does not parse"

# The libraries for other markup that users load from the share folder are sound tag files.
for library in "$usr"/share/quilltag/libraries/*.tag; do
    [[ -e "$library" ]] || continue
    "$usr/bin/quilltag-tool" check "$library" >/dev/null ||
        fail "quilltag-tool check refuses $(basename "$library")"
done

shown=$("$usr/bin/quilltag-tool" --version | head -n 1)
[[ "$shown" == "quilltag-tool $version" ]] || fail "quilltag-tool --version says \"$shown\""
# Free software under the GPL, version 3 or later, said alike in every place.
"$usr/bin/quilltag-tool" --version | grep -qF "License GPL-3.0-or-later" ||
    fail "quilltag-tool --version does not name the licence"
grep -qx "License: GPL-3+" "$usr/share/doc/quilltag/copyright" ||
    fail "the copyright file does not name the GPL, version 3 or later"
grep -qF "<project_license>GPL-3.0-or-later</project_license>" \
    "$usr/share/metainfo/com.velmora.Quilltag.metainfo.xml" ||
    fail "the metadata does not name the licence"
# One version everywhere: the manual pages, the metadata and the changelog name the package's.
for page in quilltag quilltag-tool; do
    zcat "$usr/share/man/man1/$page.1.gz" | head -n 1 | grep -qF "\"Quilltag $version\"" ||
        fail "$page(1) does not name version $version"
done
grep -qF "<release version=\"$version\"" "$usr/share/metainfo/com.velmora.Quilltag.metainfo.xml" ||
    fail "the AppStream metadata does not name release $version"
zcat "$usr/share/doc/quilltag/changelog.gz" | head -n 1 | grep -qF "quilltag ($version)" ||
    fail "the changelog does not begin with version $version"

# A first run of the unpacked program on an X server of its own, with a home of its own: it
# loads the default library from ../share/quilltag beside itself and stores it when it ends.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
read -r -t 30 display <"$work/display" || fail "Xvfb did not start"
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$usr/bin/quilltag" >"$work/app.log" 2>&1 &
app=$!
for _ in $(seq 100); do
    grep -q "Quilltag default.tag" "$work/app.log" 2>/dev/null && break
    sleep 0.1
done
sleep 1
kill -TERM "$app"
wait "$app"
app=
kill "$server"
"$usr/bin/quilltag-tool" export "$work/stored.tag" ||
    fail "no library was stored by the unpacked program"
stored=$("$usr/bin/quilltag-tool" listing "$work/stored.tag" | wc -l)
shipped=$("$usr/bin/quilltag-tool" listing "$usr/share/quilltag/Quilltag default.tag" | wc -l)
if [[ "$stored" -eq 0 || "$stored" -ne "$shipped" ]]; then
    cat "$work/app.log" >&2
    fail "the unpacked program did not load the default library ($stored of $shipped lines)"
fi

# The start-up entry of that run (on by default) starts the program where it is installed, under
# the name that upgrades keep, with the installed icon.
autostart="$XDG_CONFIG_HOME/autostart/Velmora Quilltag.desktop"
if [[ ! -f "$autostart" ]]; then
    fail "the first run wrote no start-up entry"
else
    grep -qxF "Exec=\"$usr/bin/quilltag\"" "$autostart" ||
        fail "the start-up entry does not start $usr/bin/quilltag: $(grep '^Exec=' "$autostart")"
    grep -qxF "Icon=com.velmora.Quilltag" "$autostart" ||
        fail "the start-up entry does not name the installed icon"
    desktop-file-validate "$autostart" || fail "desktop-file-validate refuses the start-up entry"
fi

[[ $failures -eq 0 ]] && echo "check-package: all good"
exit $((failures > 0))
