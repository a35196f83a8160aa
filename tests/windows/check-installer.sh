#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks Quilltag's Windows packages as a user meets them, under Wine in a new prefix of the
# script's own: the installer installs silently for the user, with its Start menu entry and
# Windows' uninstall entry; the installed programs run from their folder alone; an update keeps
# the start-up entry; the uninstaller removes the program, its entries and a start-up entry
# that would start it, and leaves the user's settings. Then the portable zip, unpacked, runs.
# One line per check, "N passed, N failed" last; ends with 0 when every check passed.
# Usage: check-installer.sh [BUILD_FOLDER | PACKAGE_FOLDER]   (build/windows unless given;
#        scripts/windows-package.sh puts the packages in BUILD_FOLDER/package)
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
given=${1:-$repo/build/windows}

step() { echo "== $*"; }
usage_error() { echo "check-installer: $*" >&2; exit 2; }

for tool in wine wineserver winepath unzip wrestool iconv timeout; do
    command -v "$tool" >/dev/null ||
        usage_error "$tool is missing (scripts/windows-qt.sh installs it)"
done
package=
for folder in "$given" "$given/package"; do
    if compgen -G "$folder/quilltag-*-setup.exe" >/dev/null; then
        package=$(cd "$folder" && pwd)
        break
    fi
done
[[ -n "$package" ]] || usage_error "no quilltag-*-setup.exe in $given or $given/package"
setups=("$package"/quilltag-*-setup.exe)
[[ ${#setups[@]} -eq 1 ]] || usage_error "more than one installer in $package"
setup=${setups[0]}
version=${setup##*/quilltag-}
version=${version%-setup.exe}
zip_file=$package/quilltag-$version-windows-x64.zip
[[ -f "$zip_file" ]] || usage_error "no $zip_file beside $setup"

passed=0
failed=0
# check DESCRIPTION COMMAND...: one line for the check, by the command's success.
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok    $what"
        passed=$((passed + 1))
    else
        echo "FAIL  $what"
        failed=$((failed + 1))
    fi
}
equal() {
    [[ "$1" == "$2" ]] && return 0
    echo "      expected \"$2\", found \"$1\""
    return 1
}

work=$(mktemp -d /tmp/quilltag-check-installer.XXXXXX)
xvfb=
cleanup() {
    # Only this prefix's processes, which are all the script's.
    if [[ -d "$work/prefix" ]]; then
        WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    fi
    if [[ -n "$xvfb" ]]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A prefix and a home of the run's own leave the user's untouched; no Mono or Gecko to ask
# for, no Linux menu entries for the Start menu's, and no debugging noise.
export WINEPREFIX=$work/prefix HOME=$work/home
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$HOME"
if [[ -z "${DISPLAY:-}" ]]; then
    step "Starting an X server for Wine"
    # Xvfb picks a free display and writes its number once it takes clients; -noreset keeps it
    # up between Wine's programs.
    mkfifo "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    if ! read -r -t 30 display <"$work/display"; then
        cat "$work/xvfb.log" >&2
        usage_error "Xvfb did not start"
    fi
    export DISPLAY=:$display
fi

# Waits until every program of the prefix has ended: the uninstaller hands over to a copy of
# itself and returns at once, and Wine's services end on their own.
wine_settle() { timeout 120 wineserver -w; }
# Runs a Windows program, bounded: one that waits for a click would otherwise hang the check.
run() { timeout 120 wine "$@"; }
# The data of a registry value, or failure when there is none.
reg_value() {
    local out
    # The first query after wine_settle starts Wine's server anew; one such query once failed
    # while the next one answered: a query that fails is asked again once.
    out=$(run reg query "$1" /v "$2" 2>/dev/null | tr -d '\r') ||
        out=$(run reg query "$1" /v "$2" 2>/dev/null | tr -d '\r') || return 1
    sed -n "s/^    $2    REG_[A-Z_]*\( \{4\}\)\{0,1\}//p" <<<"$out" | head -n 1
}
reg_absent() { ! run reg query "$@" >/dev/null 2>&1; }
windows_variable() { run cmd /c echo "%$1%" | tr -d '\r'; }
# A string of a file's version resource: the UTF-16 block read as text, the value the line
# after its key.
version_string() {
    wrestool -x --raw -t 16 "$1" 2>/dev/null | iconv -c -f UTF-16LE -t UTF-8 |
        tr -c '[:print:]' '\n' |
        awk -v key="$2" 'found && NF { print; exit } $0 == key { found = 1 }'
}
has_icon() { [[ -n "$(wrestool -l -t 14 "$1" 2>/dev/null)" ]]; }
check_version_resource() {
    local file=$1 name=$2
    check "$name: version resource $version" \
        equal "$(version_string "$file" FileVersion)/$(version_string "$file" ProductVersion)" \
        "$version/$version"
    local names
    names="$(version_string "$file" CompanyName)/$(version_string "$file" ProductName)"
    names+="/$(version_string "$file" LegalCopyright)"
    check "$name: version resource names Velmora's Quilltag, GPL-3.0-or-later" \
        equal "$names" "Velmora/Quilltag/GPL-3.0-or-later"
    check "$name: has an icon" has_icon "$file"
}
# The files under a folder, one a line, sorted.
listing() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort); }
# quilltag.exe builds its QApplication before it rejects an unknown option: ending with 2 and
# saying so shows that Qt's Windows platform plugin loaded (without it, Qt stops at a message).
starts_qt() {
    local out code=0
    out=$(timeout 60 wine "$1" --no-such-option 2>&1 >/dev/null) || code=$?
    [[ $code -eq 2 && "$out" == *'unknown option "--no-such-option"'* ]] && return 0
    echo "      ended with $code: ${out%%$'\n'*}"
    return 1
}
first_line() { local out; out=$("$@" | tr -d '\r') || return 1; echo "${out%%$'\n'*}"; }
exit_code() { local code=0; "$@" >/dev/null 2>&1 || code=$?; echo "$code"; }

project_version=$(sed -n 's/^project(Quilltag VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
check "the packages are of the project's version $project_version" \
    equal "$version" "$project_version"

step "Making a Wine prefix"
if ! run wineboot -i >"$work/wineboot.log" 2>&1; then
    cat "$work/wineboot.log" >&2
    usage_error "wineboot failed"
fi
wine_settle
# Wine passes for Windows 7 by default; the installer takes Windows 10 and later, as Qt 6 does.
run winecfg -v win10
wine_settle
local_appdata=$(windows_variable LOCALAPPDATA)
start_menu="$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quilltag'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
run_value='Velmora Quilltag'
user_key='HKCU\Software\Velmora\Quilltag'

# What the zip holds, less its top folder, is what an install must hold, with the uninstaller.
top=$(unzip -Z1 "$zip_file" | cut -d/ -f1 | sort -u)
expected=$(
    unzip -Z1 "$zip_file" | grep -v '/$' | cut -d/ -f2-
    echo uninstall.exe
)
expected=$(LC_ALL=C sort <<<"$expected")

step "Installing silently: $(basename "$setup")"
check_version_resource "$setup" "installer"
check "the installer ends with 0" equal "$(exit_code run "$setup" /S)" 0
wine_settle
location=$(reg_value "$uninstall_key" InstallLocation || true)
check "it installs for the user, in %LOCALAPPDATA%\\Programs\\Quilltag" \
    equal "${location,,}" "${local_appdata,,}\\programs\\quilltag"
installed=$(winepath -u "${location:-C:\\none}" 2>/dev/null)
installed=${installed%/}
check "every file of the package is installed, and nothing else" \
    equal "$(listing "$installed" 2>/dev/null | tr '\n' ' ')" "$(tr '\n' ' ' <<<"$expected")"
check "a Start menu entry" test -f "$(winepath -u "$start_menu\\Quilltag.lnk")"
check "uninstall entry: DisplayName" equal "$(reg_value "$uninstall_key" DisplayName)" "Quilltag"
check "uninstall entry: DisplayVersion" \
    equal "$(reg_value "$uninstall_key" DisplayVersion)" "$version"
check "uninstall entry: Publisher" equal "$(reg_value "$uninstall_key" Publisher)" "Velmora"
check "uninstall entry: UninstallString" equal "$(reg_value "$uninstall_key" UninstallString)" \
    "\"$location\\uninstall.exe\""
check "uninstall entry: QuietUninstallString" \
    equal "$(reg_value "$uninstall_key" QuietUninstallString)" "\"$location\\uninstall.exe\" /S"
check "uninstall entry: DisplayIcon" equal "$(reg_value "$uninstall_key" DisplayIcon)" \
    "$location\\quilltag.exe,0"

step "Running the installed programs"
check "quilltag-tool.exe --version" \
    equal "$(first_line run "$location\\quilltag-tool.exe" --version)" "quilltag-tool $version"
# Wine hands its own standard output to a GUI program too, so the tray program's is seen here.
check "quilltag.exe --version" equal "$(first_line run "$location\\quilltag.exe" --version)" \
    "quilltag $version"
check "quilltag.exe starts Qt with the installed platform plugin" \
    starts_qt "$location\\quilltag.exe"
check_version_resource "$installed/quilltag.exe" "quilltag.exe"
check_version_resource "$installed/quilltag-tool.exe" "quilltag-tool.exe"

step "Installing again over it, as an update does"
run reg add "$user_key" /v CheckInstaller /t REG_SZ /d kept /f >/dev/null
run reg add "$run_key" /v "$run_value" /t REG_SZ /d "\"$location\\quilltag.exe\"" /f >/dev/null
check "the update ends with 0" equal "$(exit_code run "$setup" /S)" 0
wine_settle
check "every file is there after the update" \
    equal "$(listing "$installed" 2>/dev/null | tr '\n' ' ')" "$(tr '\n' ' ' <<<"$expected")"
check "the update keeps the start-up entry" equal "$(reg_value "$run_key" "$run_value")" \
    "\"$location\\quilltag.exe\""

step "Uninstalling silently, as QuietUninstallString says"
quiet=$(reg_value "$uninstall_key" QuietUninstallString || true)
uninstall() {
    [[ "$1" =~ ^\"([^\"]+)\"\ (.*)$ ]] || { echo "      cannot read \"$1\""; return 1; }
    local program=${BASH_REMATCH[1]} arguments
    read -ra arguments <<<"${BASH_REMATCH[2]}"
    run "$program" "${arguments[@]}" && wine_settle
}
check "the uninstaller ends with 0, and the copy it hands over to finishes" uninstall "$quiet"
check "the program's folder is gone" test ! -e "$installed"
check "the Start menu entry is gone" test ! -e "$(winepath -u "$start_menu\\Quilltag.lnk")"
check "the uninstall entry is gone" reg_absent "$uninstall_key"
check "the start-up entry that started it is gone" reg_absent "$run_key" /v "$run_value"
check "the user's settings stay" equal "$(reg_value "$user_key" CheckInstaller)" kept

step "Unpacking the portable zip: $(basename "$zip_file")"
mkdir -p "$work/portable"
unzip -q "$zip_file" -d "$work/portable"
check "the zip has one folder, $top" equal "$top" "quilltag-$version-windows-x64"
portable=$work/portable/$top
has_files() {
    local file
    for file in quilltag.exe quilltag-tool.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
        Qt6Network.dll Qt6PrintSupport.dll platforms/qwindows.dll \
        styles/qwindowsvistastyle.dll \
        libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll quilltag.html \
        "Quilltag default.tag" LICENSE.txt libraries/Markdown.tag; do
        [[ -f "$portable/$file" ]] || { echo "      no $file"; return 1; }
    done
}
check "it holds the programs, Qt and its plugins, MinGW's runtime, help, libraries, licence" \
    has_files
portable_windows=$(winepath -w "$portable")
check "portable quilltag-tool.exe --version" \
    equal "$(first_line run "$portable_windows\\quilltag-tool.exe" --version)" \
    "quilltag-tool $version"
check "portable quilltag.exe --help" \
    equal "$(first_line run "$portable_windows\\quilltag.exe" --help)" \
    "Usage: quilltag [--help | --version]"
check "portable quilltag.exe starts Qt with its platform plugin" \
    starts_qt "$portable_windows\\quilltag.exe"

step "Uninstalling while the start-up entry starts the portable copy"
check "the installer ends with 0" equal "$(exit_code run "$setup" /S)" 0
wine_settle
run reg add "$run_key" /v "$run_value" /t REG_SZ /d "\"$portable_windows\\quilltag.exe\"" \
    /f >/dev/null
check "the uninstaller ends with 0" uninstall "$(reg_value "$uninstall_key" QuietUninstallString)"
check "the start-up entry of the portable copy stays" \
    equal "$(reg_value "$run_key" "$run_value")" "\"$portable_windows\\quilltag.exe\""

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
