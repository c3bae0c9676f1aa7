#!/bin/sh
# Start-up time: the first mapped window of pinloft against that of a bare Qt main-window
# program, started alternately on a private Xvfb display. Prints every time, the medians and
# ranges, the ratios and the machine's load. The bare window is timed three times: empty;
# with one menu titled "File" (its --word), for what reading the fonts to show any word costs;
# and with a menu bar and toolbar titled in Japanese (its --bars), whose fonts must be read
# before it maps. With a second build folder (an older build, say) its pinloft is started in
# the same rounds and measured the same way.
#   bench/startup.sh [build folder (build/rel)] [runs of each (9)] [display (:77)] [other build]
set -eu
build=${1:-build/rel}
runs=${2:-9}
display=${3:-:77}
other=${4:-}
pinloft=$build/src/pinloft
bare=$build/bench/bare_window
timer=$build/bench/first_map
[ -z "$other" ] || [ -x "$other/src/pinloft" ] || { echo "missing $other/src/pinloft" >&2; exit 1; }
for f in "$pinloft" "$bare" "$timer"; do
    [ -x "$f" ] || { echo "missing $f: build with -DPINLOFT_BENCH=ON" >&2; exit 1; }
done

work=$(mktemp -d)
Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT INT TERM
# A loaded machine may take more than a second to bring the display up.
socket=/tmp/.X11-unix/X${display#:}
tries=0
while [ ! -S "$socket" ] && [ "$tries" -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
sleep 0.2
export DISPLAY=$display HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# One untimed start of each first. Pinloft's warns that it has no preference file; it is
# answered and the program quit from its File menu, so that the preference files are written
# and the timed starts are ordinary ones.
"$pinloft" >/dev/null 2>&1 &
first=$!
sleep 3
xdotool mousemove 700 410 sleep 0.3 key Return sleep 1.5
xdotool mousemove 34 8 click 1 sleep 0.7 key Up sleep 0.3 key Return
sleep 2
kill "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true
ls "$XDG_CONFIG_HOME"/*/pref* >/dev/null 2>&1 || echo "warning: no preference file was written" >&2
"$timer" "$bare" >/dev/null
"$timer" "$bare" --word >/dev/null
"$timer" "$bare" --bars >/dev/null
[ -z "$other" ] || "$timer" "$other/src/pinloft" >/dev/null

# The figures mean little on a busy machine: the load is printed beside them.
load() { cut -d' ' -f1-3 /proc/loadavg; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
range() { sort -n | awk 'NR == 1 { low = $1 } { high = $1 } END { print low "-" high }'; }
load_before=$(load)
: >"$work/pinloft.txt"
: >"$work/bare.txt"
: >"$work/word.txt"
: >"$work/bars.txt"
: >"$work/other.txt"
i=0
while [ "$i" -lt "$runs" ]; do
    "$timer" "$bare" >>"$work/bare.txt"
    "$timer" "$bare" --word >>"$work/word.txt"
    "$timer" "$bare" --bars >>"$work/bars.txt"
    "$timer" "$pinloft" >>"$work/pinloft.txt"
    [ -z "$other" ] || "$timer" "$other/src/pinloft" >>"$work/other.txt"
    i=$((i + 1))
done
echo "load average (1, 5, 15 min) before the rounds $load_before, after them $(load)"
echo "bare_window: $(tr '\n' ' ' <"$work/bare.txt")"
echo "bare --word: $(tr '\n' ' ' <"$work/word.txt")"
echo "bare --bars: $(tr '\n' ' ' <"$work/bars.txt")"
echo "pinloft:     $(tr '\n' ' ' <"$work/pinloft.txt")"
[ -z "$other" ] || echo "other:       $(tr '\n' ' ' <"$work/other.txt")"
b=$(median <"$work/bare.txt")
p=$(median <"$work/pinloft.txt")
echo "median bare_window $b s ($(range <"$work/bare.txt")), pinloft $p s ($(range <"$work/pinloft.txt")), ratio $(awk -v p="$p" -v b="$b" 'BEGIN { printf "%.2f", p / b }')"
w=$(median <"$work/word.txt")
echo "median bare_window --word $w s ($(range <"$work/word.txt")), pinloft/word $(awk -v p="$p" -v w="$w" 'BEGIN { printf "%.2f", p / w }')"
m=$(median <"$work/bars.txt")
echo "median bare_window --bars $m s ($(range <"$work/bars.txt")), pinloft/bars $(awk -v p="$p" -v m="$m" 'BEGIN { printf "%.2f", p / m }')"
if [ -n "$other" ]; then
    o=$(median <"$work/other.txt")
    echo "median other pinloft $o s ($(range <"$work/other.txt")), ratio $(awk -v o="$o" -v b="$b" 'BEGIN { printf "%.2f", o / b }') to bare_window, pinloft/other $(awk -v p="$p" -v o="$o" 'BEGIN { printf "%.2f", p / o }')"
fi
