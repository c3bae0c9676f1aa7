#!/usr/bin/env bash
# Builds the fuzzer of the older document readers with clang (libFuzzer, address and
# undefined-behaviour sanitizers) and runs it for a bounded time.
# Usage: fuzz/oldformat_fuzz.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/fuzz"
seconds="${1:-60}"
mkdir -p "$out/oldformat_corpus"
src="$root/src"
sources=(
    "$root/fuzz/oldformat_fuzz.cpp"
    "$src/document/oldformat.cpp" "$src/document/oldformat_container.cpp"
    "$src/document/containeritems.cpp" "$src/document/grouptable.cpp" "$src/document/records.cpp"
    "$src/document/enigma.cpp" "$src/platform/container.cpp"
    "$src/platform/plistvalue.cpp" "$src/platform/binarystream.cpp" "$src/common/styledtext.cpp"
    "$src/common/textencoding.cpp" "$src/common/macjapanese.cpp" "$src/common/macjapanese_table.cpp"
)
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DQT_NO_KEYWORDS -I"$src" $(pkg-config --cflags Qt6Core Qt6Gui Qt6Core5Compat) \
    "${sources[@]}" $(pkg-config --libs Qt6Core Qt6Gui Qt6Core5Compat) -o "$out/oldformat_fuzz"
ASAN_OPTIONS=detect_leaks=0 "$out/oldformat_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    "$out/oldformat_corpus"
