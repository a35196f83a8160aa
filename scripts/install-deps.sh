#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) Quilltag needs.
# Only what is missing is installed; nothing comes from anywhere but Debian's archive.
set -euo pipefail

packages=(g++ cmake ninja-build qt6-base-dev)
if [[ "${1:-}" == "test" ]]; then
    packages+=(clang-format clang libclang-rt-14-dev)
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
