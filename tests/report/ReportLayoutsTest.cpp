#include "ReportScreenFixture.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include "_db/ClientDataSet.h"
#include "_db/Params.h"
#include "_db/StringField.h"
#include "_mrv/TMessages.h"
#include "_qr/ReportDesignerDialog.h"

#include <QDateTime>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

using namespace Cli_acl47100;
using LogScreenTest::Pick;

namespace {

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
// filters as chosen, the branches and registers with their names, the operations by their
// descriptions, and when the report was issued; the page number at the foot.
TEST_F(ReportLayouts, APdfCarriesTheHeadingOfTheChoices) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext não está instalado");
    const TestSupport::TFixedClock issued(QDateTime(lastDay.addDays(1), QTime(18, 40, 12)));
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
        const QString text = PdfText(path);
        for (const QString& line :
             {QStringLiteral("Log Controle de Acesso"), QString::fromUtf8(report.name), period,
              QStringLiteral("Filial: 0001 – Matriz Centro, 0003 – Restaurante Beira-Mar"),
              QStringLiteral("Função: Sangria, Redução Z, Abertura de Caixa"),
              QStringLiteral("Emitido em %1 às 18:40").arg(lastDay.addDays(1).toString("dd/MM/yyyy")),
              QStringLiteral("Página 1")})
            EXPECT_TRUE(text.contains(line)) << line << "\n" << text.left(600);
        EXPECT_EQ(text.contains("Caixa: 0001/001 – Caixa 01, 0003/001 – Caixa 01"), report.byRegister)
            << text.left(600);
        EXPECT_FALSE(text.contains("0001001")) << text.left(600);
        EXPECT_FALSE(text.contains("Caixa: todos")) << text.left(600);
        TearDown();
        Open();
    }
}

// The description beside each code is the catalogue's, as the operation lookup lists it, in
// every layout; the summary of the whole demonstration log holds every operation.
TEST_F(ReportLayouts, EveryLayoutShowsTheCataloguesDescriptionOfEachCode) {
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
    const QHash<QString, QString> given = screen->rpddPadrao->LookupValues("DSCTRLACES");
    QMap<QString, QString> givenByCode;
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        givenByCode.insert(it.key(), it.value());
    EXPECT_EQ(givenByCode, catalogue);
    for (int layout = 0; layout < 5; ++layout) {
        SCOPED_TRACE(layout + 1);
        ChooseLayout(layout);
        // The log layouts over a few days of it, the summary over the whole log.
        EnterPeriod(layout == 4 ? lastDay.addMonths(-4) : lastDay.addDays(-2), lastDay);
        const QString path = folder.filePath(QStringLiteral("funcoes%1.csv").arg(layout + 1));
        ASSERT_TRUE(SaveAs(path));
        QSet<QString> seen;
        for (const auto& row : ReadCsv(path).rows) {
            EXPECT_EQ(row["Descrição"], catalogue.value(row["Função"], "?")) << row["Função"];
            seen << row["Função"];
        }
        EXPECT_GE(seen.size(), layout == 4 ? 46 : 10);
        TearDown();
        Open();
    }
}

// No dialect of a layout carries descriptions of its own: the query gives the code, and the
// description column looks it up among the screen's descriptions.
TEST_F(ReportLayouts, NoDialectOfALayoutCarriesDescriptionsOfItsOwn) {
    QStringList descriptions;
    for (int i = 1; i <= 46; ++i)
        descriptions << screen->msgPadrao->Msg(QStringLiteral("MSG%1").arg(i));
    for (int layout = 0; layout < 5; ++layout) {
        const TReportLayout& report = screen->rpddPadrao->Layout(layout);
        SCOPED_TRACE(report.name.toStdString());
        ASSERT_EQ(report.lookups.size(), 1);
        EXPECT_EQ(report.lookups[0].field, "DSCTRLACES");
        EXPECT_EQ(report.lookups[0].keyField, "IDCTRLACES");
        for (const TSqlDialect dialect :
             {TSqlDialect::Default, TSqlDialect::InterBase, TSqlDialect::Oracle, TSqlDialect::MSSQL}) {
            const QString text = report.queries.value(dialect);
            EXPECT_TRUE(text.contains("L.IDCTRLACES")) << int(dialect);
            EXPECT_FALSE(text.contains("DSCTRLACES")) << int(dialect);
            for (const QString& description : descriptions)
                EXPECT_FALSE(text.contains(description, Qt::CaseInsensitive))
                    << int(dialect) << " " << description.toStdString();
        }
    }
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
