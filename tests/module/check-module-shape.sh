#!/usr/bin/env bash
# check-module-shape.sh ROOT
# The module is a set of handlers on its one screen class, with a few routines and variables
# of the module: it defines no class, struct or union besides the screen and keeps no table
# of functions (member-function pointers, lists of callables). Prints each place that does
# and fails when there is one.
set -euo pipefail
root="${1:?uso: check-module-shape.sh RAIZ}"
cd "$root"
folders=(module screen lookups report)

found=0
report() {
    local what="$1" matches="$2"
    [[ -n "$matches" ]] || return 0
    echo "$what:"
    echo "$matches"
    found=1
}

# A type defined (a forward declaration ends with ';' on its line), named or not.
report "tipos além da tela" "$(grep -rnE --include='*.h' --include='*.cpp' \
    '(^|[^[:alnum:]_])(class|struct|union)([[:space:]]+[[:alnum:]_]+)?[[:space:]]*(final[[:space:]]*)?(:[^:]|\{|$)' \
    "${folders[@]}" | grep -v 'class TfrmLogCtrlAces : public TfrmDadosGerRel' || true)"
report "ponteiros para métodos" "$(grep -rnE --include='*.h' --include='*.cpp' '::\*' "${folders[@]}" || true)"
report "tabelas de funções" "$(grep -rnE --include='*.h' --include='*.cpp' \
    '(QList|QVector|std::vector|std::array|QHash|QMap|std::map)<[^;]*std::function|std::function<[^>]*>[^;(]*\[' \
    "${folders[@]}" || true)"
exit "$found"
