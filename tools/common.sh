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
