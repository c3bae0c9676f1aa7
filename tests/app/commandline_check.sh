#!/usr/bin/env bash
# The program and its manual page as a user at a terminal meets them: --help and --version
# answer in Japanese and end with 0 before any window or hand-over; a start without a
# graphical session ends with 1 and a Japanese message of its own; the manual page reads
# without a warning in the C locale and in UTF-8, names the settings folder in a form the
# locale can show, and gives the program's version.
# Usage: commandline_check.sh <program> <manual page>
set -euo pipefail
program=$1
page=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No session at all, and a private home: nothing may be opened, handed over or written.
bare=(env -i HOME="$work/home" PATH="$PATH" LANG=C.UTF-8 ASAN_OPTIONS="${ASAN_OPTIONS:-}")
mkdir -p "$work/home"

for option in --help -h; do
    out=$("${bare[@]}" "$program" "$option" 2>"$work/err") || fail "$option exits with $?"
    [[ "$out" == "使い方: pinloft [ファイル...]"* ]] || fail "$option printed: $out"
    [ ! -s "$work/err" ] || fail "$option wrote to the standard error: $(cat "$work/err")"
done
version=$("${bare[@]}" "$program" --version) || fail "--version exits with $?"
[[ "$version" =~ ^Pinloft\ バージョン\ [0-9]+(\.[0-9]+)+$ ]] || fail "--version printed: $version"
number=${version##* }
[ -z "$(ls -A "$work/home")" ] || fail "an answer wrote into the home folder: $(ls -A "$work/home")"

for platform in "" xcb wayland; do
    status=0
    "${bare[@]}" QT_QPA_PLATFORM="$platform" "$program" some.pnlds >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "without a session (QT_QPA_PLATFORM=$platform) the exit status is $status"
    grep -q "グラフィカルセッション" "$work/err" || fail "without a session: $(cat "$work/err")"
    ! grep -q "Reinstalling" "$work/err" || fail "Qt's own message was shown: $(cat "$work/err")"
done

if command -v man >/dev/null; then
    for locale in C C.UTF-8; do
        remarks=$(LANG=$locale LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || true
        [ -z "$remarks" ] || fail "the manual page in $locale: $remarks"
    done
    text=$(LANG=C LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null)
    grep -qF "~/.config/Pinloft\$'\\345\\210\\235\\346\\234\\237\\350\\250\\255\\345\\256\\232'/" <<<"$text" \
        || fail "in the C locale the settings folder reads: $(grep -F '~/.config' <<<"$text")"
    text=$(LANG=C.UTF-8 LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
    grep -qF "~/.config/Pinloft初期設定/" <<<"$text" || fail "in UTF-8 the settings folder reads: $(grep -F '~/.config' <<<"$text")"
    grep -q "^Pinloft $number " <<<"$(tail -1 <<<"$text" | sed 's/^ *//')" \
        || fail "the manual page is not of version $number: $(tail -1 <<<"$text")"
fi
echo "checked: --help, --version $number, a start without a session, the manual page"
