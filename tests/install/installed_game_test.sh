#!/usr/bin/env bash
# Installs a build into a temporary prefix, moves the prefix elsewhere (the game must find its
# files relative to itself), plays a level there headless with the bot, draws a screenshot,
# and checks the desktop entry, the AppStream metadata, the icons and the man page.
# Usage: installed_game_test.sh BUILD_DIR APP_ID
set -euo pipefail
build_dir="$1"
app_id="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/hookfall-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install"
}
mv "$work/prefix" "$work/moved"
prefix="$work/moved"

# Everything in its usual place.
[ -x "$prefix/bin/hookfall" ] || fail "no bin/hookfall"
modules=("$prefix"/lib*/hookfall/libhookfall_desktop.so "$prefix"/lib/*/hookfall/libhookfall_desktop.so)
found=""
for m in "${modules[@]}"; do [ -f "$m" ] && found="$m"; done
[ -n "$found" ] || fail "no desktop module under lib"
[ ! -e "$prefix/bin/libhookfall_desktop.so" ] || fail "the module is beside the executable"
desktop_file="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
man_page="$prefix/share/man/man6/hookfall.6.gz"
[ -f "$desktop_file" ] || fail "no desktop entry"
[ -f "$metainfo" ] || fail "no AppStream metadata"
[ -f "$man_page" ] || fail "no man page"

# The entry starts the installed executable and names an icon that exists in every size.
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop_file")"
[ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name is not the installed executable"
icon_name="$(sed -n 's/^Icon=//p' "$desktop_file")"
for size in 16 22 24 32 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon_name.png"
    file -b "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
        fail "icon $icon: $(file -b "$icon" 2>&1)"
done
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $app_id.desktop"
desktop-file-validate "$desktop_file" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log" >&2
    fail "appstreamcli validate"
}
screenshot="$prefix/share/hookfall/screenshots/gameplay.png"
file -b "$screenshot" | grep -q "PNG image data, 720 x 1280" || fail "AppStream screenshot: $(file -b "$screenshot")"

# Every option of --help is in the man page.
help="$("$prefix/bin/hookfall" --help)"
man_text="$(zcat "$man_page" | sed 's/\\-/-/g')"
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -q -- "$option" <<<"$man_text" || fail "the man page lacks $option"
done

# The moved install plays a level with the bot and draws through its own module.
unset HOOKFALL_DESKTOP_MODULE
data="$work/data"
"$prefix/bin/hookfall" --headless --autoplay --seed 3 --scene GamePlay --seconds 60 \
    --data-dir "$data" --log "$work/game.log" --screenshot "$work/shot.png" || fail "the installed game exited $?"
grep -q "Level Up" "$work/game.log" || fail "the bot finished no level: $(tail -5 "$work/game.log")"
grep -q '"Level"' "$data/SavedGame.json" || fail "no save file"
file -b "$work/shot.png" | grep -q "PNG image data, 720 x 1280" || fail "screenshot: $(file -b "$work/shot.png")"

# Without its module the game says where it looked, instead of drawing nothing.
rm "$found"
if "$prefix/bin/hookfall" --headless --frames 1 --data-dir "$data" --screenshot "$work/none.png" 2>"$work/err.txt"; then
    fail "a screenshot without the module succeeded"
fi
grep -q "cannot find the window module libhookfall_desktop.so in $prefix/bin" "$work/err.txt" ||
    fail "unclear error without the module: $(cat "$work/err.txt")"
echo "installed game OK in $prefix"
