#!/usr/bin/env bash
# Installs Pinloft into a temporary prefix and checks what a desktop reads of it, with the
# desktop's own tools: the menu entry (desktop-file-validate), the MIME package (xmllint against
# the shared MIME database's own DTD, then update-mime-database) and the icons. Exits 77, which
# CTest counts as skipped, where a tool is missing.
# Usage: install_check.sh <cmake> <build folder>
set -euo pipefail
cmake=$1
build=$2
mime_dtd_source=/usr/share/mime/packages/freedesktop.org.xml

for tool in desktop-file-validate xmllint update-mime-database; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (desktop-file-utils, libxml2-utils, shared-mime-info)"
        exit 77
    fi
done
if [ ! -f "$mime_dtd_source" ]; then
    echo "skipped: $mime_dtd_source is missing (shared-mime-info)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
share=$prefix/share
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/pinloft" ] || fail "no program in $prefix/bin"

# The menu entry: valid without a single remark, starting the installed program with the files.
entry=$share/applications/pinloft.desktop
[ -f "$entry" ] || fail "no menu entry"
remarks=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"
grep -qx 'Exec=pinloft %F' "$entry" || fail "Exec does not hand the files over"
grep -q '^Name\[ja\]=' "$entry" || fail "no Japanese name"

# The MIME package: valid for the database's DTD (the inline one of the freedesktop package) and
# taken by update-mime-database without a warning.
package=$share/mime/packages/pinloft.xml
[ -f "$package" ] || fail "no MIME package"
sed -n '/^<!DOCTYPE mime-info \[/,/^\]>/p' "$mime_dtd_source" | sed '1d;$d' >"$work/mime-info.dtd"
[ -s "$work/mime-info.dtd" ] || fail "no DTD found in $mime_dtd_source"
xmllint --noout --dtdvalid "$work/mime-info.dtd" "$package" || fail "xmllint"
cp -r "$share/mime" "$work/mime"
remarks=$(XDG_DATA_HOME=$work update-mime-database "$work/mime" 2>&1) || fail "update-mime-database: $remarks"
[ -z "$remarks" ] || fail "update-mime-database: $remarks"

# Every type the entry opens is declared by the package and made it into the database.
types=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' ')
[ -n "$types" ] || fail "the entry names no file kinds"
for type in $types; do
    grep -q "<mime-type type=\"$type\">" "$package" || fail "$type is not declared"
    [ -f "$work/mime/$type.xml" ] || fail "$type is not in the database"
done

# The icon the entry names, scalable and in each size folder at that size.
icons=$share/icons/hicolor
icon=$(sed -n 's/^Icon=//p' "$entry")
xmllint --noout "$icons/scalable/apps/$icon.svg" || fail "no scalable icon"
pngs=0
for png in "$icons"/*x*/apps/"$icon".png; do
    [ -f "$png" ] || continue
    size=$(basename "$(dirname "$(dirname "$png")")")
    # The width and height in the PNG header, big-endian at bytes 16 and 20.
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
    actual="$(((w0 << 24) + (w1 << 16) + (w2 << 8) + w3))x$(((h0 << 24) + (h1 << 16) + (h2 << 8) + h3))"
    [ "$actual" = "$size" ] || fail "$png is $actual"
    pngs=$((pngs + 1))
done
[ "$pngs" -ge 4 ] || fail "only $pngs PNG icon sizes"

echo "installed and valid: $prefix (program, menu entry, MIME package, $pngs PNG icons and the SVG)"
