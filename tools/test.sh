#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; the exit code is ctest's.
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prepare_build
export QT_QPA_PLATFORM=offscreen
exec ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error -j"$(nproc)"
