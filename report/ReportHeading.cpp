// The lines under the report's titles: the period and the filters the report was run with,
// so that a printed or saved report tells what it holds.
#include "ReportFilters.h"

#include "screen/TfrmLogCtrlAces.h"

#include "_db/ClientDataSet.h"
#include "_db/Params.h"
#include "_db/StringField.h"
#include "_ger/SqlCommand.h"
#include "_mrv/Pesqlista.h"
#include "_mrv/TDateEditPlus.h"
#include "_mrv/TMessages.h"
#include "_qr/ReportDesignerDialog.h"

#include <QHash>
#include <QRadioButton>

namespace {
const QString dateFormat = QStringLiteral("dd/MM/yyyy");
// Longer lines would be cut short on the page: a long list goes on over further lines.
constexpr int lineLength = 100;

// The heading line of a list, going on over further lines where it would run too long.
QStringList listLines(const QString& name, const QStringList& items) {
    QStringList lines;
    QString line = name + QLatin1Char(':');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString item = items[i] + (i + 1 < items.size() ? QStringLiteral(",") : QString());
        if (i > 0 && line.size() + 1 + item.size() > lineLength) {
            lines << line;
            line = item;
        } else {
            line += QLatin1Char(' ') + item;
        }
    }
    return lines << line;
}

// The descriptions of the operations as the operation lookup listed them.
QHash<QString, QString> operationDescriptions(const TfrmLogCtrlAces& screen) {
    QHash<QString, QString> descriptions;
    const TClientDataSet* operations = screen.cdsCtrlAces;
    if (!operations->Active())
        return descriptions;
    const int code = screen.cdsCtrlAcesIDCTRLACES->Index();
    const int description = screen.cdsCtrlAcesDSCTRLACES->Index();
    for (int row = 0; row < operations->RowCount(); ++row)
        descriptions.insert(operations->ValueAt(row, code).toString(),
                            operations->ValueAt(row, description).toString());
    return descriptions;
}
} // namespace

void TfrmLogCtrlAces::SetReportHeading() {
    QStringList lines;
    const int layout = cbbReportNames->currentIndex();
    // Without a layout the base refuses the command with its own message.
    if (layout >= 0) {
        TParams params;
        const QStringList declared =
            params.ParseSQL(rpddPadrao->Layout(layout).QueryFor(SqlCommand::Dialect()), false);
        const auto declares = [&](const QString& name) {
            return declared.contains(name, Qt::CaseInsensitive);
        };
        if (declares(QStringLiteral("P_DATAINI")) || declares(QStringLiteral("P_DATAFIN")))
            lines << QStringLiteral("Período: %1 a %2")
                         .arg(depDePeriodo->GetDate().date().toString(dateFormat),
                              depAtePeriodo->GetDate().date().toString(dateFormat));
        for (const TReportFilter& filter : ReportFilters(*this)) {
            // A filter reaches the query only through its whole pair.
            if (!declares(filter.listParam) || !declares(filter.allParam))
                continue;
            const QString name = msgPadrao->Msg(filter.nameKey);
            if (!filter.listChoice->isChecked()) {
                lines << name + QStringLiteral(": ") + filter.allText;
                continue;
            }
            QStringList items = filter.choices->split(Pesqlista::CodeListSeparator, Qt::SkipEmptyParts);
            if (filter.listChoice == rbtListaPermissao) {
                const QHash<QString, QString> descriptions = operationDescriptions(*this);
                for (QString& item : items)
                    item = descriptions.value(item, item);
            }
            lines << listLines(name, items);
        }
    }
    rpddPadrao->SetHeadingLines(lines);
}
