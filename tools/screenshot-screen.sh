#!/usr/bin/env bash
# screenshot-screen.sh [OUTPUT.png]
# The host on a virtual X screen with the access-control log screen open ("Log Controle de
# Acesso", package Pkg_acl47100), captured whole; default build/screenshots/screen.png.
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

output="${1:-$BUILD_DIR/screenshots/screen.png}"
exec bash "$RETAGUARDA_TOOLS/screenshot-host.sh" "$output" --abrir Pkg_acl47100
