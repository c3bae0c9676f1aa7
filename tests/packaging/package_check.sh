#!/usr/bin/env bash
# Builds the Debian package from a test build, with a stand-in for the program (see
# standin_program.cmake), and checks it: with lintian where it is installed (no error and no
# warning), and always the files and fields lintian would miss first: the maintainer's address,
# the changelog, the copyright file, the manual page, the PDF text module and the Wayland
# plugin recommended.
# Exits 77, which CTest counts as skipped, where the Debian tools are missing.
# Usage: package_check.sh <cpack> <build folder> <stand-in script>
set -euo pipefail
cpack=$1
build=$2
standin=$3

for tool in dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (dpkg-dev)"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" \
    -D CPACK_STRIP_FILES=OFF -D "CPACK_PRE_BUILD_SCRIPTS=$standin" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/pinloft_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no package in $work"

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] || fail "the maintainer has no address: $(field Maintainer)"
[[ "$(field Recommends)" == *qt6-wayland* ]] || fail "qt6-wayland is not recommended"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for file in ./usr/bin/pinloft ./usr/share/doc/pinloft/copyright ./usr/share/doc/pinloft/changelog.gz \
            ./usr/share/man/man1/pinloft.1.gz ./usr/share/applications/pinloft.desktop \
            ./usr/lib/pinloft/modules/pinloft_pdftext.so; do
    grep -qx -- "$file" "$work/contents" || fail "$file is not in the package"
done

dpkg-deb -x "$deb" "$work/root"
doc=$work/root/usr/share/doc/pinloft
# The changelog names this version first and is signed with the maintainer's address.
version=$(field Version)
zcat "$doc/changelog.gz" | head -1 | grep -q "^pinloft ($version) " || fail "the changelog does not begin with $version"
zcat "$doc/changelog.gz" | grep -q "^ -- $(field Maintainer)  " || fail "the changelog is not signed by the maintainer"
if command -v man >/dev/null; then
    remarks=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/pinloft.1.gz" 2>&1 >/dev/null) || true
    [ -z "$remarks" ] || fail "the manual page: $remarks"
fi

if command -v lintian >/dev/null; then
    tags=$(lintian --fail-on error,warning "$deb" 2>/dev/null) || fail "lintian: $tags"
    echo "lintian: no error and no warning"
else
    echo "lintian is missing: checked the package's files only"
fi
echo "package checked: $(basename "$deb")"
