/*
 * Keeps the table of reports that can run in batch, each tied to its package, screen and control
 * names, and looks reports up by code. The control names must match the object names on the
 * screen, since they are plain strings that the compiler cannot check.
 */
#include "BatchReports.h"

namespace BatchReports {
namespace {

// Built on the first call and not changed afterwards, so the pointers that Find gives out stay
// valid. The order of the filters matters: filial comes before caixa, whose lookup it narrows.
const QList<TBatchReport>& reports() {
    static const QList<TBatchReport> all = {
        {QStringLiteral("Acl471"),
         QStringLiteral("Pkg_acl47100"),
         QStringLiteral("Log Controle de Acesso"),
         {{QStringLiteral("filial"), &TBatchOptions::branches, QStringLiteral("rbtListaFilial"),
           QStringLiteral("btnFilial"), QStringLiteral("não é uma filial cadastrada"),
           QStringLiteral("não são filiais cadastradas"), QString(), QString()},
          {QStringLiteral("caixa"), &TBatchOptions::registers, QStringLiteral("rbtListaCaixa"),
           QStringLiteral("btnCaixa"), QStringLiteral("não é um caixa cadastrado"),
           QStringLiteral("não são caixas cadastrados"), QStringLiteral("filial"),
           QStringLiteral("nas filiais de --filial")},
          {QStringLiteral("funcao"), &TBatchOptions::operations, QStringLiteral("rbtListaPermissao"),
           QStringLiteral("btnPermissao"), QStringLiteral("não é o código de uma das funções"),
           QStringLiteral("não são códigos de funções"), QString(), QString()}},
         QStringLiteral("depDePeriodo"),
         QStringLiteral("depAtePeriodo")},
    };
    return all;
}

} // namespace

// "acl471" finds Acl471; callers should go on with the code in the entry, which has the table's
// spelling.
const TBatchReport* Find(const QString& code) {
    for (const TBatchReport& report : reports())
        if (report.code.compare(code, Qt::CaseInsensitive) == 0)
            return &report;
    return nullptr;
}

QStringList Codes() {
    QStringList codes;
    for (const TBatchReport& report : reports())
        codes << report.code;
    return codes;
}

} // namespace BatchReports
