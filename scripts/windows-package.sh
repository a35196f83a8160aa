#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes Quilltag's Windows packages: builds (scripts/windows-build.sh), installs into a folder of
# the build's, puts beside the programs the Qt and MinGW DLLs and Qt plugins they load, strips
# them, and packs that folder twice: a portable zip and an NSIS installer
# (packaging/windows/quilltag.nsi). Both land in BUILD_FOLDER/package.
# Usage: windows-package.sh [BUILD_FOLDER]     (build/windows unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/windows}

step() { echo "== $*"; }
fail() { echo "windows-package: $*" >&2; exit 1; }

step "Building in $folder"
scripts/windows-build.sh "$folder"
folder=$(cd "$folder" && pwd)

# The version and the Qt are the build's own, as its CMake cache has them.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$folder/CMakeCache.txt"; }
version=$(cached CMAKE_PROJECT_VERSION)
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "no version in $folder/CMakeCache.txt"
qt=$(cached Qt6_DIR)
qt=${qt%/lib/cmake/Qt6}
[[ -f "$qt/bin/Qt6Core.dll" ]] || fail "no Qt for Windows at \"$qt\""
icon=$folder/packaging/windows/quilltag.ico
[[ -f "$icon" ]] || fail "the build made no $icon"

out=$folder/package
name=quilltag-$version-windows-x64
stage=$out/$name
zip_file=$out/$name.zip
setup=$out/quilltag-$version-setup.exe

step "Installing into $stage"
rm -rf "$stage" "$zip_file" "$setup"
mkdir -p "$out"
cmake --install "$folder" --prefix "$stage" >/dev/null
for file in quilltag.exe quilltag-tool.exe quilltag.html "Quilltag default.tag" LICENSE.txt; do
    [[ -f "$stage/$file" ]] || fail "the install put no $file in $stage"
done

step "Adding Qt's libraries and plugins"
for library in Core Gui Widgets Network PrintSupport; do
    cp "$qt/bin/Qt6$library.dll" "$stage/"
done
# Qt loads these by name at run time, so no import table lists them: the Windows platform,
# its native style and ICO images. The pictures are PNG, which Qt reads itself.
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qico.dll; do
    if [[ ! -f "$qt/plugins/$plugin" ]]; then
        [[ "$plugin" == imageformats/qico.dll ]] && continue
        fail "Qt for Windows has no plugin $plugin"
    fi
    mkdir -p "$stage/$(dirname "$plugin")"
    cp "$qt/plugins/$plugin" "$stage/$plugin"
done
# Without a qt.conf, a relocatable Qt takes the folder above the programs as its prefix and
# would look for plugins there, in another program's folder too; this keeps it to its own.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\n' >"$stage/qt.conf"

step "Adding the DLLs that the programs and libraries import"
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
# Where a DLL that Windows lacks comes from: Qt, then GCC's runtime, then MinGW's (winpthread).
sources=("$qt/bin" "$runtime" /usr/x86_64-w64-mingw32/lib)
wine_dlls=
for candidate in /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows \
    /usr/lib64/wine/x86_64-windows; do
    [[ -d "$candidate" ]] && { wine_dlls=$candidate; break; }
done
[[ -n "$wine_dlls" ]] || fail "no Wine DLL folder, to tell Windows' own DLLs"
# Windows' own DLLs are the ones Wine remakes, less the compilers' redistributable runtimes
# that Wine carries too; the api-ms-win and ext-ms-win names are API sets that the loader maps.
system_dll() {
    local lower=${1,,}
    case $lower in
        api-ms-win-* | ext-ms-win-*) return 0 ;;
        msvcp* | vcruntime* | msvcr[0-9]* | concrt* | ucrtbased.dll | d3dx* | xinput1_[0-3].dll)
            return 1 ;;
    esac
    [[ -n "$(find "$wine_dlls" -maxdepth 1 -iname "$1" -print -quit)" ]]
}
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p' | tr -d '\r'; }
mapfile -t queue < <(find "$stage" -iname '*.exe' -o -iname '*.dll')
checked=0
while [[ ${#queue[@]} -gt 0 ]]; do
    binary=${queue[0]}
    queue=("${queue[@]:1}")
    checked=$((checked + 1))
    while IFS= read -r dll; do
        [[ -n "$(find "$stage" -maxdepth 1 -iname "$dll" -print -quit)" ]] && continue
        system_dll "$dll" && continue
        found=
        for source in "${sources[@]}"; do
            found=$(find "$source" -maxdepth 1 -iname "$dll" -print -quit)
            [[ -n "$found" ]] && break
        done
        [[ -n "$found" ]] ||
            fail "${binary#"$stage/"} imports $dll, which is neither Windows' own nor found"
        echo "   $dll (for ${binary#"$stage/"})"
        cp "$found" "$stage/"
        queue+=("$stage/$(basename "$found")")
    done < <(imports "$binary")
done
echo "   every import of the $checked programs and DLLs is shipped or Windows' own"

step "Stripping"
find "$stage" -iname '*.exe' -exec x86_64-w64-mingw32-strip --strip-all {} +
find "$stage" -iname '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

step "Packing $zip_file"
(cd "$out" && zip -q -r -X -9 "$zip_file" "$name")

step "Making $setup"
# The installer's lists of files, from the folder itself: it installs exactly these, and its
# uninstaller removes exactly these, never a whole folder that the user may have chosen.
files_nsh=$out/files.nsh
while IFS= read -r path; do
    [[ "$path" =~ [\$\"\`] ]] && fail "NSIS cannot name the file \"$path\""
done < <(cd "$stage" && find . -mindepth 1)
{
    echo "; The files of $name, from scripts/windows-package.sh."
    echo '!macro QUILLTAG_INSTALL_FILES'
    while IFS= read -r dir; do
        dir=${dir#.}
        echo "    SetOutPath \"\$INSTDIR${dir//\//\\}\""
        while IFS= read -r file; do
            echo "    File \"$stage$dir/$file\""
        done < <(cd "$stage$dir" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort)
    done < <(cd "$stage" && find . -type d | LC_ALL=C sort)
    echo '!macroend'
    echo '!macro QUILLTAG_REMOVE_FILES'
    while IFS= read -r file; do
        echo "    Delete \"\$INSTDIR\\${file//\//\\}\""
    done < <(cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort)
    # The deepest folders first, each only when nothing else is left in it.
    while IFS= read -r dir; do
        echo "    RMDir \"\$INSTDIR\\${dir//\//\\}\""
    done < <(cd "$stage" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort -r)
    echo '!macroend'
} >"$files_nsh"
size_kb=$(du -sk "$stage" | cut -f1)
makensis -V2 -WX -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION4="$version.0" -DSTAGE="$stage" \
    -DFILES="$files_nsh" -DICON="$icon" -DSIZE_KB="$size_kb" -DOUTFILE="$setup" \
    packaging/windows/quilltag.nsi
[[ -f "$setup" ]] || fail "makensis wrote no $setup"

step "Done"
echo "Portable folder: $stage ($(find "$stage" -type f | wc -l) files, $size_kb KiB)"
echo "Portable zip:    $zip_file ($(du -k "$zip_file" | cut -f1) KiB)"
echo "Installer:       $setup ($(du -k "$setup" | cut -f1) KiB)"
