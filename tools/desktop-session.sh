#!/usr/bin/env bash
# desktop-session.sh COMMAND [ARGS...]
# Runs COMMAND on a desktop of its own: a virtual X screen (Xvfb) with a window manager
# (openbox), as users have one, so that windows are activated and focused the way they are
# on a real desktop, which the offscreen platform never does. The tests read titles there
# with xprop and activate a window as a user would with xdotool. Xvfb and openbox are stopped, by their
# process ids, when COMMAND ends; its exit code is the script's.
#
# When Xvfb or openbox is missing, COMMAND still runs, with the offscreen platform and with
# RETAGUARDA_DESKTOP_MISSING saying what is missing, so that a test can fail (or skip outside
# the CI run) by name instead of the whole program failing without a word.
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

(($# > 0)) || die "uso: desktop-session.sh COMANDO [ARGUMENTOS...]"

missing=()
for tool in Xvfb openbox xprop xdotool; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
    export RETAGUARDA_DESKTOP_MISSING="falta ${missing[*]}: rode tools/install-deps.sh"
    export RETAGUARDA_DESKTOP=ausente QT_QPA_PLATFORM=offscreen
    exec "$@"
fi

workdir="$(mktemp -d "${TMPDIR:-/tmp}/retaguarda-desktop.XXXXXX")"
xvfb_pid=""
openbox_pid=""

cleanup() {
    stop_process "$openbox_pid"
    stop_process "$xvfb_pid"
    rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    for log in "$workdir"/*.log; do
        [[ -s "$log" ]] && cat "$log" >&2
    done
    die "$@"
}

start_xvfb "$workdir"
export DISPLAY="$display"

# A home of its own: openbox reads and writes its settings there, never the user's.
mkdir -p "$workdir/home/.config" "$workdir/runtime"
chmod 700 "$workdir/runtime"
HOME="$workdir/home" XDG_CONFIG_HOME="$workdir/home/.config" XDG_RUNTIME_DIR="$workdir/runtime" \
    openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
openbox_pid=$!
# The window manager is up once it has named itself on the root window.
deadline=$((SECONDS + 10))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$openbox_pid" 2>/dev/null || fail "o openbox terminou ao iniciar."
    ((SECONDS < deadline)) || fail "o openbox não ficou pronto em 10 s."
    sleep 0.05
done

export RETAGUARDA_DESKTOP="$DISPLAY" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$workdir/runtime"
status=0
"$@" || status=$?
exit "$status"
