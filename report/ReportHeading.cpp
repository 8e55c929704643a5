// The lines under the report's titles: the period and the filters the report was run with,
// so that a printed or saved report tells what it holds.
#include "screen/TfrmLogCtrlAces.h"

#include "lookups/LookupSql.h"
#include "module/Cli_acl47100.h"

#include "_db/ClientDataSet.h"
#include "_db/Params.h"
#include "_db/StringField.h"
#include "_ger/DBGeral.h"
#include "_ger/SqlCommand.h"
#include "_mrv/Pesqlista.h"
#include "_mrv/TADOIBQuery.h"
#include "_mrv/TDateEditPlus.h"
#include "_mrv/TMessages.h"
#include "_qr/ReportDesignerDialog.h"

#include <QHash>
#include <QRadioButton>
#include <array>
#include <functional>

namespace {
const QString dateFormat = QStringLiteral("dd/MM/yyyy");
// Longer lines would be cut short on the page: a long list goes on over further lines.
constexpr int lineLength = 100;

// A register's key is its branch's code and its own, as wide as the tables hold them.
constexpr qsizetype branchCodeLength = 4;
constexpr qsizetype registerKeyLength = 7;
// Between a code and its name, as the layouts' group headings have it.
const QString nameSeparator = QStringLiteral(" – ");

// The picked keys of a lookup, each shown by its codes ("0001", or branch and register,
// "0001/002") with its name beside them, as a row of the lookup's query with all branches has
// them: the lookup's own texts, so that every dialect reads the names the user picked from. A
// key that is no longer in its table shows by its codes alone.
QStringList namedPicks(const QString& picked, const std::array<QStringList, 4>& texts,
                       const QString& keyField, const QStringList& codeFields, const QString& nameField) {
    TADOIBQuery query;
    if (dtmDBGeral) {
        query.setADOConnection(dtmDBGeral->adcGeral);
        query.setDataBase(dtmDBGeral->dtbGeral);
        query.setTransaction(dtmDBGeral->ibtGeral);
    }
    query.setParamCheck(true);
    query.setSQL(texts[0]);
    query.setSQL_ORACLE(texts[1]);
    query.setSQL_MSSQL(texts[2]);
    query.setSQL_IB(texts[3]);
    query.ParamByName(QStringLiteral("P_TCDFILIAL")).setAsString(QStringLiteral("T"));
    query.ParamByName(QStringLiteral("P_CDFILIAL")).setAsString(QString());
    query.Open();
    const TDataSet* rows = query.Query();
    const auto text = [rows](int row, const QString& field) {
        return rows->ValueAt(row, rows->FieldByName(field)->Index()).toString().trimmed();
    };
    QHash<QString, QString> named;
    for (int row = 0; row < rows->RowCount(); ++row) {
        QStringList codes;
        for (const QString& field : codeFields)
            codes << text(row, field);
        QString shown = codes.join(QLatin1Char('/'));
        const QString name = text(row, nameField);
        if (!name.isEmpty())
            shown += nameSeparator + name;
        named.insert(text(row, keyField), shown);
    }
    QStringList items = picked.split(Pesqlista::CodeListSeparator, Qt::SkipEmptyParts);
    for (QString& item : items) {
        const auto found = named.constFind(item);
        if (found != named.constEnd())
            item = *found;
        else if (codeFields.size() > 1 && item.size() == registerKeyLength)
            item = item.left(branchCodeLength) + QLatin1Char('/') + item.mid(branchCodeLength);
    }
    return items;
}

QStringList namedBranches(const QString& codes) {
    return namedPicks(codes,
                      {LookupSql::qryFilialSQL, LookupSql::qryFilialSQL_ORACLE, LookupSql::qryFilialSQL_MSSQL,
                       LookupSql::qryFilialSQL_IB},
                      QStringLiteral("CDFILIAL"), {QStringLiteral("CDFILIAL")}, QStringLiteral("NMFILIAL"));
}

QStringList namedRegisters(const QString& keys) {
    return namedPicks(keys,
                      {LookupSql::qryCaixaSQL, LookupSql::qryCaixaSQL_ORACLE, LookupSql::qryCaixaSQL_MSSQL,
                       LookupSql::qryCaixaSQL_IB},
                      QStringLiteral("CAIXA"), {QStringLiteral("CDFILIAL"), QStringLiteral("CDCAIXA")},
                      QStringLiteral("NMCAIXA"));
}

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
// query): every value, or the values picked, which are read only then.
QStringList filterLines(const QStringList& declared, const QString& listParam, const QString& allParam,
                        const QString& name, const QRadioButton* listChoice,
                        const std::function<QStringList()>& picked, const QString& allText) {
    if (!declared.contains(listParam, Qt::CaseInsensitive) ||
        !declared.contains(allParam, Qt::CaseInsensitive))
        return {};
    if (!listChoice->isChecked())
        return {name + QStringLiteral(": ") + allText};
    return listLines(name, picked());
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
        lines << filterLines(
            declared, QStringLiteral("P_CDFILIAL"), QStringLiteral("P_TCDFILIAL"),
            msgPadrao->Msg(QStringLiteral("FILIAL")), rbtListaFilial, [] { return namedBranches(stFilial); },
            QStringLiteral("todas"));
        lines << filterLines(
            declared, QStringLiteral("P_CDCAIXA"), QStringLiteral("P_TCDCAIXA"),
            msgPadrao->Msg(QStringLiteral("CAIXA")), rbtListaCaixa, [] { return namedRegisters(stCaixa); },
            QStringLiteral("todos"));
        lines << filterLines(
            declared, QStringLiteral("P_IDOPERFOS"), QStringLiteral("P_TIDOPERFOS"),
            msgPadrao->Msg(QStringLiteral("FUNCAO")), rbtListaPermissao,
            [this] { return describedOperations(*this, stPermissao); }, QStringLiteral("todas"));
    }
    rpddPadrao->SetHeadingLines(lines);
}
