#!/usr/bin/env bash
# Builds the preference-file fuzzer with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs it for a bounded time. Usage: fuzz/pref_fuzz.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/fuzz"
seconds="${1:-60}"
mkdir -p "$out/pref_corpus"
src="$root/src"
sources=(
    "$root/fuzz/pref_fuzz.cpp"
    "$src/common/appsettings.cpp" "$src/common/globals.cpp" "$src/app/pagesetup.cpp"
    "$src/app/preffile.cpp" "$src/app/preffileformat.cpp" "$src/app/startupfont.cpp"
    "$src/app/textcolorfile.cpp" "$src/platform/binarystream.cpp" "$src/common/conversions.cpp"
    "$src/common/trace.cpp" "$src/common/userinteraction.cpp" "$src/document/enigma.cpp"
    "$src/platform/extattr.cpp" "$src/common/preffolder.cpp" "$src/common/printdialog.cpp"
)
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DQT_NO_KEYWORDS -I"$src" $(pkg-config --cflags Qt6Core Qt6Gui fontconfig) \
    "${sources[@]}" $(pkg-config --libs Qt6Core Qt6Gui fontconfig) -o "$out/pref_fuzz"
ASAN_OPTIONS=detect_leaks=0 "$out/pref_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    "$out/pref_corpus"
