#!/bin/sh
# Kills saves at random moments and opens the document after each kill.
#
#     bench/kill_loop.sh BUILD_DIR FOLDER [ROUNDS] [ITEMS]
#
# FOLDER is best on a file system that cannot exchange two names (a FUSE pass-through such as
# bindfs, a network share, exFAT), where a save moves the old bundle aside before the new one
# takes its name. Prints one line per round and, at the end, how many rounds found no document.
set -u
build=$1
folder=$2
rounds=${3:-100}
items=${4:-5000}
loop="$build/bench/save_loop"
bundle="$folder/Kill.pnlds"
missing=0
restored=0
for round in $(seq "$rounds"); do
    "$loop" save "$bundle" "$items" >/dev/null 2>&1 &
    pid=$!
    # Somewhere within the first few saves.
    sleep "$(awk -v s="$round" 'BEGIN { srand(s); printf "%.3f", 0.3 + rand() * 2.5 }')"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    result=$("$loop" check "$bundle")
    status=$?
    echo "round $round: $result ($(ls -a "$folder" | grep -c '^\.Kill') leftovers)"
    [ "$status" -ne 0 ] && missing=$((missing + 1))
    case "$result" in *restored*) restored=$((restored + 1)) ;; esac
done
echo "rounds $rounds missing $missing restored $restored"
