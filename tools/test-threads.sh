#!/usr/bin/env bash
# The threads of a report's run under ThreadSanitizer: the row queue between the reading and the
# painting threads, driven by many runs side by side, and the run off the window's thread with
# its stop (the tests of QrThreadTests). Only that program is built, with -fsanitize=thread, in
# $THREADS_BUILD_DIR (default build-threads/ under the repository root), so that the build and
# the run stay small; a race or a lock-order inversion fails the run.
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="${THREADS_BUILD_DIR:-$RETAGUARDA_ROOT/build-threads}"
configure=(-S "$RETAGUARDA_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DRETAGUARDA_THREAD_SANITIZE=ON
    -DRETAGUARDA_BUILD_TESTS=ON -DRETAGUARDA_BUILD_BENCHMARKS=OFF)
[[ -f "$build/CMakeCache.txt" ]] || configure+=(-G Ninja)

# Also for the test program that the build runs to list its tests.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:exitcode=66:suppressions=$RETAGUARDA_TOOLS/thread-sanitizer-suppressions.txt"
export QT_QPA_PLATFORM=offscreen

cmake "${configure[@]}"
cmake --build "$build" --parallel "$(nproc)" --target QrThreadTests
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" -R '^QrRowQueueStress\.|^QrBackgroundRun\.'
