#!/usr/bin/env bash
# Builds the QuickDraw picture fuzzer with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs it for a bounded time, seeded with the picture fixtures.
# Usage: fuzz/pict_fuzz.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/fuzz"
seconds="${1:-60}"
mkdir -p "$out/pict_corpus"
cp -n "$root"/tests/fixtures/pict/*.pict "$out/pict_corpus/" 2>/dev/null || true
src="$root/src"
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DQT_NO_KEYWORDS -I"$src" $(pkg-config --cflags Qt6Core Qt6Gui) \
    "$root/fuzz/pict_fuzz.cpp" "$src/common/quickdrawpict.cpp" $(pkg-config --libs Qt6Core Qt6Gui) \
    -o "$out/pict_fuzz"
ASAN_OPTIONS=detect_leaks=0 "$out/pict_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 "$out/pict_corpus"
