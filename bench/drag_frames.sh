#!/usr/bin/env bash
# A card dragged across the crowded board of board_mouse_bench in the window: the times between
# the frames the X server receives (bench/damage_frames.c) while xdotool drags a card back and
# forth across the board, one line per drag.
#   PINLOFT_BOARD_BENCH_DIR=/tmp/boards build/rel/bench/board_mouse_bench \
#       --benchmark_filter='BM_DragOutlineFrame/10000'          # writes Crowded10000.pnlds
#   bench/drag_frames.sh <pinloft> /tmp/boards/Crowded10000.pnlds [drags]
# STEPS (default 200) pointer moves a drag, PACE (default 0.004) seconds between them (0: as
# fast as xdotool sends them, so that frames come as fast as the program makes them); CORES, a
# taskset list, pins the program. Needs Xvfb, xdotool and libxcb-damage's headers; runs on
# display :99 unless DISPLAY_NUMBER is set.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$1"; document="$2"; drags="${3:-7}"
steps="${STEPS:-200}"; pace="${PACE:-0.004}"
work="$(mktemp -d)"; pid=""
trap 'set +e; kill "$pid" && wait "$pid"; kill "$xvfb"; rm -rf "$work"' EXIT
cc -O2 -o "$work/damage_frames" "$here/damage_frames.c" -lxcb -lxcb-damage
export DISPLAY=":${DISPLAY_NUMBER:-99}" HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
Xvfb "$DISPLAY" -screen 0 1600x1000x24 >/dev/null 2>&1 & xvfb=$!
sleep 1

cp -a "$document" "$work/board.pnlds"
taskset -c "${CORES:-0-$(($(nproc) - 1))}" "$program" "$work/board.pnlds" >/dev/null 2>&1 & pid=$!
w=""
for _ in $(seq 1 400); do w=$(xdotool search --pid $pid --onlyvisible --name . 2>/dev/null | head -1 || true); [ -n "$w" ] && break; sleep 0.05; done
sleep 2
# Without a window manager the window keeps its first size: the whole screen shows the board.
xdotool windowsize "$w" 1600 1000
sleep 2
# In a 1600 x 1000 window the board's cards lie within (118, 118)-(677, 901): a card under the
# pointer is taken from near one corner of that to near the other, and back.
from=(200 170); to=(600 850)
xdotool mousemove "${from[@]}" click 1
sleep 1
for drag in $(seq 1 "$drags"); do
    moves=""
    for i in $(seq 1 "$steps"); do
        x=$((from[0] + (to[0] - from[0]) * i / steps)); y=$((from[1] + (to[1] - from[1]) * i / steps))
        moves="$moves mousemove $x $y"
        [ "$pace" = 0 ] || moves="$moves sleep $pace"
    done
    "$work/damage_frames" "$w" 600 > "$work/frames.txt" & frames=$!
    sleep 0.3
    start=$(date +%s%N)
    # shellcheck disable=SC2086
    xdotool mousedown 1 $moves
    sent=$(( ($(date +%s%N) - start) / 1000000 ))
    sleep 0.2
    kill -TERM "$frames"; wait "$frames"
    xdotool mouseup 1
    echo "drag $drag: $(cat "$work/frames.txt") moves $steps in_ms $sent"
    sleep 1.5
    f=("${from[@]}"); from=("${to[@]}"); to=("${f[@]}")
done
