#!/usr/bin/env bash
# Installs what is missing, builds and starts the host program; arguments go to the program.
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prepare_build program
exec "$BUILD_DIR/bin/retaguarda" "$@"
