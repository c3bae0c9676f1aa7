#!/bin/sh
# A save of 10,000 cards and 200 pictures, quietly and while another program writes 2 GB to
# the same file system without flushing, next to the floor of the same files written plainly
# and made durable at once.
#
#     bench/busy_save.sh BUILD_DIR [FOLDER] [REPETITIONS]
#
# FOLDER (default: the temporary folder) is where both the saves and the other program's file
# go. Prints Google Benchmark's medians and spreads for each of the two conditions.
set -u
build=$1
folder=${2:-${TMPDIR:-/tmp}}
reps=${3:-5}
bench="$build/bench/page_bench"
run() {
    TMPDIR="$folder" "$bench" --benchmark_filter="$1" --benchmark_repetitions="$reps" \
        --benchmark_min_time=0.5 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_(median|mean|stddev|cv)'
}
echo "quiet:"
run 'BM_SaveDocument(Floor)?/10000$'
echo "busy (2 GB written beside, without flushing):"
big="$folder/busy_save.$$"
( while :; do dd if=/dev/zero of="$big" bs=1M count=2048 2>/dev/null; done ) &
writer=$!
sleep 1
run 'BM_SaveDocument(Floor)?/10000$'
kill "$writer"
wait "$writer" 2>/dev/null
rm -f "$big"
