#!/bin/sh
# Runs a test program on a virtual display of its own with Qt's X11 platform: Xvfb on whatever
# number is free. Skipped (77) where Xvfb is missing.
command -v Xvfb >/dev/null 2>&1 || exit 77
dir=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 640x480x24 3>"$dir/number" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 1 200); do
    grep -q . "$dir/number" 2>/dev/null && break
    sleep 0.05
done
grep -q . "$dir/number" || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$(head -n 1 "$dir/number")" QT_QPA_PLATFORM=xcb "$@"
