#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the readers of outside files for a bounded time (seconds in all, default 60): the tag
# file reader and the store's INI reader, each from its corpus of awkward files in fuzz/. Fails
# when a fuzzer finds a crash, a hang or a broken round trip; the input that showed it is kept
# in build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLTAG_FUZZ=ON -DQUILLTAG_TESTS=OFF -DQUILLTAG_BENCH=OFF -DQUILLTAG_WERROR=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=all" \
    >/dev/null
cmake --build build/fuzz --target fuzz_tagfile fuzz_store

mkdir -p build/fuzz/artifacts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one fuzzer; new inputs go to a scratch folder, the committed corpus stays as it is.
fuzz() {
    local target=$1 corpus=$2 time=$3
    mkdir -p "$work/$target"
    if ! "build/fuzz/fuzz/$target" "$work/$target" "$corpus" -max_total_time="$time" \
        -timeout=10 -rss_limit_mb=2048 -max_len=16384 -artifact_prefix=build/fuzz/artifacts/ \
        -print_final_stats=1 >"build/fuzz/$target.log" 2>&1; then
        tail -n 80 "build/fuzz/$target.log"
        echo "fuzz: $target failed; see build/fuzz/artifacts"
        exit 1
    fi
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/$target.log")
    echo "fuzz: $target ran $time s, ${runs:-?} inputs, without a finding"
}

fuzz fuzz_tagfile fuzz/corpus-tagfile $((seconds * 2 / 3))
fuzz fuzz_store fuzz/corpus-store $((seconds - seconds * 2 / 3))
