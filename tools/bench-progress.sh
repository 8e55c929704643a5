#!/usr/bin/env bash
# What the progress of a long run costs: ReportLogBench --progresso of this tree, whose saves
# run off the caller's thread with the progress dialog and without it, in turns with the same
# saves by the benchmark built from a reference commit (by default the last one before runs had
# a progress, whose reports hold the same pages but for the foot), over the same log.
#
#   tools/bench-progress.sh [ROWS] [--vezes N] [--referencia COMMIT] [--cpus LIST] [--notas-curtas]
#       ROWS          rows of the log (default 250000)
#       --vezes N     turns of each save (default 15)
#       --referencia  the reference commit (default e6ca3f4)
#       --cpus LIST   every process pinned to these processors, as taskset takes them (default:
#                     the last two); "livre" leaves them to the system
#       --notas-curtas  notes that their column holds on one line
#
# The reference is checked out and built under the build folder (bench-reference-COMMIT/), kept
# for the next run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

rows=250000
turns=15
reference=e6ca3f4
cpus=
extra=()
while [[ $# -gt 0 ]]; do
    case "$1" in
    --vezes) turns="$2"; shift 2 ;;
    --referencia) reference="$2"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    --notas-curtas) extra+=(--notas-curtas); shift ;;
    [0-9]*) rows="$1"; shift ;;
    *) die "opção desconhecida: $1" ;;
    esac
done
if [[ -z "$cpus" ]]; then
    cpus="$(nproc --all)"
    cpus="$((cpus > 1 ? cpus - 2 : 0)),$((cpus - 1))"
fi

configure_and_build() {
    local source="$1" build="$2" generator=()
    [[ -f "$build/CMakeCache.txt" ]] || generator=(-G Ninja)
    cmake -S "$source" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DRETAGUARDA_BUILD_TESTS=ON -DRETAGUARDA_BUILD_BENCHMARKS=ON >/dev/null
    cmake --build "$build" --target ReportLogBench
}

configure_and_build "$RETAGUARDA_ROOT" "$BUILD_DIR"
commit="$(git -C "$RETAGUARDA_ROOT" rev-parse --short "$reference^{commit}")" ||
    die "o commit de referência $reference não está neste repositório"
reference_source="$BUILD_DIR/bench-reference-$commit/src"
reference_build="$BUILD_DIR/bench-reference-$commit/build"
if [[ ! -d "$reference_source" ]]; then
    git -C "$RETAGUARDA_ROOT" worktree prune
    git -C "$RETAGUARDA_ROOT" worktree add --detach "$reference_source" "$commit" >/dev/null
fi
configure_and_build "$reference_source" "$reference_build"

pinned=()
[[ "$cpus" == livre ]] || pinned=(taskset -c "$cpus")
export QT_QPA_PLATFORM=offscreen
folder="$BUILD_DIR/bench-progress"
mkdir -p "$folder"
"${pinned[@]}" "$BUILD_DIR/bin/ReportLogBench" --progresso "$rows" "$folder" --vezes "$turns" "${extra[@]}" \
    --referencia "$reference_build/bin/ReportLogBench"
