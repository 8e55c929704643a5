#include "ReportScreenFixture.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include "_db/ClientDataSet.h"
#include "_db/Params.h"
#include "_db/StringField.h"
#include "_qr/ReportDesignerDialog.h"

#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStandardPaths>
#include <algorithm>

using namespace Cli_acl47100;
using LogScreenTest::Pick;

namespace {

// A CSV file as the runner writes it: a heading line, then one line a row; fields between
// ';', quoted when they hold one.
struct Csv {
    QStringList headings;
    QList<QMap<QString, QString>> rows;
};

QStringList CsvFields(const QString& line) {
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"')
            fields.last() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted)
            fields << QString();
        else
            fields.last() += c;
    }
    return fields;
}

Csv ReadCsv(const QString& path) {
    Csv csv;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return csv;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return csv;
    csv.headings = CsvFields(lines.first());
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = CsvFields(line);
        QMap<QString, QString> row;
        for (qsizetype i = 0; i < csv.headings.size(); ++i)
            row.insert(csv.headings[i], fields.value(i));
        csv.rows << row;
    }
    return csv;
}

const QStringList branches = {"0001", "0003"};
const QStringList registers = {"0001001", "0003001"};
// SAN_CXA, RED_Z and ABE_CXA: rows 13, 16 and 36 of the operation lookup.
const QMap<QString, QString> operations = {
    {"SAN_CXA", "Sangria"}, {"RED_Z", "Redução Z"}, {"ABE_CXA", "Abertura de Caixa"}};

QString Quoted(const QStringList& values) {
    QStringList quoted;
    for (const QString& value : values)
        quoted << '\'' + value + '\'';
    return quoted.join(',');
}

struct ReportLayouts : ReportScreen {
    QDate start;
    QDate end;

    // The filters of the report: two branches, two registers (but for the fifth layout, which
    // has none), three operations and five days.
    void ChooseFilters(int layout) {
        start = lastDay.addDays(-9);
        end = lastDay.addDays(-5);
        ChooseLayout(layout);
        Pick(screen->rbtListaFilial);
        stFilial = branches.join(',');
        if (layout != 4) {
            Pick(screen->rbtListaCaixa);
            stCaixa = registers.join(',');
        }
        Pick(screen->rbtListaPermissao);
        PickOperations({12, 15, 35});
        ASSERT_EQ(stPermissao, "SAN_CXA,RED_Z,ABE_CXA");
        EnterPeriod(start, end);
    }

    // The same filters, written apart from the layouts' texts.
    QString Conditions(bool byRegister) const {
        QString conditions = QStringLiteral("WHERE CDFILIAL IN (%1) AND IDCTRLACES IN (%2)"
                                            " AND substr(DTCTRLACES, 1, 10) BETWEEN '%3' AND '%4'")
                                 .arg(Quoted(branches), Quoted(operations.keys()),
                                      start.toString(Qt::ISODate), end.toString(Qt::ISODate));
        if (byRegister)
            conditions += QStringLiteral(" AND CDFILIAL || CDCAIXA IN (%1)").arg(Quoted(registers));
        return conditions;
    }
    int Scalar(const QString& sql) {
        QSqlQuery query(dataModule.adcGeral->Database());
        EXPECT_TRUE(query.exec(sql)) << sql;
        return query.next() ? query.value(0).toInt() : -1;
    }
};

// Every row of the saved report passes the filters and the period, shows its operation's
// description, and there are as many as the log holds.
TEST_F(ReportLayouts, EachLogLayoutSavesTheRowsOfItsFiltersAndNoOther) {
    for (int layout = 0; layout < 4; ++layout) {
        SCOPED_TRACE(layout + 1);
        ChooseFilters(layout);
        const QString path = folder.filePath(QStringLiteral("log%1.csv").arg(layout + 1));
        ASSERT_TRUE(SaveAs(path));
        const Csv csv = ReadCsv(path);
        for (const char* column :
             {"Data/hora", "Filial", "Caixa", "Função", "Descrição", "Operador", "Supervisor"})
            EXPECT_TRUE(csv.headings.contains(QString::fromUtf8(column))) << column;
        const int expected = Scalar("SELECT COUNT(*) FROM LOGCTRLACES " + Conditions(true));
        EXPECT_GT(expected, 0);
        EXPECT_EQ(csv.rows.size(), expected);
        for (const auto& row : csv.rows) {
            const QDate day = QDateTime::fromString(row["Data/hora"], "dd/MM/yyyy HH:mm:ss").date();
            EXPECT_TRUE(day >= start && day <= end) << row["Data/hora"];
            EXPECT_TRUE(branches.contains(row["Filial"])) << row["Filial"];
            EXPECT_TRUE(registers.contains(row["Filial"] + row["Caixa"])) << row["Caixa"];
            EXPECT_EQ(row["Descrição"], operations.value(row["Função"], "?")) << row["Função"];
        }
        TearDown();
        Open();
    }
}

TEST_F(ReportLayouts, TheSummaryHasNoRegisterAndCountsTheRowsOfBranchAndOperation) {
    ChooseFilters(4);
    const QString path = folder.filePath("resumo.csv");
    ASSERT_TRUE(SaveAs(path));
    const Csv csv = ReadCsv(path);
    EXPECT_FALSE(csv.headings.contains("Caixa")) << csv.headings.join('|');
    EXPECT_EQ(csv.rows.size(),
              Scalar("SELECT COUNT(*) FROM (SELECT DISTINCT CDFILIAL, IDCTRLACES FROM LOGCTRLACES " +
                     Conditions(false) + ")"));
    int total = 0;
    for (const auto& row : csv.rows) {
        EXPECT_TRUE(branches.contains(row["Filial"])) << row["Filial"];
        EXPECT_EQ(row["Descrição"], operations.value(row["Função"], "?")) << row["Função"];
        for (const char* stamp : {"Primeiro registro", "Último registro"}) {
            const QDate day =
                QDateTime::fromString(row[QString::fromUtf8(stamp)], "dd/MM/yyyy HH:mm:ss").date();
            EXPECT_TRUE(day >= start && day <= end) << row[QString::fromUtf8(stamp)].toStdString();
        }
        total += row["Registros"].toInt();
    }
    EXPECT_EQ(total, Scalar("SELECT COUNT(*) FROM LOGCTRLACES " + Conditions(false)));
    // The registers that the filter would have dropped are in the summary.
    EXPECT_GT(total, Scalar("SELECT COUNT(*) FROM LOGCTRLACES " + Conditions(true)));
}

// The heading of every page: the screen's caption, the layout's name, the period and the
// filters as chosen, the operations by their descriptions; the page number at the foot.
TEST_F(ReportLayouts, APdfCarriesTheHeadingOfTheChoices) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    REQUIRE_OR_SKIP(!pdftotext.isEmpty(), "pdftotext não está instalado");
    const QString period =
        QStringLiteral("Período: %1 a %2")
            .arg(lastDay.addDays(-9).toString("dd/MM/yyyy"), lastDay.addDays(-5).toString("dd/MM/yyyy"));
    const struct {
        int layout;
        const char* name;
        bool byRegister;
    } reports[] = {{0, "Log detalhado", true}, {4, "Resumo por filial e função", false}};
    for (const auto& report : reports) {
        SCOPED_TRACE(report.name);
        ChooseFilters(report.layout);
        const QString path = folder.filePath(QStringLiteral("log%1.pdf").arg(report.layout + 1));
        ASSERT_TRUE(SaveAs(path));
        QProcess process;
        process.start(pdftotext, {path, "-"});
        ASSERT_TRUE(process.waitForFinished(20000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        for (const QString& line :
             {QStringLiteral("Log Controle de Acesso"), QString::fromUtf8(report.name), period,
              QStringLiteral("Filial: 0001, 0003"),
              QStringLiteral("Função: Sangria, Redução Z, Abertura de Caixa"), QStringLiteral("Página 1")})
            EXPECT_TRUE(text.contains(line)) << line << "\n" << text.left(600);
        EXPECT_EQ(text.contains("Caixa: 0001001, 0003001"), report.byRegister) << text.left(600);
        EXPECT_FALSE(text.contains("Caixa: todos")) << text.left(600);
        TearDown();
        Open();
    }
}

// The description beside each of the 46 codes is the catalogue's, as the operation lookup
// lists it; the demonstration log holds every operation at least once.
TEST_F(ReportLayouts, EveryOperationCodeShowsTheCataloguesDescription) {
    Pick(screen->rbtListaPermissao);
    PickOperations({});
    Pick(screen->rbtTodasPermissao);
    const QMap<QString, QString> catalogue = [&] {
        QMap<QString, QString> descriptions;
        for (int row = 0; row < screen->cdsCtrlAces->RowCount(); ++row)
            descriptions.insert(
                screen->cdsCtrlAces->ValueAt(row, screen->cdsCtrlAcesIDCTRLACES->Index()).toString(),
                screen->cdsCtrlAces->ValueAt(row, screen->cdsCtrlAcesDSCTRLACES->Index()).toString());
        return descriptions;
    }();
    ASSERT_EQ(catalogue.size(), 46);
    ChooseLayout(4);
    EnterPeriod(lastDay.addMonths(-4), lastDay);
    const QString path = folder.filePath("todas.csv");
    ASSERT_TRUE(SaveAs(path));
    QSet<QString> seen;
    for (const auto& row : ReadCsv(path).rows) {
        EXPECT_EQ(row["Descrição"], catalogue.value(row["Função"], "?")) << row["Função"];
        seen << row["Função"];
    }
    EXPECT_EQ(seen.size(), 46);
}

// Every dialect's text of a layout declares the same parameters: the eight, but for the
// summary, which has no register pair.
TEST_F(ReportLayouts, EveryDialectDeclaresTheParametersOfItsLayout) {
    const QStringList eight = {"P_CDFILIAL",  "P_TCDFILIAL",  "P_CDCAIXA", "P_TCDCAIXA",
                               "P_IDOPERFOS", "P_TIDOPERFOS", "P_DATAINI", "P_DATAFIN"};
    for (int layout = 0; layout < 5; ++layout) {
        const TReportLayout& report = screen->rpddPadrao->Layout(layout);
        SCOPED_TRACE(report.name.toStdString());
        QStringList expected = eight;
        if (layout == 4)
            expected = QStringList(eight).filter(QRegularExpression("^(?!P_T?CDCAIXA$)"));
        std::sort(expected.begin(), expected.end());
        for (const TSqlDialect dialect :
             {TSqlDialect::Default, TSqlDialect::InterBase, TSqlDialect::Oracle, TSqlDialect::MSSQL}) {
            ASSERT_TRUE(report.queries.contains(dialect));
            TParams params;
            QStringList declared = params.ParseSQL(report.queries.value(dialect), false);
            std::sort(declared.begin(), declared.end());
            EXPECT_EQ(declared, expected) << int(dialect);
        }
    }
}

// Every operation chosen: the heading goes on over as many lines as the page's width takes.
TEST_F(ReportLayouts, ALongListOfOperationsGoesOnOverFurtherHeadingLines) {
    Pick(screen->rbtListaPermissao);
    PickOperations({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45});
    QStringList descriptions;
    for (int row = 0; row < screen->cdsCtrlAces->RowCount(); ++row)
        descriptions << screen->cdsCtrlAces->ValueAt(row, screen->cdsCtrlAcesDSCTRLACES->Index()).toString();
    ASSERT_EQ(descriptions.size(), 46);
    EnterPeriod(lastDay, lastDay);
    ASSERT_TRUE(SaveAs(folder.filePath("todas-as-funcoes.csv")));
    const QStringList heading = screen->rpddPadrao->HeadingLines();
    const qsizetype first = heading.indexOf(QRegularExpression("^Função: .*"));
    ASSERT_GE(first, 0) << heading.join('|');
    const QStringList operationLines = heading.mid(first);
    EXPECT_GT(operationLines.size(), 2);
    for (const QString& line : operationLines)
        EXPECT_LE(line.size(), 100) << line;
    EXPECT_EQ(operationLines.join(' '), "Função: " + descriptions.join(", "));
}

} // namespace
