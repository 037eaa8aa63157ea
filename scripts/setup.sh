#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with, only those that are missing.
# Run it or source it; run.sh and test.sh source it.

VR_PACKAGES=(
    build-essential cmake pkg-config python3 clang-format
    libsdl2-dev libepoxy-dev libbullet-dev libglm-dev libimgui-dev libtweeny-dev
    nlohmann-json3-dev libstb-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth mesa-utils libgl1-mesa-dri
    clang libclang-rt-14-dev
)

vr_missing_packages() {
    local pkg
    for pkg in "${VR_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
            echo "$pkg"
        fi
    done
}

vr_install_packages() {
    local missing
    mapfile -t missing < <(vr_missing_packages)
    [ "${#missing[@]}" -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "setup: missing packages (${missing[*]}) and not root, and sudo is not installed" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "setup: installing ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" ||
        return 1
}

# Configures and builds DIR with the given cmake options; the logs go to DIR/*.log, their tail shows on
# failure. VR_BUILD_TARGET names a single target to build (default: all); VR_JOBS the parallel jobs
# (default: every core). VR_KEEP_GOING=1 builds everything that can be built even after an error
# (the tests that did build still run).
vr_build() {
    local dir="$1"
    shift
    mkdir -p "$dir"
    if ! cmake -S "$VR_ROOT" -B "$dir" "$@" >"$dir/configure.log" 2>&1; then
        echo "configure of $dir failed; the end of $dir/configure.log:" >&2
        tail -n 30 "$dir/configure.log" >&2
        return 1
    fi
    local args=(--build "$dir" -j "${VR_JOBS:-$(nproc)}")
    [ -n "${VR_BUILD_TARGET:-}" ] && args+=(--target "$VR_BUILD_TARGET")
    if [ "${VR_KEEP_GOING:-0}" = 1 ]; then
        if grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
            args+=(-- -k 0)
        else
            args+=(-- -k)
        fi
    fi
    if ! cmake "${args[@]}" >"$dir/build.log" 2>&1; then
        echo "build in $dir failed; from $dir/build.log:" >&2
        local errors
        errors="$(grep -E ': error|: fatal error|undefined reference' "$dir/build.log" | head -n 30 || true)"
        if [ -n "$errors" ]; then echo "$errors" >&2; else tail -n 30 "$dir/build.log" >&2; fi
        return 1
    fi
}

VR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Executed rather than sourced: just install.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    vr_install_packages
fi
