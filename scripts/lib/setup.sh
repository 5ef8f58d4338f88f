# Shared set-up for scripts/play and scripts/test: installs the Debian packages the build
# needs when any is missing, then configures and builds into a given folder.
# Usage (sourced): hookfall_setup BUILD_DIR CMAKE_ARGS...

HOOKFALL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Debian 12 packages: compiler and build tools, the libraries the game links (SDL2 and the
# DejaVu fonts for the window), test tools (faketime moves the clock a test game sees), and
# what the install and the Debian package use (the man page, the desktop entry and metadata
# checks, dpkg-shlibdeps), and clang with its sanitizer and libFuzzer runtimes for scripts/fuzz.
HOOKFALL_PACKAGES=(
    g++ cmake make pkg-config
    libbox2d-dev nlohmann-json3-dev libssl-dev zlib1g-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev faketime
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev fonts-dejavu-core
    help2man desktop-file-utils appstream dpkg-dev file python3
    clang libclang-rt-14-dev
)

hookfall_install_packages() {
    local missing=()
    local pkg
    for pkg in "${HOOKFALL_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi
    echo "Installing Debian packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

hookfall_setup() {
    local build_dir="$1"
    shift
    hookfall_install_packages
    local jobs
    jobs="${HOOKFALL_JOBS:-$(nproc 2>/dev/null || echo 2)}"
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        cmake -S "$HOOKFALL_ROOT" -B "$build_dir" "$@" >/dev/null
    fi
    cmake --build "$build_dir" -j "$jobs"
}
