#!/usr/bin/env bash
# The CI run's second build: every target with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer, in $SANITIZED_BUILD_DIR (default build-sanitized/ under the repository root),
# and the whole test suite run on it. A report of any of them ends the process it met with a
# failure, so that the test fails; the leaks that system libraries keep on purpose are
# suppressed in tools/sanitizer-suppressions.txt, each with its reason. The servers are those
# that tools/test.sh started (FIREBIRD_TEST_PORT and the rest of its variables).
set -euo pipefail
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="${SANITIZED_BUILD_DIR:-$RETAGUARDA_ROOT/build-sanitized}"
# Optimised a little and with line tables only: the reports name file and line, and the build
# and the run fit a small machine.
configure=(-S "$RETAGUARDA_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DRETAGUARDA_SANITIZE=ON
    -DRETAGUARDA_BUILD_TESTS=ON -DRETAGUARDA_BUILD_BENCHMARKS=OFF)
[[ -f "$build/CMakeCache.txt" ]] || configure+=(-G Ninja)

# Also for the test programs that the build runs to list their tests.
# intercept_tls_get_addr=0: up to GCC 13 the runtime's __tls_get_addr hook takes a block of
# thread-local data of a library opened with dlopen (the Firebird client, Qt's plug-ins) that
# glibc's malloc put 16 bytes into a page for one with the header of glibc 2.19 to 2.24, and
# records the two words in front of it as the block's start and size; the leak check at exit
# then scans that made-up range and its tracer dies ("Tracer caught signal 11", "LeakSanitizer
# has encountered a fatal error") after the test has passed (google/sanitizers#1322; GCC 14
# looks the block up in its allocator instead). Without the hook nothing is lost: glibc
# allocates such blocks on the heap, and the leak check reaches them from the thread's own
# table of them. tests/tools/SanitizedRunTest.cpp holds both.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$RETAGUARDA_TOOLS/sanitizer-suppressions.txt:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

# RETAGUARDA_SANITIZED_TESTS=REGEX runs only the tests whose names match (. for all of them).
# Unset, on a machine of two processors or fewer, where the CI run must still end within the
# hour, the run takes the tests that matter most here: every test program of the suite's
# packages (_rtl, _vcl, _db, _ger, _qr, _mrv, _frm), of the module's package, screen and lookups,
# of the program's own ends (its commands, signals and refusals) and of the engines used in the
# process, where the sanitizers have found what they found. Left out are the report screen's
# end-to-end tests, the batch run's comparisons with the screen, the layouts' checks, the desktop
# variants and the runs under Xvfb: they go over the same code along longer paths and take half
# of the time; the first half of the CI run has run them all.
selection=()
if [[ -n "${RETAGUARDA_SANITIZED_TESTS:-}" ]]; then
    selection=(-R "$RETAGUARDA_SANITIZED_TESTS")
elif (($(nproc) <= 2)); then
    most_telling=(RtlTests VclTests DbDataSetTest DbParamsTest GerTests QrTests MrvComponentsTests
        MrvLookupTests MrvQueryTests FrmTests ModuleTests PackageUnloadTests ScreenTests AclLookupsTests
        AppTests AclEngineLookupsTests AclEngineProgramTests SanitizedRunTests)
    selection=(-L "^($(
        IFS='|'
        echo "${most_telling[*]}"
    ))\$")
    echo "test-sanitized: $(nproc) processador(es): só os testes de ${most_telling[*]}."
fi

cmake "${configure[@]}"
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" "${selection[@]}"
