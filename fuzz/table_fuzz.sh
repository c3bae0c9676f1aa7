#!/usr/bin/env bash
# Builds the table file fuzzer with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs it for a bounded time. Usage: fuzz/table_fuzz.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/fuzz"
seconds="${1:-60}"
mkdir -p "$out/table_corpus"
src="$root/src"
# The check-box pictures come from the program's resources.
/usr/lib/qt6/libexec/rcc -name images "$src/common/images.qrc" -o "$out/qrc_table_images.cpp"
sources=(
    "$out/qrc_table_images.cpp"
    "$root/fuzz/table_fuzz.cpp"
    "$src/output/tablefile.cpp" "$src/output/tablepicture.cpp" "$src/output/tablecell.cpp"
    "$src/output/tablehtml.cpp" "$src/output/tablepaint.cpp"
    "$src/common/appsettings.cpp" "$src/common/globals.cpp" "$src/app/startupfont.cpp"
    "$src/platform/binarystream.cpp" "$src/common/bundleimages.cpp" "$src/common/cautiondlg.cpp"
    "$src/common/conversions.cpp" "$src/common/macjapanese.cpp" "$src/common/macjapanese_table.cpp"
    "$src/common/styledtext.cpp" "$src/common/textencoding.cpp" "$src/common/trace.cpp"
    "$src/common/userinteraction.cpp"
)
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DQT_NO_KEYWORDS -I"$src" $(pkg-config --cflags Qt6Core Qt6Gui Qt6Svg Qt6Core5Compat fontconfig) \
    "${sources[@]}" $(pkg-config --libs Qt6Core Qt6Gui Qt6Svg Qt6Core5Compat fontconfig) -o "$out/table_fuzz"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$out/table_fuzz" -max_total_time="$seconds" \
    -max_len=16384 -timeout=10 -rss_limit_mb=2048 "$out/table_corpus"
