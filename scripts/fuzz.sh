#!/usr/bin/env bash
# Fuzzes the tag file reader for a bounded time (seconds, default 60), starting from the corpus of
# awkward files in fuzz/corpus. Fails when the fuzzer finds a crash, a hang or a broken round trip;
# the input that showed it is kept in build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLTAG_FUZZ=ON -DQUILLTAG_TESTS=OFF -DQUILLTAG_BENCH=OFF -DQUILLTAG_WERROR=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=all" \
    >/dev/null
cmake --build build/fuzz --target fuzz_tagfile

# New inputs go to a scratch folder; the committed corpus stays as it is.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build/fuzz/artifacts
if ! build/fuzz/fuzz/fuzz_tagfile "$work" fuzz/corpus -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=16384 -artifact_prefix=build/fuzz/artifacts/ \
    -print_final_stats=1 >build/fuzz/fuzz.log 2>&1; then
    tail -n 80 build/fuzz/fuzz.log
    echo "fuzz: the tag file reader failed; see build/fuzz/artifacts"
    exit 1
fi
grep -E '^stat::number_of_executed_units' build/fuzz/fuzz.log || true
echo "fuzz: the tag file reader ran ${seconds} s without a finding"
