# shellcheck shell=bash
# Sourced by the other scripts: the repository root and the build folder, so that every
# script works from any working directory and all of them agree on where the build is.

RETAGUARDA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$RETAGUARDA_ROOT/build}"
# A relative BUILD_DIR is taken from where the script was called, as a user would expect.
case "$BUILD_DIR" in
/*) ;;
*) BUILD_DIR="$PWD/$BUILD_DIR" ;;
esac
export BUILD_DIR
RETAGUARDA_TOOLS="$RETAGUARDA_ROOT/tools"

# The tools that the scripts and the tests run read and write UTF-8 by the locale: isql's line
# editor drops the accents of its input under the C locale, xwininfo escapes them in the window
# names. A machine with no UTF-8 locale set (a new one, a container) gets C.UTF-8, which every
# Debian has.
if [[ "$(locale charmap 2>/dev/null)" != UTF-8 ]]; then
    export LC_ALL=C.UTF-8
fi

die() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# install-deps and build, the first two steps of both README commands: `prepare_build program`
# installs and builds the program alone, `prepare_build everything` the tests and the
# benchmarks too.
prepare_build() {
    case "$1" in
    program)
        bash "$RETAGUARDA_TOOLS/install-deps.sh"
        RETAGUARDA_BUILD_TESTS=OFF bash "$RETAGUARDA_TOOLS/build.sh"
        ;;
    everything)
        bash "$RETAGUARDA_TOOLS/install-deps.sh" --testes
        RETAGUARDA_BUILD_TESTS=ON bash "$RETAGUARDA_TOOLS/build.sh"
        ;;
    *) die "prepare_build: program ou everything" ;;
    esac
}

# Stops a process that the script started, by its id: asked first, killed after 5 s.
stop_process() {
    local pid="$1"
    [[ -n "$pid" ]] || return 0
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# Starts a virtual X screen on a free display, its log in FOLDER/xvfb.log, and waits until it
# accepts connections; sets xvfb_pid and display (":N").
start_xvfb() {
    local folder="$1" deadline number
    # The display is picked at random far above the ones that X servers count from: another root
    # on this machine (a chroot, a container) keeps lock files that this one cannot see, while the
    # displays' sockets in the abstract namespace are shared by all, so two servers that both
    # count from 0 meet now and then. Xvfb refuses a display that is taken, and another is tried.
    for _ in $(seq 20); do
        number=$((100 + RANDOM % 9000))
        rm -f "$folder/display"
        # Xvfb writes the display's number once it accepts connections.
        Xvfb ":$number" -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$folder/display" \
            >"$folder/xvfb.log" 2>&1 &
        xvfb_pid=$!
        deadline=$((SECONDS + 10))
        until [[ -s "$folder/display" ]]; do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            ((SECONDS < deadline)) || die "o Xvfb não ficou pronto em 10 s."
            sleep 0.05
        done
        if [[ -s "$folder/display" ]]; then
            display=":$number"
            return 0
        fi
        wait "$xvfb_pid" 2>/dev/null || true
    done
    cat "$folder/xvfb.log" >&2
    die "o Xvfb terminou ao iniciar."
}
