#include "Pesqlista.h"

#include "TPesquisaListaDialog.h"
#include "_db/DataSet.h"
#include "_db/DataSource.h"
#include "_db/Field.h"
#include "_rtl/Exceptions.h"
#include "_vcl/EventBoundary.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>

#include <utility>

namespace Pesqlista {
namespace {

// The open data set behind the data source; raises when there is none to choose from.
TDataSet* OpenDataSetOf(TDataSource* dataSource, const QString& title) {
    if (!dataSource)
        throw Exception(QStringLiteral("A pesquisa \"%1\" não recebeu uma fonte de dados.").arg(title));
    TDataSet* dataSet = dataSource->DataSet();
    if (!dataSet)
        throw Exception(
            QStringLiteral("A fonte de dados da pesquisa \"%1\" não está ligada a um conjunto de dados.")
                .arg(title));
    if (!dataSet->Active())
        throw Exception(QStringLiteral("O conjunto de dados da pesquisa \"%1\" está fechado.").arg(title));
    return dataSet;
}

TLookupAnswer& nextAnswer() {
    static TLookupAnswer answer;
    return answer;
}

} // namespace

void AnswerNextLookup(TLookupAnswer answer) {
    nextAnswer() = std::move(answer);
}

void PesquisaLista(TDataSource* dataSource, const QString& keyField, const QString& title, bool flag,
                   QString& result) {
    Q_UNUSED(flag);
    const TDataSet* dataSet = OpenDataSetOf(dataSource, title);
    const TField* key = dataSet->FindField(keyField);
    if (!key)
        throw Exception(
            QStringLiteral("O campo chave '%1' não existe no conjunto de dados da pesquisa \"%2\".")
                .arg(keyField, title));

    // On the heap: the dialog belongs to the window it opens over, which might go first.
    QPointer<TPesquisaListaDialog> dialog =
        new TPesquisaListaDialog(dataSet, key->Index(), title, QApplication::activeWindow());
    const auto dropDialog = qScopeGuard([&] { delete dialog; });
    dialog->CheckCodes(result);
    int answer = QDialog::Rejected;
    if (const TLookupAnswer answerer = std::exchange(nextAnswer(), TLookupAnswer()))
        answer = answerer(*dialog) ? QDialog::Accepted : QDialog::Rejected;
    else
        EventBoundary::Call([&] { answer = dialog->exec(); });
    if (dialog && answer == QDialog::Accepted)
        result = dialog->CheckedCodes();
}

} // namespace Pesqlista
