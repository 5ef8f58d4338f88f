#!/usr/bin/env bash
# The web libraries' set-up shares one cache entry between clones and commands: two set-ups at
# once both end with a whole prefix built once, and a set-up killed while unpacking a source
# leaves nothing the next one takes as done. The real build takes minutes, so the set-up runs
# here with a scratch cache (XDG_CACHE_HOME), a stand-in `apt-get source` that unpacks slowly
# and refuses an existing target as Debian's does, and a library build that only checks that
# its source is whole and counts itself.
# Usage: web_setup_lock_test.sh SOURCE_DIR
set -euo pipefail
root="$1"
scratch="$(mktemp -d)"
victim=""
trap '[ -z "$victim" ] || kill -KILL -- "-$victim" 2>/dev/null; rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir -p "$scratch/bin"
cat >"$scratch/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
# Stand-in for `apt-get source -qq NAME`: unpacks NAME-1.0 in the working folder, slowly
# (HOOKFALL_FAKE_STUCK names one that takes a minute, for a set-up to be killed in).
set -euo pipefail
[ "$1" = source ] || exit 100
src="${!#}"
dir="$src-1.0"
if [ -e "$dir" ]; then
    echo "dpkg-source: error: unpack target exists: $dir" >&2
    exit 1
fi
echo "$src" >>"$HOOKFALL_FAKE_LOG/fetched"
mkdir -p "$dir/include/freetype/config"
touch "$dir/include/freetype/config/ftoption.h" "$dir/zlib.h" "$dir/zconf.h"
touch "$HOOKFALL_FAKE_LOG/unpacking-$src"
if [ "$src" = "${HOOKFALL_FAKE_STUCK:-}" ]; then sleep 60; else sleep 0.3; fi
touch "$dir/whole"
FAKE
chmod +x "$scratch/bin/apt-get"
# zlib is compiled file by file: emcc checks that its source is whole, emar counts the library.
cat >"$scratch/bin/emcc" <<'FAKE'
#!/usr/bin/env bash
set -euo pipefail
src="" out=""
while [ "$#" -gt 0 ]; do
    case "$1" in
        -o) out="$2"; shift ;;
        *.c) src="$1" ;;
    esac
    shift
done
[ -f "$(dirname "$src")/whole" ] || { echo "compiling from a half-unpacked source $src" >&2; exit 1; }
touch "$out"
FAKE
cat >"$scratch/bin/emar" <<'FAKE'
#!/usr/bin/env bash
set -euo pipefail
touch "$2"
echo "$(basename "$(dirname "$(dirname "$2")")")-archive" >>"$HOOKFALL_FAKE_LOG/built"
FAKE
chmod +x "$scratch/bin/emcc" "$scratch/bin/emar"

# One set-up as scripts/web and scripts/test run it, with the slow parts stood in for.
cat >"$scratch/setup.sh" <<SETUP
set -euo pipefail
source "$root/scripts/lib/web-setup.sh"
hookfall_web_install() { :; }
hookfall_web_key() { echo testkey; }
hookfall_web_cmake_lib() {
    [ -f "\$1/whole" ] || { echo "building from a half-unpacked source \$1" >&2; return 1; }
    echo "\$(basename "\$1")" >>"\$HOOKFALL_FAKE_LOG/built"
    sleep 0.05
}
hookfall_web_prefix
[ -f "\$HOOKFALL_WEB_PREFIX/.complete" ] || { echo "set-up returned without a whole prefix" >&2; exit 1; }
echo "\$HOOKFALL_WEB_PREFIX" >"\$1"
SETUP

expect_one_each() {
    local what="$1" file="$2"
    local n
    n="$(sort "$file" | uniq -d | wc -l)"
    [ "$n" -eq 0 ] || fail "$what more than once: $(sort "$file" | uniq -d | tr '\n' ' ')"
    [ "$(wc -l <"$file")" -eq 7 ] || fail "$what: $(tr '\n' ' ' <"$file") (seven libraries expected)"
}

# Two set-ups at once into an empty cache.
run_pair() {
    local case="$1"
    export XDG_CACHE_HOME="$scratch/$case/cache" HOOKFALL_FAKE_LOG="$scratch/$case/log"
    mkdir -p "$XDG_CACHE_HOME" "$HOOKFALL_FAKE_LOG"
    local a b
    PATH="$scratch/bin:$PATH" bash "$scratch/setup.sh" "$scratch/$case/a" >"$scratch/$case/a.out" 2>&1 &
    a=$!
    PATH="$scratch/bin:$PATH" bash "$scratch/setup.sh" "$scratch/$case/b" >"$scratch/$case/b.out" 2>&1 &
    b=$!
    wait "$a" || fail "$case: the first set-up failed: $(cat "$scratch/$case/a.out")"
    wait "$b" || fail "$case: the second set-up failed: $(cat "$scratch/$case/b.out")"
    [ "$(cat "$scratch/$case/a")" = "$(cat "$scratch/$case/b")" ] || fail "$case: the two set-ups chose different prefixes"
    expect_one_each "$case: fetched" "$HOOKFALL_FAKE_LOG/fetched"
    expect_one_each "$case: built" "$HOOKFALL_FAKE_LOG/built"
    [ ! -e "$XDG_CACHE_HOME/hookfall-web/work-testkey" ] || fail "$case: the work folder was left behind"
}
run_pair together

# A set-up killed half-way through unpacking a source; the next one must fetch that source
# again rather than build from what was cut short.
case=killed
export XDG_CACHE_HOME="$scratch/$case/cache" HOOKFALL_FAKE_LOG="$scratch/$case/log"
mkdir -p "$XDG_CACHE_HOME" "$HOOKFALL_FAKE_LOG"
HOOKFALL_FAKE_STUCK=freetype PATH="$scratch/bin:$PATH" setsid bash "$scratch/setup.sh" "$scratch/$case/a" \
    >"$scratch/$case/a.out" 2>&1 &
victim=$!
for _ in $(seq 600); do
    [ -e "$HOOKFALL_FAKE_LOG/unpacking-freetype" ] && break
    sleep 0.05
done
[ -e "$HOOKFALL_FAKE_LOG/unpacking-freetype" ] || fail "$case: the first set-up never reached freetype: $(cat "$scratch/$case/a.out")"
kill -KILL -- "-$victim"
wait "$victim" 2>/dev/null || true
victim=""
: >"$HOOKFALL_FAKE_LOG/fetched"
PATH="$scratch/bin:$PATH" bash "$scratch/setup.sh" "$scratch/$case/b" >"$scratch/$case/b.out" 2>&1 ||
    fail "$case: the set-up after the killed one failed: $(cat "$scratch/$case/b.out")"
grep -qx freetype "$HOOKFALL_FAKE_LOG/fetched" || fail "$case: the half-unpacked freetype was taken as fetched"
! grep -qx libsdl2 "$HOOKFALL_FAKE_LOG/fetched" || fail "$case: a whole source (libsdl2) was fetched again"

echo "web set-up lock and source markers OK"
