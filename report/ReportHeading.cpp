// The lines under the report's titles: the period and the filters the report was run with,
// so that a printed or saved report tells what it holds.
#include "screen/TfrmLogCtrlAces.h"

#include "module/Cli_acl47100.h"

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

// The picked operations by their descriptions, as the operation lookup listed them.
QStringList describedOperations(const TfrmLogCtrlAces& screen, const QString& codes) {
    QStringList items = codes.split(Pesqlista::CodeListSeparator, Qt::SkipEmptyParts);
    const TClientDataSet* operations = screen.cdsCtrlAces;
    if (!operations->Active())
        return items;
    QHash<QString, QString> descriptions;
    const int code = screen.cdsCtrlAcesIDCTRLACES->Index();
    const int description = screen.cdsCtrlAcesDSCTRLACES->Index();
    for (int row = 0; row < operations->RowCount(); ++row)
        descriptions.insert(operations->ValueAt(row, code).toString(),
                            operations->ValueAt(row, description).toString());
    for (QString& item : items)
        item = descriptions.value(item, item);
    return items;
}

// The heading of a filter, when the layout's query uses it (only a whole pair reaches the
// query): every value, or the values picked.
QStringList filterLines(const QStringList& declared, const QString& listParam, const QString& allParam,
                        const QString& name, const QRadioButton* listChoice, const QStringList& picked,
                        const QString& allText) {
    if (!declared.contains(listParam, Qt::CaseInsensitive) ||
        !declared.contains(allParam, Qt::CaseInsensitive))
        return {};
    if (!listChoice->isChecked())
        return {name + QStringLiteral(": ") + allText};
    return listLines(name, picked);
}
} // namespace

void TfrmLogCtrlAces::SetReportHeading() {
    using namespace Cli_acl47100;
    QStringList lines;
    const int layout = cbbReportNames->currentIndex();
    // Without a layout the base refuses the command with its own message.
    if (layout >= 0) {
        TParams params;
        const QStringList declared =
            params.ParseSQL(rpddPadrao->Layout(layout).QueryFor(SqlCommand::Dialect()), false);
        if (declared.contains(QStringLiteral("P_DATAINI"), Qt::CaseInsensitive) ||
            declared.contains(QStringLiteral("P_DATAFIN"), Qt::CaseInsensitive))
            lines << QStringLiteral("Período: %1 a %2")
                         .arg(depDePeriodo->GetDate().date().toString(dateFormat),
                              depAtePeriodo->GetDate().date().toString(dateFormat));
        lines << filterLines(declared, QStringLiteral("P_CDFILIAL"), QStringLiteral("P_TCDFILIAL"),
                             msgPadrao->Msg(QStringLiteral("FILIAL")), rbtListaFilial,
                             stFilial.split(Pesqlista::CodeListSeparator, Qt::SkipEmptyParts),
                             QStringLiteral("todas"));
        lines << filterLines(declared, QStringLiteral("P_CDCAIXA"), QStringLiteral("P_TCDCAIXA"),
                             msgPadrao->Msg(QStringLiteral("CAIXA")), rbtListaCaixa,
                             stCaixa.split(Pesqlista::CodeListSeparator, Qt::SkipEmptyParts),
                             QStringLiteral("todos"));
        lines << filterLines(declared, QStringLiteral("P_IDOPERFOS"), QStringLiteral("P_TIDOPERFOS"),
                             msgPadrao->Msg(QStringLiteral("FUNCAO")), rbtListaPermissao,
                             describedOperations(*this, stPermissao), QStringLiteral("todas"));
    }
    rpddPadrao->SetHeadingLines(lines);
}
