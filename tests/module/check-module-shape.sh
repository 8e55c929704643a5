#!/usr/bin/env bash
# check-module-shape.sh ROOT
# The module is a set of handlers on its one screen class, with a few routines and variables
# of the module: it defines no class, struct or union besides the screen and keeps no table
# of functions (member-function pointers, lists of callables). Prints each place that does
# and fails when there is one. It reads what the package is built from, the sources directly
# in the four folders (module/demo is a program of its own that runs at build time).
set -euo pipefail
root="${1:?uso: check-module-shape.sh RAIZ}"
cd "$root"
shopt -s nullglob
sources=({module,screen,lookups,report}/*.{h,cpp})

found=0
report() {
    local what="$1" matches="$2"
    [[ -n "$matches" ]] || return 0
    echo "$what:"
    echo "$matches"
    found=1
}

# A type defined (a forward declaration ends with ';' on its line), named or not.
report "tipos além da tela" "$(grep -nE \
    '(^|[^[:alnum:]_])(class|struct|union)([[:space:]]+[[:alnum:]_]+)?[[:space:]]*(final[[:space:]]*)?(:[^:]|\{|$)' \
    "${sources[@]}" | grep -v 'class TfrmLogCtrlAces : public TfrmDadosGerRel' || true)"
report "ponteiros para métodos" "$(grep -nE '::\*' "${sources[@]}" || true)"
report "tabelas de funções" "$(grep -nE \
    '(QList|QVector|std::vector|std::array|QHash|QMap|std::map)<[^;]*std::function|std::function<[^>]*>[^;(]*\[' \
    "${sources[@]}" || true)"
exit "$found"
