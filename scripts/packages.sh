#!/usr/bin/env bash
# The Debian packages the project needs, and small helpers the scripts share. Sourced by the scripts;
# run on its own, it installs whichever packages are missing.
#
# JOBS=N sets how many compile jobs and tests run side by side (default: the number of processors).

zorbel_packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
    libfreetype-dev libfontconfig1-dev libasound2-dev libpng-dev zlib1g-dev libjpeg-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth x11-utils twm xdotool fonts-dejavu-core
    sox lilv-utils sordi lv2-dev python3
    clang libclang-rt-dev g++-aarch64-linux-gnu qemu-user
)

zorbel_install_packages() {
    local missing=()
    local package
    for package in "${zorbel_packages[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Missing Debian packages: ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}) or install sudo, then run this again." >&2
            return 1
        fi
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

zorbel_jobs() {
    if [ -n "${JOBS:-}" ]; then
        case $JOBS in
            *[!0-9]* | 0*) echo "JOBS must be a positive number, not '$JOBS'" >&2; return 1 ;;
        esac
        echo "$JOBS"
    else
        nproc 2>/dev/null || echo 2
    fi
}

zorbel_compiler_launcher() {
    command -v ccache >/dev/null 2>&1 && echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
}

# The Release build that scripts/build installs and scripts/test checks as a host would load it.
zorbel_configure_release() {
    # shellcheck disable=SC2046
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZORBEL_BUILD_TESTS=ON $(zorbel_compiler_launcher)
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    zorbel_install_packages "$@"
fi
