#!/usr/bin/env bash
# Installs what is missing, builds the game (Release, in build/) and starts it with the given options.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

vr_install_packages
echo "building the game in build/ (log: build/build.log)"
VR_BUILD_TARGET=velvetrope vr_build "$VR_ROOT/build" -DCMAKE_BUILD_TYPE=Release
exec "$VR_ROOT/build/velvetrope" "$@"
