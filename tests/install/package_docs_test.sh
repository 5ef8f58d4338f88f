#!/usr/bin/env bash
# Checks the package's changelog and copyright file as the build wrote them: the changelog
# parses as a Debian changelog whose newest entry is the project's version, by the maintainer
# setting, dated (weekday included) as the release notes say; it is compressed without a time
# stamp; the copyright file carries a notice with a year.
# Usage: package_docs_test.sh BUILD_DIR VERSION MAINTAINER RELEASE_NOTES
set -euo pipefail
doc="$1/share/doc"
version="$2"
maintainer="$3"
notes="$4"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
field() { dpkg-parsechangelog -l "$doc/changelog" -S "$1"; }
[ "$(field Version)" = "$version" ] || fail "changelog version $(field Version), project $version"
[ "$(field Maintainer)" = "$maintainer" ] || fail "changelog maintainer $(field Maintainer)"
released="$(sed -n "s/^$version \([0-9-]*\)$/\1/p" "$notes")"
[ -n "$released" ] || fail "no release $version in $notes"
expected="$(LC_ALL=C date -u -d "$released 00:00:00" -R)"
[ "$(field Date)" = "$expected" ] || fail "changelog date $(field Date), expected $expected"
[ "$(zcat "$doc/changelog.gz")" = "$(cat "$doc/changelog")" ] || fail "changelog.gz is not the changelog"
# gzip's header time (bytes 4 to 7) must be zero, so builds are byte for byte the same.
[ "$(od -An -tx1 -j4 -N4 "$doc/changelog.gz" | tr -d ' ')" = "00000000" ] || fail "changelog.gz has a time stamp"
awk '/^  / && length > 80 { exit 1 }' "$doc/changelog" || fail "a note's line is longer than 80 characters"
grep -Eq '^Copyright: [0-9]{4}' "$doc/copyright" || fail "no copyright notice with a year: $(cat "$doc/copyright")"
echo "package changelog and copyright OK"
