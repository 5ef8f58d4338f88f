#!/usr/bin/env bash
# Installs the Debian package with apt, starts the game the way the applications menu does
# (the desktop entry's Exec line) headless with the bot, keeping its save in the
# player's data folder, then purges the package and checks that the save is untouched.
# Needs root (or sudo). Usage: installed_package_test.sh PACKAGE.deb
set -euo pipefail
deb="$(realpath "$1")"
app_id="org.hookfall.Hookfall"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
home="$(mktemp -d "${TMPDIR:-/tmp}/hookfall-player.XXXXXX")"
trap 'rm -rf "$home"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Depends: the libraries the executable and the module link, and the fonts.
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libc6 libstdc++6 libbox2d libssl3 libsdl2-2.0-0 libsdl2-ttf libsdl2-mixer libsdl2-image \
    fonts-dejavu-core; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

if ! $sudo apt-get install -y -qq --reinstall "$deb" >"$home/apt.log" 2>&1; then
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --reinstall "$deb" >"$home/apt.log" 2>&1 || {
        cat "$home/apt.log" >&2
        fail "apt-get install $deb"
    }
fi
desktop_file="/usr/share/applications/$app_id.desktop"
[ -f "$desktop_file" ] || fail "no $desktop_file"
icon_name="$(sed -n 's/^Icon=//p' "$desktop_file")"
[ -f "/usr/share/icons/hicolor/256x256/apps/$icon_name.png" ] || fail "no icon $icon_name"
# A Debian game lives in /usr/games, which not every PATH holds (root's, systemd's): the entry
# names it by its full path, and the menu's start below runs with a PATH without it.
exe="/usr/games/hookfall"
[ -x "$exe" ] || fail "no $exe"
[ ! -e /usr/bin/hookfall ] || fail "the package put hookfall in /usr/bin too"
[ -f /usr/share/man/man6/hookfall.6.gz ] || fail "no man page in section 6"
exec_line="$(sed -n 's/^Exec=//p' "$desktop_file")"
[ "$(wc -l <<<"$exec_line")" -eq 1 ] || fail "the desktop entry has more than one Exec line"
# The menu drops the field codes (%f, %U, ...) when it starts the entry without files.
read -r -a exec_words <<<"$(sed 's/ %[a-zA-Z]//g' <<<"$exec_line")"
[ "${exec_words[0]}" = "$exe" ] || fail "Exec=$exec_line does not start $exe"

# Started the way the applications menu starts it: the entry's Exec line, PATH without /usr/games.
env -u XDG_DATA_HOME -u HOOKFALL_DESKTOP_MODULE HOME="$home" PATH=/usr/bin:/bin "${exec_words[@]}" \
    --headless --autoplay --scene GamePlay --seconds 60 --log "$home/game.log" --screenshot "$home/shot.png" ||
    fail "$exec_line exited $?"
save="$home/.local/share/hookfall/SavedGame.json"
[ -f "$save" ] || fail "no save in the player's data folder"
grep -q "Level Up" "$home/game.log" || fail "the bot finished no level"
file -b "$home/shot.png" | grep -q "PNG image data, 720 x 1280" || fail "no screenshot"
before="$(sha256sum <"$save")"

$sudo apt-get purge -y -qq hookfall >>"$home/apt.log" 2>&1 || {
    cat "$home/apt.log" >&2
    fail "apt-get purge hookfall"
}
[ ! -e "$exe" ] || fail "$exe is still there after the purge"
[ "$(sha256sum <"$save")" = "$before" ] || fail "the save changed or went with the package"
echo "package OK: installed, played from $exe, purged, save kept"
