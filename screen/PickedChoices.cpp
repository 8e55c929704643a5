// What each list choice holds, told by the names the user picked them by, where the user
// looks: the tooltips of the choice and of its lookup button, and the host's status bar.
#include "TfrmLogCtrlAces.h"

#include "module/Cli_acl47100.h"

#include "_db/ClientDataSet.h"
#include "_db/StringField.h"
#include "_mrv/Pesqlista.h"
#include "_mrv/TADOIBDataSet.h"
#include "_mrv/TADOIBQuery.h"
#include "_mrv/TADOIBStringField.h"
#include "_mrv/TBtnPesquisa.h"

#include <QHash>

#include <functional>

namespace {
const QString nameDash = QStringLiteral(" – ");

// The picked codes by their rows' names, in the code list's order. The rows are those the
// lookup offered last; a code that is not among them (a branch set by the branch lock, never
// looked up) is told by its code.
Pesqlista::TPicked pickedFrom(const QString& codes, const TDataSet* rows, const TField* key,
                              const std::function<QString(int row)>& nameOf) {
    QHash<QString, QString> names;
    const int rowCount = rows->Active() ? rows->RowCount() : 0;
    for (int row = 0; row < rowCount; ++row)
        names.insert(rows->ValueAt(row, key->Index()).toString(), nameOf(row));
    Pesqlista::TPicked picked;
    picked.total = rowCount;
    for (const QString& code : codes.split(Pesqlista::CodeListSeparator, Qt::SkipEmptyParts))
        picked.names << names.value(code, code);
    return picked;
}
} // namespace

void TfrmLogCtrlAces::DefinePickedTexts() {
    using namespace Cli_acl47100;
    btnFilial->SetPicked({QStringLiteral("filial"), QStringLiteral("filiais"), true}, [this] {
        const TDataSet* rows = qryFilial->Query();
        return pickedFrom(stFilial, rows, qryFilialCDFILIAL, [this, rows](int row) {
            return rows->ValueAt(row, qryFilialCDFILIAL->Index()).toString() + nameDash +
                   rows->ValueAt(row, qryFilialNMFILIAL->Index()).toString();
        });
    });
    // A register as the branch and the register, "0001/002", rather than its key.
    btnCaixa->SetPicked({QStringLiteral("caixa"), QStringLiteral("caixas"), false}, [this] {
        const TDataSet* rows = qryCaixa->Query();
        return pickedFrom(stCaixa, rows, qryCaixaCAIXA, [this, rows](int row) {
            return rows->ValueAt(row, qryCaixaCDFILIAL->Index()).toString() + QLatin1Char('/') +
                   rows->ValueAt(row, qryCaixaCDCAIXA->Index()).toString() + nameDash +
                   rows->ValueAt(row, qryCaixaNMCAIXA->Index()).toString();
        });
    });
    // An operation by its description alone: its code tells the user nothing.
    btnPermissao->SetPicked({QStringLiteral("função"), QStringLiteral("funções"), true}, [this] {
        return pickedFrom(stPermissao, cdsCtrlAces, cdsCtrlAcesIDCTRLACES, [this](int row) {
            return cdsCtrlAces->ValueAt(row, cdsCtrlAcesDSCTRLACES->Index()).toString();
        });
    });
}
