#!/bin/sh
# Kills a binder save at random moments and checks after each kill that a fresh opening lists
# every document.   binderkill.sh <binderkill program> [kills] [documents] [seconds]
# The moments come from a seed, printed first; PINLOFT_TEST_SEED=<seed> replays them.
set -u
program=$1
kills=${2:-100}
documents=${3:-300}
window=${4:-1.0}
seed=${PINLOFT_TEST_SEED:-$$}
echo "random seed $seed (PINLOFT_TEST_SEED=$seed replays it)"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# The binder's undo folder goes into a home of its own.
export HOME="$folder/home" XDG_CONFIG_HOME="$folder/home/.config" XDG_DATA_HOME="$folder/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME"
"$program" make "$folder/binder" "$documents" || exit 1
failed=0
cut=0
i=1
while [ "$i" -le "$kills" ]; do
    "$program" save "$folder/binder" >"$folder/out" 2>&1 &
    victim=$!
    # The saves begin once the binder is open; the kill comes at a random moment of the
    # next $window seconds, which span a few saves.
    until grep -q loaded "$folder/out" 2>/dev/null || ! kill -0 "$victim" 2>/dev/null; do sleep 0.02; done
    sleep "$(awk -v seed="$seed$i" -v window="$window" 'BEGIN { srand(seed); printf "%.3f", rand() * window }')"
    kill -KILL "$victim" 2>/dev/null
    wait "$victim" 2>/dev/null
    line=$("$program" count "$folder/binder" "$documents")
    status=$?
    echo "kill $i after $(grep -c saved "$folder/out") saves: $line"
    case $line in "plan 1"*) cut=$((cut + 1)) ;; esac
    [ "$status" -eq 0 ] || failed=$((failed + 1))
    i=$((i + 1))
done
echo "kills $kills, saves cut short $cut, binders not listing every document $failed"
[ "$failed" -eq 0 ]
