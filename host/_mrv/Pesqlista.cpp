/*
 * Lets the user pick codes from an open data set and words the outcome for display. PesquisaLista
 * checks the source and the key field, hands the current codes to a dialog and writes the new ones
 * back only on acceptance. An answerer left by AnswerNextLookup takes the place of the dialog's
 * modal run once. PickedLine and PickedToolTip build their texts from the same heading, names and
 * rest, so the two agree.
 */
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

// Names shown before the rest is only counted, and the longest line a tooltip keeps whole.
constexpr qsizetype namesShown = 10;
constexpr qsizetype toolTipLineLength = 80;

// The count that heads the names ("3 de 46 funções:"), or the whole text when no name follows.
QString pickedHeading(const TPicked& picked, const TPickedNoun& noun) {
    const qsizetype count = picked.names.size();
    if (count == 0)
        return noun.feminine ? QStringLiteral("Nenhuma %1 escolhida").arg(noun.singular)
                             : QStringLiteral("Nenhum %1 escolhido").arg(noun.singular);
    // With a single item picked out of one, this wording is passed over: the text becomes "1 de 1"
    // with the singular noun, and the name follows.
    if (count == picked.total && count > 1)
        return (noun.feminine ? QStringLiteral("Todas as %1 %2") : QStringLiteral("Todos os %1 %2"))
            .arg(count)
            .arg(noun.plural);
    const auto counted = [&](qsizetype number) {
        return number == 1 ? noun.singular : noun.plural;
    };
    // The noun agrees with the total when there is one: 1 picked of 46 takes the plural. A total
    // of zero leaves the count alone, without "de".
    const QString counting =
        picked.total > 0
            ? QStringLiteral("%1 de %2 %3").arg(count).arg(picked.total).arg(counted(picked.total))
            : QStringLiteral("%1 %2").arg(count).arg(counted(count));
    return counting + QLatin1Char(':');
}

// The names that follow the heading: none when it says everything.
QStringList pickedNames(const TPicked& picked) {
    const qsizetype count = picked.names.size();
    // Must match the cases in which pickedHeading returns without a colon, or names would follow a
    // finished sentence.
    if (count == 0 || (count == picked.total && count > 1))
        return {};
    return picked.names.mid(0, namesShown);
}

QString pickedRest(const TPicked& picked) {
    // With 13 names picked of 46, ten are shown and the rest is 3; with ten or fewer it is zero or
    // negative and gives no text.
    const qsizetype rest = picked.names.size() - namesShown;
    return rest > 0 && picked.names.size() != picked.total ? QStringLiteral("… e mais %1").arg(rest)
                                                           : QString();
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
    // Runs on every way out, exceptions included. If the parent window has already destroyed the
    // dialog, the QPointer is null and the delete does nothing.
    const auto dropDialog = qScopeGuard([&] { delete dialog; });
    dialog->CheckCodes(result);
    int answer = QDialog::Rejected;
    // The exchange empties the slot before the answerer runs, so it serves one lookup even if it
    // throws. A lookup that raises earlier leaves it set for the next.
    if (const TLookupAnswer answerer = std::exchange(nextAnswer(), TLookupAnswer()))
        answer = answerer(*dialog) ? QDialog::Accepted : QDialog::Rejected;
    else
        EventBoundary::Call([&] { answer = dialog->exec(); });
    // The dialog may have gone with its window while it ran; then, as on a rejection, the caller's
    // codes stay as they were.
    if (dialog && answer == QDialog::Accepted)
        result = dialog->CheckedCodes();
}

QString PickedLine(const TPicked& picked, const TPickedNoun& noun) {
    const QStringList names = pickedNames(picked);
    QString line = pickedHeading(picked, noun);
    if (!names.isEmpty())
        line += QLatin1Char(' ') + names.join(QStringLiteral(", "));
    if (const QString rest = pickedRest(picked); !rest.isEmpty())
        line += QLatin1Char(' ') + rest;
    return line;
}

QString PickedToolTip(const TPicked& picked, const TPickedNoun& noun) {
    const QString line = PickedLine(picked, noun);
    if (line.size() <= toolTipLineLength)
        return line;
    // One line each for the heading, up to ten names and the rest: twelve at most.
    QStringList lines = QStringList{pickedHeading(picked, noun)} + pickedNames(picked);
    if (const QString rest = pickedRest(picked); !rest.isEmpty())
        lines << rest;
    return lines.join(QLatin1Char('\n'));
}

} // namespace Pesqlista
