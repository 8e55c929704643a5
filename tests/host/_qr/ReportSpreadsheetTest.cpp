// Report files opened in a spreadsheet: the .xlsx read back from its XML, and the CSV's texts
// that a spreadsheet would run as formulas, read back by Python's csv module.
#include "QrTestSupport.h"
#include "ReportReadBack.h"

#include "_ger/SqlCommand.h"
#include "_qr/ReportStagedFile.h"
#include "_qr/ReportXlsxWriter.h"
#include "_rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <cerrno>
#include <cstring>

namespace {

using namespace ReportReadBack;

// Fixture for tests that write a report through QrRunTest's runner and read the file back with
// Python, so that the check does not rest on the code that wrote it.
class QrSpreadsheet : public QrRunTest {
protected:
    void SetUp() override {
        QrRunTest::SetUp();
        REQUIRE_OR_SKIP(Available(), "python3 não está instalado: as planilhas não são lidas de volta");
    }

    // The report "Formatos": one row holding the kinds of values a layout can have.
    void UseFormatsReport() {
        // The query selects literals, so the expected cells depend on no table. HORA, DIA and RUIM
        // arrive as texts and it is the column's "format" that asks for a date; RUIM holds none,
        // to show what happens then. VALOR states no decimals, and SALDO and TAXA have no format.
        WriteLayout("Formatos", "01-valores.json", R"({
            "name": "Valores: um [teste]",
            "title": "Valores de cada tipo",
            "query": {"default": "SELECT '0001' AS CODIGO, '=SOMA(A1:A9)' AS NOTA, 7 AS QTD, -1234.5 AS VALOR, -3 AS SALDO, 2.25 AS TAXA, '2024-03-07 09:05:30' AS HORA, '2024-03-07' AS DIA, NULL AS VAZIO, 'sem data' AS RUIM, 'Uma observação bem mais longa que as outras' AS LONGA"},
            "columns": [{"field": "CODIGO", "heading": "Código"}, {"field": "NOTA", "heading": "Nota"},
                        {"field": "QTD", "heading": "Registros", "format": "number", "decimals": 0},
                        {"field": "VALOR", "heading": "Valor", "format": "number"},
                        {"field": "SALDO", "heading": "Saldo"}, {"field": "TAXA", "heading": "Taxa"},
                        {"field": "HORA", "heading": "Data/hora", "format": "datetime"},
                        {"field": "DIA", "heading": "Dia", "format": "date"},
                        {"field": "VAZIO", "heading": "Vazio", "format": "date"},
                        {"field": "RUIM", "heading": "Ruim", "format": "datetime"},
                        {"field": "LONGA", "heading": "Longa"}]
        })");
        runner.SetReportCode("Formatos");
        runner.BeforeGetQueryParams = nullptr;
        runner.SetHeadingLines({"Período: 01/03/2024 a 07/03/2024", "Filial: 0001"});
    }
};

TEST_F(QrSpreadsheet, XlsxKeepsCodesAsTextsDatesAsDatesAndNumbersAsNumbersUnderTheHeading) {
    UseFormatsReport();
    const QString xlsx = PathIn("valores.xlsx");
    {
        // The clock stands at 07:05:59 while the file is written, and the heading must say 07:05:
        // the seconds are dropped, not rounded up.
        const TestSupport::TFixedClock issued(QDateTime(QDate(2024, 3, 8), QTime(7, 5, 59)));
        runner.SaveAs(0, xlsx);
    }
    const QJsonArray sheets = XlsxSheets(xlsx);
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject sheet = sheets[0].toObject();
    // Excel does not accept a colon or square brackets in a sheet's name, so they become hyphens.
    // The title in the third line of the sheet keeps the name as it was.
    EXPECT_EQ(sheet["name"].toString(), "Valores- um -teste-");

    // The whole cell is compared, type included: "0001" must be of type "s", since a number would
    // lose its leading zeros.
    const auto text = [](const QString& value) {
        return QJsonObject{{"t", "s"}, {"v", value}};
    };
    // The titles, the choices (the demonstration database's marking first), when the report was
    // issued, a blank line, then the columns' headings.
    EXPECT_EQ(CellAt(sheet, 0, 0), text("Log Controle de Acesso"));
    EXPECT_EQ(CellAt(sheet, 1, 0), text("Valores de cada tipo"));
    EXPECT_EQ(CellAt(sheet, 2, 0), text("Valores: um [teste]"));
    EXPECT_EQ(CellAt(sheet, 3, 0), text(TdtmDBGeral::DemonstrationMarking()));
    EXPECT_EQ(CellAt(sheet, 4, 0), text("Período: 01/03/2024 a 07/03/2024"));
    EXPECT_EQ(CellAt(sheet, 5, 0), text("Filial: 0001"));
    EXPECT_EQ(CellAt(sheet, 6, 0), text("Emitido em 08/03/2024 às 07:05"));
    EXPECT_TRUE(sheet["rows"].toArray()[7].toArray().isEmpty());
    EXPECT_EQ(CellAt(sheet, 8, 0), text("Código"));
    EXPECT_EQ(CellAt(sheet, 8, 10), text("Longa"));
    EXPECT_EQ(sheet["frozen"].toString(), "A10") << "the headings stay in sight";

    const QJsonArray row = sheet["rows"].toArray()[9].toArray();
    EXPECT_EQ(row[0], text("0001"));
    // No apostrophe is put before the text here, because the cell's type already says that it is
    // not a formula. A CSV has no types and needs one.
    EXPECT_EQ(row[1], text("=SOMA(A1:A9)"));
    const auto number = [&](int column, double value, const QString& format) {
        const QJsonObject cell = row[column].toObject();
        EXPECT_EQ(cell["t"].toString(), "n") << column;
        EXPECT_DOUBLE_EQ(cell["v"].toDouble(), value) << column;
        EXPECT_EQ(cell["f"].toString(), format) << column;
        EXPECT_FALSE(cell["date"].toBool()) << column;
    };
    // A number column that states no decimals gets two places, and a number in a column without a
    // format stays "General".
    number(2, 7, "#,##0");
    number(3, -1234.5, "#,##0.00");
    number(4, -3, "General");
    number(5, 2.25, "General");
    // A date cell is a count of days with the time as a fraction: 7 March 2024 at 09:05:30 is
    // about 45358.3788 in the 1900 date system. Both the number and a date format must be right
    // for the cell to show the moment.
    const auto date = [&](int column, const QDateTime& stamp, const QString& format) {
        const QJsonObject cell = row[column].toObject();
        EXPECT_TRUE(cell["date"].toBool()) << column;
        EXPECT_EQ(cell["f"].toString(), format) << column;
        EXPECT_EQ(StampOfSerial(cell["v"].toDouble()), stamp) << column;
    };
    date(6, QDateTime(QDate(2024, 3, 7), QTime(9, 5, 30)), "dd/mm/yyyy hh:mm:ss");
    date(7, QDateTime(QDate(2024, 3, 7), QTime(0, 0)), "dd/mm/yyyy");
    // NULL leaves an empty cell, and a value that cannot be read as a date stays a text in spite
    // of the column's format.
    EXPECT_TRUE(row[8].isNull());
    EXPECT_EQ(row[9], text("sem data"));

    // Each column as wide as its longest text, the headings and the dates included.
    const QJsonArray widths = sheet["widths"].toArray();
    ASSERT_EQ(widths.size(), 11);
    EXPECT_GE(widths[0].toDouble(), QString("Código").size());
    // The titles also stand in column A, and "Log Controle de Acesso" has 22 characters: a width
    // under 10 shows that they do not count.
    EXPECT_LT(widths[0].toDouble(), 10);
    EXPECT_GE(widths[6].toDouble(), QString("07/03/2024 09:05:30").size());
    EXPECT_GE(widths[10].toDouble(), QString("Uma observação bem mais longa que as outras").size());
}

TEST_F(QrSpreadsheet, XlsxHoldsTheCsvsRows) {
    FilterBranches("0001,0003", 20);
    const QString csv = PathIn("log.csv");
    const QString xlsx = PathIn("log.xlsx");
    runner.SaveAs(0, csv);
    runner.SaveAs(0, xlsx);
    QList<QStringList> csvRows = CsvRows(csv);
    // More than 20 lines with the headings means at least 20 rows of data, so two empty files
    // cannot pass as equal.
    ASSERT_GT(csvRows.size(), 20);
    const QJsonObject sheet = XlsxSheets(xlsx)[0].toObject();
    QJsonArray rows = sheet["rows"].toArray();
    // The columns' headings are the line above the first row, where the sheet is frozen.
    const int firstRow = sheet["frozen"].toString().mid(1).toInt() - 2;
    // A frozen cell of A8 gives 8 - 2 = 6: one step because sheet lines count from 1, one more to
    // go from the first row of data up to the headings, which are also the CSV's first line.
    EXPECT_EQ(firstRow, 6)
        << "three titles, the demonstration's marking, the moment of issue and a blank line "
           "above the headings";
    const int columns = int(csvRows[0].size());
    QList<QStringList> sheetRows;
    for (int row = firstRow; row < rows.size(); ++row)
        sheetRows << RowAsCsvFields(rows[row].toArray(), columns);
    EXPECT_EQ(sheetRows, csvRows);
}

// What passes the lines of one sheet goes on in a further sheet, under the same headings.
TEST_F(QrSpreadsheet, RowsPastASheetsLinesGoOnInAFurtherSheet) {
    // The raw string has the delimiter json because the SQL holds a closing parenthesis followed
    // by a quote, which would end a literal without one. The query makes 25 rows, each with its
    // number as a padded text and as a number.
    WriteLayout("Longo", "01-numeros.json", R"json({"name": "Números", "query": {"default": [
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 25)",
        "SELECT printf('%04d', I) AS CODIGO, I AS NUMERO FROM N"]},
        "columns": [{"field": "CODIGO", "heading": "Código"}, {"field": "NUMERO", "heading": "Número"}]})json");
    const TReportLayout layout = [&] {
        runner.SetReportCode("Longo");
        return runner.Layout(0);
    }();
    // The rows are opened and written here without SaveAs, because the test needs a limit of ten
    // lines per sheet, which is an argument of the writer.
    TParams params;
    QSqlQuery query = SqlCommand::Open(layout.QueryFor(TSqlDialect::Default), params, true);
    TReportRows rows(query, layout, TLookupValues());
    const QString xlsx = PathIn("longo.xlsx");
    {
        TReportStagedFile file(xlsx);
        // Two titles, a blank line and the headings take four lines of each ten.
        TReportXlsxWriter::Write(rows, TReportHeading{{"Título", "Números"}, {}, {}, 0}, file, 10);
        file.Commit();
    }
    const QJsonArray sheets = XlsxSheets(xlsx);
    // Ten lines less four leave six rows per sheet: 25 rows fill four sheets and put one row in a
    // fifth.
    ASSERT_EQ(sheets.size(), 5);
    QStringList codes;
    for (int number = 0; number < sheets.size(); ++number) {
        const QJsonObject sheet = sheets[number].toObject();
        EXPECT_EQ(sheet["name"].toString(),
                  number == 0 ? QString("Números") : QString("Números (%1)").arg(number + 1));
        EXPECT_EQ(sheet["frozen"].toString(), "A5");
        const QJsonArray lines = sheet["rows"].toArray();
        EXPECT_LE(lines.size(), 10);
        EXPECT_EQ(CellAt(sheet, 0, 0).toObject()["v"].toString(), "Título");
        EXPECT_EQ(CellAt(sheet, 3, 1).toObject()["v"].toString(), "Número");
        for (int line = 4; line < lines.size(); ++line) {
            // The code is added before the number is checked, so codes.size() is the row's place
            // in the whole report: the first row of the second sheet must hold 7. A row lost or
            // repeated between two sheets breaks the count.
            codes << CellAt(sheet, line, 0).toObject()["v"].toString();
            EXPECT_EQ(CellAt(sheet, line, 1).toObject()["v"].toDouble(), codes.size());
        }
    }
    QStringList expected;
    for (int i = 1; i <= 25; ++i)
        expected << QString("%1").arg(i, 4, 10, QLatin1Char('0'));
    EXPECT_EQ(codes, expected);
}

// A spreadsheet that fails to be written leaves the file it would replace as it was, and
// nothing beside it.
TEST_F(QrSpreadsheet, FailedXlsxLeavesTheOldFile) {
    // The failure comes in the middle of the rows: at row 2500 of 3000 the CASE gives the smallest
    // 64-bit integer, whose absolute value does not fit, so ABS raises the error after 2499 good
    // rows.
    WriteLayout("Falha", "01-no-meio.json", R"json({"name": "No meio", "query": {"default": [
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)",
        "SELECT I, ABS(CASE WHEN I = 2500 THEN -9223372036854775807 - 1 ELSE I END) AS V FROM N"]},
        "columns": [{"field": "I"}, {"field": "V"}]})json");
    runner.SetReportCode("Falha");
    ASSERT_TRUE(QDir().mkpath(PathIn("saida")));
    WriteBytes(PathIn("saida/relatorio.xlsx"), "antigo");
    EXPECT_TRUE(
        FailureOf([&] { runner.SaveAs(0, PathIn("saida/relatorio.xlsx")); }).contains("integer overflow"));
    EXPECT_EQ(ReadBytes(PathIn("saida/relatorio.xlsx")), "antigo");
    EXPECT_EQ(FilesIn(PathIn("saida")), QStringList{"relatorio.xlsx"});

    // One target lies in a folder that does not exist, the other has a name that a folder already
    // holds. Creating that folder again in the second round does no harm, as mkpath succeeds when
    // the path exists.
    for (const QString name : {"nao-existe/relatorio.xlsx", "pasta.xlsx"}) {
        QDir().mkpath(PathIn("pasta.xlsx"));
        const QString message = FailureOf([&] { runner.SaveAs(0, PathIn(name)); });
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(PathIn(name))))
            << message;
    }
    EXPECT_TRUE(FilesIn(PathIn("pasta.xlsx")).isEmpty());

    // A folder that takes the file's name while the file is written: the system's reason, in our
    // words before it, and the folder as it was.
    TReportStagedFile staged(PathIn("tomado.xlsx"));
    // The staged file is made while the name is still free and the folder appears afterwards, so
    // Commit is the step that meets the clash. The inner folder lets the test see that nothing was
    // removed.
    WriteBytes(staged.StagingPath(), "novo");
    ASSERT_TRUE(QDir().mkpath(PathIn("tomado.xlsx/dentro")));
    const QString taken = FailureOf([&] { staged.Commit(); });
    EXPECT_EQ(taken, QStringLiteral("Não foi possível gravar o arquivo \"%1\": o caminho é uma pasta, não um "
                                    "arquivo (%2).")
                         .arg(PathIn("tomado.xlsx"), QString::fromLocal8Bit(std::strerror(EISDIR))));
    EXPECT_EQ(QDir(PathIn("tomado.xlsx")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"dentro"});
}

// The texts that a spreadsheet would run as formulas open as texts; numbers keep their sign.
TEST_F(QrSpreadsheet, CsvTextsThatLookLikeFormulasStayTexts) {
    WriteLayout("Formulas", "01-notas.json", R"({"name": "Notas", "query": {"default":
        "SELECT '=SOMA(A1:A9)' AS A, '+55 11 5555' AS B, '-x' AS C, '@SUM(1)' AS D, char(9) || 'tab' AS E, char(13) || 'cr' AS F, '=A;\"B\"' AS G, 'a=b' AS H, -5 AS I, -7.5 AS J, '-3' AS K, ' =espaço' AS L"},
        "columns": [{"field": "A"}, {"field": "B"}, {"field": "C"}, {"field": "D"}, {"field": "E"},
                    {"field": "F"}, {"field": "G"}, {"field": "H"}, {"field": "I"},
                    {"field": "J", "format": "number"}, {"field": "K"}, {"field": "L"}]})");
    runner.SetReportCode("Formulas");
    runner.BeforeGetQueryParams = nullptr;
    const QString csv = PathIn("notas.csv");
    runner.SaveAs(0, csv);
    // Taking the section from 1 drops the heading line; the lone carriage return in F is no
    // separator and survives. Guarded texts get an apostrophe and quotes, the text "-3" included,
    // while -5 and -7,50 stay bare.
    EXPECT_EQ(
        QString::fromUtf8(ReadBytes(csv)).section("\r\n", 1),
        "\"'=SOMA(A1:A9)\";\"'+55 11 5555\";\"'-x\";\"'@SUM(1)\";\"'\ttab\";\"'\rcr\";\"'=A;\"\"B\"\"\";"
        "a=b;-5;-7,50;\"'-3\"; =espaço\r\n");
    const QList<QStringList> rows = CsvRows(csv);
    // Two rows are the headings and the data: the quotes keep the carriage return in F from
    // starting a new record.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1], (QStringList{"'=SOMA(A1:A9)", "'+55 11 5555", "'-x", "'@SUM(1)", "'\ttab", "'\rcr",
                                    "'=A;\"B\"", "a=b", "-5", "-7,50", "'-3", " =espaço"}));
}

} // namespace
