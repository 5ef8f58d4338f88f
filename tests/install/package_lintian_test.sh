#!/usr/bin/env bash
# Checks the Debian package with lintian, Debian's package checker (installed when missing):
# no error and no warning may be reported. A tag that must stay needs an override in the
# package with its reason written beside it.
# Usage: package_lintian_test.sh PACKAGE.deb
set -euo pipefail
deb="$(realpath "$1")"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
if ! command -v lintian >/dev/null; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get install -y -qq --no-install-recommends lintian >/dev/null 2>&1 || {
        $sudo apt-get update -qq
        $sudo apt-get install -y -qq --no-install-recommends lintian >/dev/null
    }
fi
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
report="$(lintian --fail-on error,warning "$deb" 2>"$errors")" || {
    # lintian's own note that it runs as root is no finding.
    grep -v 'running with root privileges' "$errors" >&2 || true
    echo "$report" >&2
    fail "lintian reports errors or warnings on $(basename "$deb")"
}
if grep -q '^[EW]: ' <<<"$report"; then
    echo "$report" >&2
    fail "lintian reports errors or warnings on $(basename "$deb")"
fi
echo "lintian OK: $(basename "$deb") ($(lintian --version))"
