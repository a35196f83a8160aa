# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run a private Wayland session as another user: runnable PROGRAM
# prints the path the session's user runs PROGRAM from. Needs programs (a folder of the run)
# and as_user (the command prefix that runs as that user, empty for the caller).

# Where each program runs from: where it is, when the session's user can run it there, else a
# copy here. Its data files may sit beside it (quilltag reads its default library from there),
# so the files and folders beside it come along, leaving out what the build system keeps
# there: other programs, libraries, CMake's folders and whole build folders.
runnable() {
    local path
    path=$(realpath -e "$1" 2>/dev/null) || {
        echo "$(basename "$0"): no such program: '$1'" >&2
        return 1
    }
    if [[ ! -f "$path" || ! -x "$path" ]]; then
        echo "$(basename "$0"): not a program: '$1'" >&2
        return 1
    fi
    if "${as_user[@]}" test -x "$path"; then
        echo "$path"
        return 0
    fi
    local copy
    copy="$programs/$(basename "$path")"
    if [[ -e "$copy" ]] && ! cmp -s "$path" "$copy"; then
        echo "$(basename "$0"): two programs named $(basename "$path") to copy" >&2
        return 1
    fi
    cp "$path" "$copy"
    # A copy finds its system libraries, but not shared ones of the build tree.
    if "${as_user[@]}" ldd "$copy" 2>/dev/null | grep -q 'not found'; then
        echo "$(basename "$0"): $(basename "$path") needs libraries that the copy does not find:" >&2
        "${as_user[@]}" ldd "$copy" | grep 'not found' >&2
        return 1
    fi
    local item name
    for item in "$(dirname "$path")"/*; do
        name=$(basename "$item")
        [[ -e "$programs/$name" ]] && continue
        if [[ -d "$item" ]]; then
            [[ "$name" == CMakeFiles || "$name" == *_autogen || -e "$item/cmake_install.cmake" ]] &&
                continue
        elif [[ -f "$item" ]]; then
            [[ -x "$item" || "$name" == *.a || "$name" == *.cmake || "$name" == *.ninja ||
                "$name" == Makefile ]] && continue
        else
            continue
        fi
        cp -r "$item" "$programs/"
    done
    echo "$copy"
}
