/*
 * Gathers what differs between the three filters into one list of rows that a caller can loop
 * over.
 */
#include "ReportFilters.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

QList<TReportFilter> ReportFilters(const TfrmLogCtrlAces& screen) {
    using namespace Cli_acl47100;
    // Each row points at the module string, so later picks show through it; the list choice is the
    // screen's own, so use rows only while it lives.
    return {
        {QStringLiteral("P_CDFILIAL"), QStringLiteral("P_TCDFILIAL"), screen.rbtListaFilial, &stFilial,
         QStringLiteral("Filial_Deve"), QStringLiteral("FILIAL"), QStringLiteral("todas")},
        {QStringLiteral("P_CDCAIXA"), QStringLiteral("P_TCDCAIXA"), screen.rbtListaCaixa, &stCaixa,
         QStringLiteral("Caixa_Deve"), QStringLiteral("CAIXA"), QStringLiteral("todos")},
        {QStringLiteral("P_IDOPERFOS"), QStringLiteral("P_TIDOPERFOS"), screen.rbtListaPermissao,
         &stPermissao, QStringLiteral("Permissao_Deve"), QStringLiteral("FUNCAO"), QStringLiteral("todas")},
    };
}
