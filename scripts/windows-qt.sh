#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes this Debian machine cross-build Qt 6 programs for Windows: installs MinGW-w64 (posix
# threads), Wine and NSIS from Debian, then builds Debian's own Qt source (qtbase) for
# Windows once, into a cache outside the clone, at the host Qt's version, because Qt's
# cross build runs the host's moc, rcc and uic and needs them at the same version.
# The prefix is printed last; give it as CMAKE_PREFIX_PATH with cmake/mingw-w64-x86_64.cmake
# as the toolchain file and QT_HOST_PATH=/usr.
# Qt's SVG module is left out: the Windows build draws its pictures to PNG (cmake/PngPictures.cmake).
# Usage: windows-qt.sh   (QUILLTAG_CACHE overrides ~/.cache/quilltag; QUILLTAG_QTBASE_SOURCE
# names Qt's sources, a folder or tarball, where the archive lacks them)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${QUILLTAG_CACHE:-$HOME/.cache/quilltag}
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

installed() {
    [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}

# The host's Qt (its tools), the posix-thread MinGW, Wine to run the results (wine gives the
# wine command, wine64 the 64-bit loader), NSIS for installers, dpkg-dev to unpack sources,
# and what Qt's configure runs; rsvg-convert and icotool draw the programs' icon, zip packs
# the portable folder, and unzip and an X server let the installer's check run the package.
packages=(qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 wine wine64 nsis dpkg-dev cmake ninja-build perl
    librsvg2-bin icoutils zip unzip xvfb)
missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq -o Dpkg::Use-Pty=0 --no-install-recommends "${missing[@]}" </dev/null
fi

# Debian's alternatives may point x86_64-w64-mingw32-g++ at the win32 compiler; the toolchain
# file names the -posix one, but plain calls (windres aside) should agree with it.
for tool in gcc g++; do
    if update-alternatives --query "x86_64-w64-mingw32-$tool" >/dev/null 2>&1 &&
        [[ "$(readlink -f "/usr/bin/x86_64-w64-mingw32-$tool")" != *-posix ]]; then
        "${sudo[@]}" update-alternatives --set "x86_64-w64-mingw32-$tool" \
            "/usr/bin/x86_64-w64-mingw32-$tool-posix" >/dev/null
    fi
done

# Debian's source versions of the host's Qt, which the Windows build must match.
base_source=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
version=${base_source#*:}
version=${version%%[+-]*}
prefix=$cache/qt-windows-$version
stamp=$prefix/.quilltag-complete
if [[ -f "$stamp" ]]; then
    echo "Qt for Windows $version is built: $prefix"
    exit 0
fi

# apt-get source needs deb-src entries: the same archives, suites and keys as the machine's
# own Debian sources, in a file of this script's.
if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    src_list=/etc/apt/sources.list.d/quilltag-src.sources
    wanted=$(sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources)
else
    # An older machine lists its archives one a line in sources.list.
    src_list=/etc/apt/sources.list.d/quilltag-src.list
    wanted=$(sed -n -E 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list)
fi
if [[ ! -f "$src_list" || "$(cat "$src_list")" != "$wanted" ]] ||
    [[ -z "$(apt-cache showsrc qt6-base 2>/dev/null)" ]]; then
    printf '%s\n' "$wanted" | "${sudo[@]}" tee "$src_list" >/dev/null
    "${sudo[@]}" apt-get update -qq
fi

work=$cache/qt-windows-src
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
# Qt's installed CMake files remember the toolchain file by its path; a copy in the prefix
# outlives this clone.
toolchain=$prefix/lib/cmake/quilltag-mingw-w64-x86_64.cmake
mkdir -p "$(dirname "$toolchain")"
cp "$repo/cmake/mingw-w64-x86_64.cmake" "$toolchain"

# Downloads and unpacks a Debian source package into $work, trying again once, since the
# archive has now and then answered 404 for a file it lists. Prints the unpacked folder.
fetch_source() {
    local package=$1 pinned=$2 try
    for try in 1 2; do
        if (cd "$work" && apt-get source --download-only -qq "$package${pinned:+=$pinned}" </dev/null >&2); then
            break
        fi
        [[ $try -eq 2 ]] && return 1
        echo "Downloading $package's source failed; once more." >&2
    done
    local dsc
    dsc=$(ls -t "$work"/"${package}"_*.dsc | head -n 1)
    (cd "$work" && dpkg-source -q -x "$dsc" "$package" >&2)
    echo "$work/$package"
}

# Qt's sources given by hand (a folder, or a tarball with one folder in it), for when the
# archive cannot serve Debian's: they must be of the host's Qt version. Prints the folder.
given_source() {
    local given=$1 name=$2 folder
    if [[ -d "$given" ]]; then
        folder=$(cd "$given" && pwd)
    else
        mkdir -p "$work/$name"
        tar -xf "$given" -C "$work/$name" --strip-components=1
        folder=$work/$name
    fi
    if ! grep -q "QT_REPO_MODULE_VERSION \"$version\"" "$folder/.cmake.conf"; then
        echo "$given is not Qt $version's $name" >&2
        return 1
    fi
    echo "$folder"
}

if [[ -n "${QUILLTAG_QTBASE_SOURCE:-}" ]]; then
    base_src=$(given_source "$QUILLTAG_QTBASE_SOURCE" qtbase)
elif ! base_src=$(fetch_source qt6-base "$base_source"); then
    echo "Debian's archive gave no source of qt6-base $base_source; QUILLTAG_QTBASE_SOURCE can" \
        "name Qt $version's qtbase sources (a folder or tarball) instead." >&2
    exit 1
fi

jobs=$(nproc)
start=$SECONDS
mkdir -p "$work/build-qtbase"
(
    cd "$work/build-qtbase"
    # No OpenGL, D-Bus, SQL, Concurrent or XML in Quilltag; Debian's source leaves out
    # wintab.h, so tablet events go too.
    "$base_src/configure" -prefix "$prefix" -xplatform win32-g++ -qt-host-path /usr \
        -release -no-opengl -no-dbus -nomake examples -nomake tests \
        -no-feature-sql -no-feature-concurrent -no-feature-xml -- \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DFEATURE_tabletevent=OFF
    cmake --build . --parallel "$jobs"
    cmake --install .
)
base_time=$((SECONDS - start))

# Qt 6 needs std::thread, which only the posix MinGW has: its Qt6Core.dll imports winpthread.
if [[ "$(x86_64-w64-mingw32-objdump -p "$prefix/bin/Qt6Core.dll")" != *"DLL Name: libwinpthread-1.dll"* ]]; then
    echo "Qt6Core.dll does not import libwinpthread-1.dll: not built with the posix MinGW" >&2
    exit 1
fi
for file in bin/Qt6Widgets.dll bin/Qt6Network.dll bin/Qt6PrintSupport.dll bin/Qt6Test.dll \
    plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll; do
    [[ -f "$prefix/$file" ]] || { echo "The build has no $file" >&2; exit 1; }
done

rm -rf "$work"
printf 'qtbase %s\n' "${QUILLTAG_QTBASE_SOURCE:-$base_source}" >"$stamp"
echo "Qt for Windows built in $base_time s with $jobs jobs"
echo "Qt for Windows $version is built: $prefix"
