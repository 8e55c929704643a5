#!/usr/bin/env bash
# screenshot-dialogs.sh [FOLDER]
# On a virtual X screen, opens the print dialog and the save dialog (and its question before
# replacing a file) from the access-control log screen, checks that Qt's own texts are in
# Portuguese and saves a picture of the screen with each open in FOLDER (default
# build/screenshots): dialogo-imprimir.png, dialogo-salvar.png, dialogo-substituir.png.
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

folder="${1:-$BUILD_DIR/screenshots}"
program="$BUILD_DIR/tests/bin/AclDialogScreenshots"
command -v Xvfb >/dev/null 2>&1 || die "falta o Xvfb: rode tools/install-deps.sh --testes."
[[ -x "$program" ]] || die "programa '$program' não encontrado: rode tools/build.sh."
mkdir -p "$folder"
folder="$(cd "$folder" && pwd)"

workdir="$(mktemp -d "${TMPDIR:-/tmp}/retaguarda-dialogs.XXXXXX")"
xvfb_pid=""
cleanup() {
    stop_process "$xvfb_pid"
    rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_xvfb "$workdir"
mkdir -p "$workdir/runtime" "$workdir/config" "$workdir/data"
chmod 700 "$workdir/runtime"
(
    unset RETAGUARDA_CONFIG
    export DISPLAY="$display" QT_QPA_PLATFORM=xcb SCREENSHOT_DIR="$folder"
    export XDG_RUNTIME_DIR="$workdir/runtime" XDG_CONFIG_HOME="$workdir/config" XDG_DATA_HOME="$workdir/data"
    exec "$program"
) </dev/null
