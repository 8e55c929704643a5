#!/usr/bin/env bash
# Configures and builds the project in $BUILD_DIR (default: build/ under the repository root).
# RETAGUARDA_BUILD_TESTS=OFF builds the program alone, without the tests and the benchmarks
# (which need GoogleTest); ON, or unset in a new folder, builds everything.
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure=(-S "$RETAGUARDA_ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}")
if [[ -n "${RETAGUARDA_BUILD_TESTS:-}" ]]; then
    configure+=(-DRETAGUARDA_BUILD_TESTS="$RETAGUARDA_BUILD_TESTS" -DRETAGUARDA_BUILD_BENCHMARKS="$RETAGUARDA_BUILD_TESTS")
fi
# A folder configured before keeps its generator: CMake refuses to switch it.
[[ -f "$BUILD_DIR/CMakeCache.txt" ]] || configure+=(-G Ninja)

cmake "${configure[@]}"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
