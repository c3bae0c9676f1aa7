#!/usr/bin/env bash
# The first save of photos pasted in the window, as a user does it: a fresh program, a new
# document, each JPEG put on the clipboard (xclip) and pasted, then 保存 and the name typed in
# the save dialog. Per round, the time from the dialog's Return to the window's title showing
# the document unchanged and the processor time the program took meanwhile, and the longest
# answers to pings (bench/wm_ping.c) while the photos are pasted and while the document is saved.
#   bench/paste_save.sh <pinloft> <rounds> <photo.jpg>...
# CORES, a taskset list, pins the program; FOLDER (default: a temporary folder) is where the
# documents are saved: best an empty folder in a folder of few entries (not a crowded /tmp),
# as the save dialog completes the name typed while the pings run; with PERF_OUT set, each save is recorded by perf in PERF_OUT.<round>.
# Needs Xvfb, xdotool, xclip and libxcb's headers; runs on display :99 unless DISPLAY_NUMBER
# is set.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$1"; rounds="$2"; shift 2
work="$(mktemp -d)"; pid=""
trap 'set +e; [ -n "$pid" ] && kill $pid && wait $pid; kill "$xvfb"; rm -rf "$work"' EXIT
folder="${FOLDER:-$work}"
cc -O2 -o "$work/wm_ping" "$here/wm_ping.c" -lxcb
export DISPLAY=":${DISPLAY_NUMBER:-99}" HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
Xvfb "$DISPLAY" -screen 0 1600x1000x24 >/dev/null 2>&1 & xvfb=$!
sleep 1
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# The processor time the program has taken, in ms: a load on the machine stretches the wait,
# not this.
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / hz) }' "/proc/$1/stat"; }

for round in $(seq 1 "$rounds"); do
    taskset -c "${CORES:-0-$(($(nproc) - 1))}" "$program" >/dev/null 2>&1 & pid=$!
    w=""
    for _ in $(seq 1 400); do w=$(xdotool search --pid $pid --onlyvisible --name . 2>/dev/null | head -1 || true); [ -n "$w" ] && break; sleep 0.05; done
    sleep 2
    xdotool windowsize "$w" 1600 1000
    sleep 0.5
    # 新規 in the toolbar, then a click on the new board to give it the keys.
    xdotool mousemove 23 46 click 1
    sleep 1.5
    xdotool mousemove 400 400 click 1
    sleep 0.5
    "$work/wm_ping" "$w" $(( $# * 3 + 1 )) > "$work/paste.txt" & ping=$!
    sleep 0.5
    for photo in "$@"; do
        xclip -selection clipboard -t image/jpeg -i "$photo" >/dev/null 2>&1
        sleep 0.3
        xdotool key ctrl+v
        sleep 2.7
    done
    wait $ping
    out="$folder/pasted$round.pnlds"
    rm -rf "$out"
    xdotool key ctrl+s
    sleep 1.5
    xdotool type --delay 5 "$out"
    "$work/wm_ping" "$w" 20 > "$work/save.txt" & ping=$!
    sleep 0.3
    perf=""
    if [ -n "${PERF_OUT:-}" ]; then
        perf record -q -g -p $pid -o "$PERF_OUT.$round" >/dev/null 2>&1 & perf=$!
        sleep 0.5
    fi
    start=$(now_ms); cpu=$(cpu_ms $pid)
    xdotool key Return
    # Saved when the title loses its mark of a changed document.
    while :; do
        title=$(xdotool getwindowname "$w" 2>/dev/null || true)
        [ -n "$title" ] && [ "${title%\*}" = "$title" ] && break
        [ $(( $(now_ms) - start )) -gt 60000 ] && { echo "round $round: not saved in 60 s"; break; }
        sleep 0.005
    done
    saved=$(( $(now_ms) - start )); cpu=$(( $(cpu_ms $pid) - cpu ))
    [ -z "$perf" ] || { kill -INT $perf; wait $perf || true; }
    wait $ping
    echo "round $round: save_ms $saved cpu_ms $cpu bundle_mb $(du -sm "$out" | cut -f1)" \
        "paste_ping_ms $(sed 's/.*longest_ms \([0-9.]*\).*/\1/' "$work/paste.txt")" \
        "save_ping_ms $(sed 's/.*longest_ms \([0-9.]*\).*/\1/' "$work/save.txt")"
    kill $pid; wait $pid 2>/dev/null || true; pid=""
    rm -rf "$out"
done
