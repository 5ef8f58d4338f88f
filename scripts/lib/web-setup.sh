# Shared set-up for the web build (scripts/web, scripts/test): installs Debian's emscripten,
# Chromium and the browser-test tools, and builds the libraries the page links (SDL2,
# SDL2_mixer, SDL2_ttf with FreeType, Box2D, mbedTLS, zlib) from Debian's source packages into a
# prefix cached outside the clone, so later builds reuse it. Nothing is downloaded but
# Debian packages. Usage (sourced): hookfall_web_prefix (sets HOOKFALL_WEB_PREFIX).

HOOKFALL_ROOT="${HOOKFALL_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"

HOOKFALL_WEB_PACKAGES=(
    emscripten dpkg-dev cmake make python3 python3-websocket chromium fonts-dejavu-core fonttools
    nlohmann-json3-dev python3-brotli zopfli
)
HOOKFALL_WEB_SOURCES=(libsdl2 libsdl2-mixer libsdl2-ttf freetype box2d mbedtls zlib)

hookfall_web_sudo() {
    if [ "$(id -u)" -ne 0 ]; then echo sudo; fi
}

hookfall_web_install() {
    local missing=() pkg
    for pkg in "${HOOKFALL_WEB_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    local sudo
    sudo="$(hookfall_web_sudo)"
    export DEBIAN_FRONTEND=noninteractive
    local updated=0
    # apt-get source needs source entries: the same archives as the binary ones.
    local list=/etc/apt/sources.list.d/hookfall-deb-src.sources
    if [ ! -f "$list" ]; then
        echo "Adding Debian source package entries ($list)"
        $sudo tee "$list" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
        $sudo apt-get update -qq
        updated=1
    fi
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing Debian packages for the web build: ${missing[*]}"
        [ "$updated" -eq 1 ] || $sudo apt-get update -qq
        $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    local tool
    for tool in emcc emcmake chromium dpkg-source pyftsubset zopflipng; do
        if ! command -v "$tool" >/dev/null; then
            echo "web set-up: $tool is missing after installing ${HOOKFALL_WEB_PACKAGES[*]}" >&2
            return 1
        fi
    done
}

# Debian's emscripten with another node on the PATH needs Debian's node modules. Its system
# libraries come prebuilt in its own (frozen) cache, so EM_CACHE stays as it is.
hookfall_web_env() {
    export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
}

# Flags every library and the game are compiled with: no contraction into fused multiply-adds,
# no fast maths, so the page and the desktop compute the same game.
HOOKFALL_WEB_CFLAGS="-O2 -ffp-contract=off -fno-fast-math"

hookfall_web_key() {
    local versions="" src
    for src in "${HOOKFALL_WEB_SOURCES[@]}"; do
        versions+="$src=$(apt-cache showsrc "$src" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1);"
    done
    versions+="emcc=$(emcc --version 2>/dev/null | head -1);"
    versions+="recipe=$(sed -n '/^hookfall_web_build_libs()/,/^}/p' "${BASH_SOURCE[0]}" | sha256sum | cut -c1-12)"
    echo "$versions" | sha256sum | cut -c1-16
}

hookfall_web_cmake_lib() {
    local src="$1" build="$2"
    shift 2
    emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$HOOKFALL_WEB_PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$HOOKFALL_WEB_PREFIX" -DCMAKE_PREFIX_PATH="$HOOKFALL_WEB_PREFIX" \
        -DCMAKE_C_FLAGS="$HOOKFALL_WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$HOOKFALL_WEB_CFLAGS" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 &&
        cmake --build "$build" -j "$HOOKFALL_WEB_JOBS" >>"$build.log" 2>&1 &&
        cmake --install "$build" >>"$build.log" 2>&1 || {
        echo "web set-up: building $(basename "$src") failed; the last lines of $build.log:" >&2
        tail -30 "$build.log" >&2
        return 1
    }
}

# Fetches and unpacks one source package into WORK. A build that stopped half-way picks up
# where it was, but only a source whose unpacking finished counts as there: one cut short (a
# killed set-up) is removed and fetched again.
hookfall_web_fetch_source() {
    local work="$1" src="$2"
    local done="$work/.fetched-$src"
    if [ -f "$done" ]; then return 0; fi
    rm -rf "$work/$src"-[0-9]* "$work/${src}"_*
    (cd "$work" && apt-get source -qq "$src") >"$work/source-$src.log" 2>&1 || {
        echo "web set-up: apt-get source $src failed:" >&2
        tail -5 "$work/source-$src.log" >&2
        return 1
    }
    touch "$done"
}

hookfall_web_build_libs() {
    local work="$1"
    cd "$work" || return 1
    local src
    for src in "${HOOKFALL_WEB_SOURCES[@]}"; do
        # A build that stopped half-way picks up where it was.
        if find "$work" -maxdepth 1 -type d -name "$src-[0-9]*" | grep -q .; then continue; fi
        apt-get source -qq "$src" >"$work/source-$src.log" 2>&1 || {
            echo "web set-up: apt-get source $src failed:" >&2
            tail -5 "$work/source-$src.log" >&2
            return 1
        }
    done
    local dir
    dir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
    # Only what the page uses: no joysticks, haptics, sensors or power, no software renderer
    # (the page draws with WebGL), no YUV or run-length surfaces, and SDL's own small text
    # conversions rather than the C library's iconv (its tables of East Asian encodings alone
    # are a tenth of the page).
    hookfall_web_cmake_lib "$(dir libsdl2)" "$work/b-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
        -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
        -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_SYSTEM_ICONV=OFF \
        -DCMAKE_C_FLAGS="$HOOKFALL_WEB_CFLAGS -DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0" || return 1
    # The page reads TrueType fonts only: FreeType's other font formats, renderers and
    # decompressors stay out of it (a fifth of its code).
    local freetype
    freetype="$(dir freetype)"
    cat >"$freetype/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
    sed -i -e 's|^#define FT_CONFIG_OPTION_USE_ZLIB$|/* no zlib: no compressed fonts */|' \
        -e 's|^#define FT_CONFIG_OPTION_USE_LZW$|/* no LZW: no compressed fonts */|' \
        "$freetype/include/freetype/config/ftoption.h"
    hookfall_web_cmake_lib "$freetype" "$work/b-freetype" -DFT_DISABLE_ZLIB=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON || return 1
    hookfall_web_cmake_lib "$(dir libsdl2-ttf)" "$work/b-ttf" -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF || return 1
    hookfall_web_cmake_lib "$(dir libsdl2-mixer)" "$work/b-mixer" -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF || return 1
    hookfall_web_cmake_lib "$(dir box2d)" "$work/b-box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF \
        -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF || return 1
    hookfall_web_cmake_lib "$(dir mbedtls)" "$work/b-mbedtls" -DENABLE_TESTING=OFF \
        -DENABLE_PROGRAMS=OFF -DUSE_SHARED_MBEDTLS_LIBRARY=OFF -DMBEDTLS_FATAL_WARNINGS=OFF || return 1
    # zlib's raw DEFLATE for the progress and run links: its compressor and decompressor only
    # (no gz files), compiled directly, as its CMake build makes a shared and a static libz.a.
    local zlib
    zlib="$(dir zlib)"
    mkdir -p "$work/b-zlib" "$HOOKFALL_WEB_PREFIX/lib" "$HOOKFALL_WEB_PREFIX/include"
    local part
    for part in adler32 crc32 deflate inflate inffast inftrees trees zutil; do
        emcc $HOOKFALL_WEB_CFLAGS -c "$zlib/$part.c" -o "$work/b-zlib/$part.o" >>"$work/b-zlib.log" 2>&1 || {
            echo "web set-up: building zlib's $part.c failed; the last lines of $work/b-zlib.log:" >&2
            tail -30 "$work/b-zlib.log" >&2
            return 1
        }
    done
    emar rcs "$HOOKFALL_WEB_PREFIX/lib/libz.a" "$work"/b-zlib/*.o &&
        cp "$zlib/zlib.h" "$zlib/zconf.h" "$HOOKFALL_WEB_PREFIX/include/" || return 1
}

hookfall_web_prefix() {
    hookfall_web_install || return 1
    hookfall_web_env
    local cache="${XDG_CACHE_HOME:-$HOME/.cache}/hookfall-web"
    HOOKFALL_WEB_PREFIX="$cache/$(hookfall_web_key)"
    export HOOKFALL_WEB_PREFIX
    if [ -f "$HOOKFALL_WEB_PREFIX/.complete" ]; then
        return 0
    fi
    # One set-up at a time builds a cache entry (two clones, or the page's build beside the
    # test command): the others wait for it and then find it done. The kernel drops the lock
    # when its holder dies, and the next one picks up the work it left.
    mkdir -p "$cache" || return 1
    local lock_fd
    exec {lock_fd}>"$HOOKFALL_WEB_PREFIX.lock" || return 1
    if ! flock -n "$lock_fd"; then
        echo "Waiting for another set-up of the web libraries ($HOOKFALL_WEB_PREFIX.lock)"
        flock "$lock_fd" || {
            exec {lock_fd}>&-
            return 1
        }
    fi
    local status=0
    if [ ! -f "$HOOKFALL_WEB_PREFIX/.complete" ]; then
        hookfall_web_build_prefix "$cache" || status=1
    fi
    exec {lock_fd}>&-
    return "$status"
}

# Builds the prefix; only under the cache entry's lock.
hookfall_web_build_prefix() {
    local cache="$1"
    HOOKFALL_WEB_JOBS="${HOOKFALL_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
    echo "Building the web libraries from Debian sources into $HOOKFALL_WEB_PREFIX (once)"
    mkdir -p "$HOOKFALL_WEB_PREFIX"
    local work="$cache/work-${HOOKFALL_WEB_PREFIX##*/}"
    mkdir -p "$work"
    # The sources first, each marked once it is whole, so the build's own check below (kept
    # as it is: the cache key hashes it) never meets a half-unpacked one.
    local src
    for src in "${HOOKFALL_WEB_SOURCES[@]}"; do
        hookfall_web_fetch_source "$work" "$src" || return 1
    done
    if (hookfall_web_build_libs "$work"); then
        rm -rf "$work"
        touch "$HOOKFALL_WEB_PREFIX/.complete"
    else
        echo "web set-up: the library build failed; its files stay in $work" >&2
        return 1
    fi
}

# Copies an icon into the page, losslessly squeezed (the same pixels in a fifth fewer bytes;
# a PNG barely compresses further on the wire, and the offline cache fetches the icons on a
# first visit). A copy already made from the same picture is kept: squeezing takes seconds.
hookfall_web_icon() {
    local from="$1" to="$2"
    local sum marker
    sum="$(sha256sum <"$from" | cut -c1-64)"
    marker="$(dirname "$to")/.squeezed/$(basename "$to")"
    if [ -f "$to" ] && [ "$(cat "$marker" 2>/dev/null)" = "$sum" ]; then return 0; fi
    mkdir -p "$(dirname "$marker")" && rm -f "$to" "$marker" "$to.part" &&
        zopflipng -y "$from" "$to.part" >/dev/null && mv "$to.part" "$to" && echo "$sum" >"$marker"
}

# Builds the page into BUILD_DIR (configures it the first time) and paints its home-screen
# icons with ICON_TOOL (hookfall_icons of a desktop build: the game's own application icon, and
# its maskable form); the manifest's screenshot is the one that desktop build drew for its
# AppStream metadata (target hookfall_install_data). Needs hookfall_web_prefix first.
hookfall_web_build() {
    local build_dir="$1" icon_tool="$2"
    local jobs="${HOOKFALL_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
    if [ ! -f "$build_dir/CMakeCache.txt" ] || ! grep -q "HOOKFALL_WEB_PREFIX:PATH=$HOOKFALL_WEB_PREFIX\$" "$build_dir/CMakeCache.txt"; then
        rm -rf "$build_dir"
        emcmake cmake -S "$HOOKFALL_ROOT/app/web" -B "$build_dir" -DCMAKE_BUILD_TYPE=MinSizeRel \
            -DHOOKFALL_WEB_PREFIX="$HOOKFALL_WEB_PREFIX" >/dev/null || return 1
    fi
    cmake --build "$build_dir" -j "$jobs" || return 1
    local icons
    icons="$(mktemp -d)"
    local screenshot
    screenshot="$(dirname "$icon_tool")/share/hookfall/screenshots/gameplay.png"
    "$icon_tool" "$icons" hookfall 192 512 --maskable 192 512 &&
        hookfall_web_icon "$icons/192x192/apps/hookfall.png" "$build_dir/icon-192.png" &&
        hookfall_web_icon "$icons/512x512/apps/hookfall.png" "$build_dir/icon-512.png" &&
        hookfall_web_icon "$icons/192x192/apps/hookfall-maskable.png" "$build_dir/icon-192-maskable.png" &&
        hookfall_web_icon "$icons/512x512/apps/hookfall-maskable.png" "$build_dir/icon-512-maskable.png" &&
        cp "$screenshot" "$build_dir/screenshot-gameplay.png" || {
        rm -rf "$icons"
        echo "web set-up: cannot paint the page's icons with $icon_tool or copy its screenshot $screenshot" >&2
        return 1
    }
    rm -rf "$icons"
    # Brotli and gzip copies beside the files, for the server to send compressed.
    /usr/bin/python3 "$HOOKFALL_ROOT/scripts/lib/web_pack.py" "$build_dir" || {
        echo "web set-up: cannot compress the page's files in $build_dir" >&2
        return 1
    }
}
