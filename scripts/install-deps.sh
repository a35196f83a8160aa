#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building (and, with "test", testing) Quilltag needs on
# this machine's Debian release (12, bookworm, or 13, trixie). Only what is missing is
# installed; nothing comes from anywhere but Debian's archive. With --print first, it prints
# the list instead, for the release QUILLTAG_DEBIAN_RELEASE names (a codename), else this
# machine's.
# Usage: install-deps.sh [--print] [package | test]
set -euo pipefail

print=
if [[ "${1:-}" == --print ]]; then
    print=1
    shift
fi
release=${QUILLTAG_DEBIAN_RELEASE:-$(. /etc/os-release && echo "${VERSION_CODENAME:-}")}

# libqt6svg6 draws the toolbar's SVG pictures.
# The Wayland backend speaks its protocols itself (libwayland, wayland-scanner, libxkbcommon for
# the keymap); qt6-wayland is Qt's platform plugin for its windows there. GLib's GSettings
# writes the hot keys as GNOME's custom shortcuts.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6svg6 libxcb1-dev libxcb-xtest0-dev
    libxcb-keysyms1-dev libwayland-dev libxkbcommon-dev qt6-wayland libglib2.0-dev)
# From Debian 13 on, Qt's SVG icon engine has a package of its own.
[[ "$release" == bookworm ]] || packages+=(qt6-svg-plugins)
# Packaging: dpkg-shlibdeps finds the package's dependencies, file tells CPack the binaries.
if [[ "${1:-}" == "package" || "${1:-}" == "test" ]]; then
    packages+=(dpkg-dev file)
fi
if [[ "${1:-}" == "test" ]]; then
    # Formatting and fuzzing, then the desktop the end-to-end tests run on: an X server, a
    # window manager, a tray host, the user's hands, and real editors as targets; XFixes lets
    # the activation benchmark see the clipboard change hands; clipboard managers as users run
    # them (CopyQ, and parcellite where Debian still has it), and two terminals (one that
    # copies with keys, one that only has the primary selection); a printing system of the
    # tests' own with a PDF printer, and poppler's tools to read what it printed; the checkers
    # of the Debian package and of its desktop files; a headless sway, the Wayland desktop,
    # with wl-clipboard as the user's clipboard tools, and weston as a compositor without the
    # wlroots protocols; KWin, Plasma's compositor, headless with its Xwayland, for the
    # desktop that lends its keyboard as fake input; GNOME Shell, headless, with its settings
    # daemon (the custom shortcuts), dconf and gsettings, and GTK 4 for Python (an editor of
    # the tests' that says when it has the focus); debootstrap makes the Debian 13 root that
    # the tests run in as well; the Markdown and AsciiDoc libraries' own renderers.
    packages+=(clang-format clang libclang-rt-dev
        xvfb x11-utils x11-xkb-utils xinput openbox trayer xdotool xclip mousepad zenity imagemagick dbus-x11
        xterm xfce4-terminal featherpad qtwayland5
        libxcb-xfixes0-dev copyq
        cups-daemon cups-client cups-filters printer-driver-cups-pdf poppler-utils
        lintian desktop-file-utils appstream man-db
        sway wl-clipboard weston kwin-wayland
        gnome-shell gnome-settings-daemon dconf-gsettings-backend dconf-service libglib2.0-bin
        python3-gi gir1.2-gtk-4.0 debootstrap cmark-gfm asciidoctor)
    if [[ "$release" == bookworm ]]; then
        # Debian 13 has no parcellite any more.
        packages+=(parcellite)
    else
        # KWin 6 ends at start without Plasma's Qt integration.
        packages+=(plasma-integration)
    fi
fi
if [[ -n "$print" ]]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
