#!/usr/bin/env bash
# Opens documents of many large pictures in two builds of the program side by side and reports,
# for each, the longest wait of its window's thread while it opens and while the sheet is
# scrolled through (_NET_WM_PING every 10 ms, bench/wm_ping.c) and its peak memory (VmHWM).
#   PINLOFT_PICTURES_OUT=/tmp/docs build/test/tests/document_tests \
#       --gtest_filter='SaveLoadTest.WritesPictureDocumentsForTryingByHand'   # photos, bombs
#   bench/picture_docs.sh <pinloft A> <pinloft B> /tmp/docs/photos.pnlds /tmp/docs/bombs.pnlds
# Needs Xvfb, xdotool and libxcb's headers; runs on display :99 unless DISPLAY_NUMBER is set.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
a="$1"; b="$2"; shift 2
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cc -O2 -o "$work/wm_ping" "$here/wm_ping.c" -lxcb
export DISPLAY=":${DISPLAY_NUMBER:-99}" HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
Xvfb "$DISPLAY" -screen 0 1600x1000x24 >/dev/null 2>&1 & xvfb=$!
sleep 1

run() { # run <program> <document>
    "$1" "$2" >/dev/null 2>&1 & local pid=$! w="" main=""
    for _ in $(seq 1 400); do w=$(xdotool search --pid $pid --onlyvisible --name . 2>/dev/null | head -1 || true); [ -n "$w" ] && break; sleep 0.05; done
    # A first start shows its notice of default settings first.
    xdotool windowfocus "$w"; xdotool key Return; sleep 0.3
    main=$(xdotool search --pid $pid --onlyvisible --name . 2>/dev/null | grep -v "^$w$" | head -1 || true)
    [ -n "$main" ] || main="$w"
    local opened; opened=$(timeout 600 "$work/wm_ping" "$main" 15)
    timeout 600 "$work/wm_ping" "$main" 30 > "$work/scroll.txt" & local ping=$!
    xdotool mousemove 300 400
    for _ in 1 2 3 4 5 6; do
        for _ in $(seq 1 30); do xdotool click 5; sleep 0.05; done
        for _ in $(seq 1 60); do xdotool click 7; sleep 0.05; done
        for _ in $(seq 1 60); do xdotool click 6; sleep 0.05; done
    done
    wait $ping
    echo "$(basename "$1") $(basename "$2"): open: $opened | scrolled: $(cat "$work/scroll.txt") | $(grep VmHWM /proc/$pid/status | tr -s ' \t' ' ')"
    kill $pid; wait $pid 2>/dev/null || true
}

for doc in "$@"; do
    run "$a" "$doc"
    run "$b" "$doc"
done
