#!/usr/bin/env bash
# Fuzzes the interpreter for a while: fuzz/run.sh [SECONDS] [JOBS]
#
# Builds the libFuzzer target with clang++-14 and AddressSanitizer and UndefinedBehaviorSanitizer,
# starts from the seed corpus (the inputs of the transcript tests, fuzz/corpus) and keeps what
# it learns in build-fuzz/corpus. Crash inputs land in build-fuzz/crashes; each one found
# belongs, once fixed, in a transcript test.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-4}
CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIGIL_FUZZ=ON \
  -DSIGIL_TESTS=OFF -DSIGIL_SANITIZE=address,undefined >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_lines >/dev/null
mkdir -p build-fuzz/corpus build-fuzz/crashes
cd build-fuzz
./fuzz_lines corpus ../fuzz/corpus -dict=../fuzz/sigil.dict -max_total_time="$seconds" \
  -jobs="$jobs" -workers="$jobs" -timeout=20 -rss_limit_mb=4096 -max_len=4096 \
  -artifact_prefix=crashes/ -print_final_stats=1
