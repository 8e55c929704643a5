#!/usr/bin/env bash
# Configures and builds the project in $BUILD_DIR (default: build/ under the repository root).
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure=(-S "$RETAGUARDA_ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}")
# A folder configured before keeps its generator: CMake refuses to switch it.
[[ -f "$BUILD_DIR/CMakeCache.txt" ]] || configure+=(-G Ninja)

cmake "${configure[@]}"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
