#!/usr/bin/env bash
# screenshot-host.sh [OUTPUT.png] [ARGS...]
# Starts the host program on a virtual X screen with a fresh home (so it opens a new demo
# database and never touches the user's files), waits for its main window and takes a
# screenshot of the whole screen. ARGS go to the program (e.g. --abrir PACKAGE).
#
# RETAGUARDA_PROGRAM      program to start (default: $BUILD_DIR/bin/retaguarda)
# RETAGUARDA_WINDOW_NAME  title of the window to wait for (default: Retaguarda)
# SCREENSHOT_TIMEOUT      seconds to wait for the window (default: 20)
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

output="${1:-$BUILD_DIR/screenshots/host.png}"
if (($# > 0)); then shift; fi
program="${RETAGUARDA_PROGRAM:-$BUILD_DIR/bin/retaguarda}"
window_name="${RETAGUARDA_WINDOW_NAME:-Retaguarda}"
timeout="${SCREENSHOT_TIMEOUT:-20}"

for tool in Xvfb xwininfo import; do
    command -v "$tool" >/dev/null 2>&1 || die "falta '$tool': rode tools/install-deps.sh --testes."
done
command -v "$program" >/dev/null 2>&1 || die "programa '$program' não encontrado: rode tools/build.sh."

workdir="$(mktemp -d "${TMPDIR:-/tmp}/retaguarda-screenshot.XXXXXX")"
xvfb_pid=""
program_pid=""

cleanup() {
    stop_process "$program_pid"
    stop_process "$xvfb_pid"
    rm -rf "$workdir"
}
trap cleanup EXIT
# Leave through exit on a signal too, so that the EXIT trap stops both processes.
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    if [[ -s "$workdir/program.log" ]]; then
        echo "--- saída de $(basename "$program") ---" >&2
        cat "$workdir/program.log" >&2
    fi
    die "$@"
}

start_xvfb "$workdir"

mkdir -p "$workdir/home/.config" "$workdir/home/.local/share" "$workdir/home/.cache" "$workdir/runtime"
chmod 700 "$workdir/runtime"
(
    unset RETAGUARDA_CONFIG
    export HOME="$workdir/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$workdir/runtime"
    export DISPLAY="$display" QT_QPA_PLATFORM=xcb
    exec "$program" "$@"
) </dev/null >"$workdir/program.log" 2>&1 &
program_pid=$!

# The title may carry a maximized child's caption, "Retaguarda - [...]", and a desktop may add
# the program's name after a dash.
window_pattern="^ *(0x[0-9a-f]+) \"${window_name}( (-|—) [^\"]*)?\":"
window_shown() {
    local id
    for id in $(xwininfo -display "$display" -root -tree 2>/dev/null |
        sed -nE "s/${window_pattern}.*/\1/p"); do
        xwininfo -display "$display" -id "$id" 2>/dev/null |
            grep -q "Map State: IsViewable" && return 0
    done
    return 1
}

deadline=$((SECONDS + timeout))
until window_shown; do
    if ! kill -0 "$program_pid" 2>/dev/null; then
        status=0
        wait "$program_pid" || status=$?
        program_pid=""
        fail "$(basename "$program") terminou (código $status) antes de mostrar a janela \"$window_name\"."
    fi
    ((SECONDS < deadline)) || fail "a janela \"$window_name\" não apareceu em $timeout s."
    sleep 0.2
done
# Give the window a moment to paint after it is mapped.
sleep 1

mkdir -p "$(dirname "$output")"
import -display "$display" -window root "$output" || fail "não foi possível gravar a imagem em $output."
echo "screenshot-host: imagem gravada em $output"
