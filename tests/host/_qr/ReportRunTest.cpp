/*
 * Runs reports from end to end through the shared runner and judges them by the files they leave:
 * CSV read back as bytes and lines, PDFs by their page count and, where pdftotext is installed, by
 * their text. A test first sets the runner up (report code, heading lines, lookup values, the
 * handler that fills the query's parameters), then calls SaveAs or PrintTo. What is set stays on
 * the runner for its later runs in the same test, so a test that changes reports must also change
 * or clear the handler. The failing cases check the message raised and also what is left on disk.
 */
#include "QrTestSupport.h"

#include "_ger/SqlCommand.h"
#include "_rtl/Exceptions.h"

#include <QFile>
#include <QLocale>
#include <QPrinter>
#include <QRegularExpression>

namespace {

class QrReportRun : public QrRunTest {
protected:
    // Returns the file's lines without their breaks, the heading line first. The final break
    // leaves an empty piece after the split, which is checked and taken off, so callers can count
    // lines as rows plus one.
    QStringList CsvLines(const QString& path) const {
        // QString drops the byte order mark.
        const QString text = QString::fromUtf8(ReadBytes(path));
        // Only the CR LF pair ends a line. A lone line feed inside a quoted cell stays in its
        // line, which the test of formats relies on.
        QStringList lines = text.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.takeLast(), QString()) << "the last line ends with a line break";
        return lines;
    }
};

// The handler cancels the run, which reaches the caller as EAbort and leaves no file. The
// parameters must arrive by name, in the text's order, and still null.
TEST_F(QrReportRun, EventGetsExactlyTheTextsParametersBeforeTheQueryOpens) {
    const QString text = runner.Layout(0).QueryFor(TSqlDialect::Default);
    QStringList seen;
    int events = 0;
    runner.BeforeGetQueryParams = [&](TParams& params, bool& cancel) {
        ++events;
        EXPECT_FALSE(cancel);
        for (int i = 0; i < params.Count(); ++i) {
            seen << params[i].Name();
            EXPECT_TRUE(params[i].IsNull());
        }
        cancel = true;
    };
    const QString csv = PathIn("cancelado.csv");
    EXPECT_THROW(runner.SaveAs(0, csv), EAbort);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(seen, TParams().ParseSQL(text, false));
    // The names are also written out here, so that a change in the layout's query shows up even
    // when the parser and the event agree with each other.
    EXPECT_EQ(seen, (QStringList{"P_CDFILIAL", "P_TCDFILIAL", "P_CDCAIXA", "P_TCDCAIXA", "P_DATAINI",
                                 "P_DATAFIN"}));
    EXPECT_FALSE(QFile::exists(csv));
}

// The values that the handler leaves are the query's: a branch list passes only its branches.
TEST_F(QrReportRun, HandlersValuesFilterTheRows) {
    for (const QString branches : {"0002", "0001,0005", ""}) {
        SCOPED_TRACE(branches.toStdString());
        FilterBranches(branches);
        const QString csv = PathIn("filtro.csv");
        runner.SaveAs(0, csv);
        QStringList lines = CsvLines(csv);
        // The heading line goes, so that the lines left compare with the count of rows in the
        // database.
        lines.removeFirst();
        EXPECT_EQ(lines.size(), CountLogRows(branches));
        // Without this, a filter that let nothing through on both sides would pass.
        EXPECT_GT(lines.size(), 0);
        for (const QString& line : lines) {
            if (!branches.isEmpty()) {
                // The first cell is the row's branch, looked for in the list's text. The assertion
                // stops at the first wrong row instead of reporting thousands.
                ASSERT_TRUE(branches.contains(line.section(';', 0, 0))) << line;
            }
        }
    }
    // Shows that the filter really narrows the result: equal counts would let a runner that
    // ignored the handler's values pass the loop.
    EXPECT_LT(CountLogRows("0002"), CountLogRows(""));
}

TEST_F(QrReportRun, CsvOpensRightInABrazilianSpreadsheet) {
    FilterBranches("0003", 7);
    const QString csv = PathIn("log.csv");
    runner.SaveAs(0, csv);
    // The mark is checked on the raw bytes because CsvLines loses it.
    EXPECT_TRUE(ReadBytes(csv).startsWith("\xEF\xBB\xBF"));
    const QStringList lines = CsvLines(csv);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "Filial;Caixa;Data/hora;Operação;Operador;Supervisor;Observação");
    // The date must come day first with seconds. Operator and supervisor may not be empty, while
    // the note after the last semicolon may be.
    EXPECT_TRUE(QRegularExpression(R"(^0003;\d{3};\d\d/\d\d/\d{4} \d\d:\d\d:\d\d;[A-Z_]+;[^;]+;[^;]+;)")
                    .match(lines[1])
                    .hasMatch())
        << lines[1];

    // One row with a case in each cell: the separator in a heading and in a value, quotes, a line
    // break inside a cell, numbers with the default decimals and with none, a time cut down to its
    // date, a null date, and a text that is no date.
    WriteLayout("Formatos", "01-valores.json", R"({
        "name": "Valores",
        "query": {"default": "SELECT 'Centro; loja' AS NOME, 'diz \"oi\"' AS NOTA, 'linha 1' || char(10) || 'linha 2' AS MULTI, 1234.5 AS VALOR, 7 AS QTD, '2024-03-07' AS DIA, '2024-03-07 09:05:00' AS HORA, NULL AS VAZIO, 'sem data' AS RUIM"},
        "columns": [{"field": "NOME", "heading": "Nome; completo"}, {"field": "NOTA"}, {"field": "MULTI"},
                    {"field": "VALOR", "format": "number"}, {"field": "QTD", "format": "number", "decimals": 0},
                    {"field": "DIA", "format": "date"}, {"field": "HORA", "format": "date"},
                    {"field": "HORA", "heading": "HORA2", "format": "datetime"}, {"field": "VAZIO", "format": "date"},
                    {"field": "RUIM", "format": "date"}]
    })");
    runner.SetReportCode("Formatos");
    // The handler left by FilterBranches fills the log's parameters, and this query has none.
    runner.BeforeGetQueryParams = nullptr;
    runner.SaveAs(0, csv);
    // 1234.5 becomes 1234,50 with a decimal comma and no thousands separator, and 7 with no
    // decimals stays 7. Quotes inside a quoted cell are doubled, the null date is an empty cell,
    // and "sem data" passes through unchanged.
    EXPECT_EQ(CsvLines(csv),
              (QStringList{
                  "\"Nome; completo\";NOTA;MULTI;VALOR;QTD;DIA;HORA;HORA2;VAZIO;RUIM",
                  "\"Centro; loja\";\"diz \"\"oi\"\"\";\"linha 1\nlinha 2\";1234,50;7;07/03/2024;07/03/2024;"
                  "07/03/2024 09:05:00;;sem data"}));
}

TEST_F(QrReportRun, PdfHasAPageCountThatGrowsWithTheRows) {
    runner.SetHeadingLines({"Período: últimos 30 dias", "Filial: 0004"});
    const QString few = PathIn("poucos.pdf");
    const QString many = PathIn("muitos.pdf");
    FilterBranches("0004", 5);
    runner.SaveAs(0, few);
    FilterBranches("", 60);
    runner.SaveAs(0, many);

    const QByteArray fewBytes = ReadBytes(few);
    const QByteArray manyBytes = ReadBytes(many);
    EXPECT_TRUE(fewBytes.startsWith("%PDF-"));
    EXPECT_TRUE(manyBytes.trimmed().endsWith("%%EOF"));
    EXPECT_GE(PdfPageCount(fewBytes), 1);
    // The margin of ten pages keeps a small difference in layout from passing as growth.
    EXPECT_GT(PdfPageCount(manyBytes), PdfPageCount(fewBytes) + 10);

    // The checks above need no outside tool, so they run before the test may be skipped.
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext is not installed: the PDF's text is not read back");
    TParams params;
    // The earliest row of the same branch and days, whose operator must then appear in the small
    // PDF.
    QSqlQuery first = SqlCommand::Open("SELECT NMOPERADOR FROM LOGCTRLACES WHERE CDFILIAL = '0004'"
                                       " AND DTCTRLACES >= DATE('now', 'localtime', '-5 day')"
                                       " ORDER BY DTCTRLACES, IDLOGCTRLACES LIMIT 1",
                                       params);
    ASSERT_TRUE(first.next());
    const QString text = PdfText(few);
    for (const QString& piece :
         {QStringLiteral("Log Controle de Acesso"), QStringLiteral("Log por filial"),
          QStringLiteral("Período: últimos 30 dias"), QStringLiteral("Data/hora"),
          QStringLiteral("Filial 0004 - Quiosque Rodoviária"), first.value(0).toString(),
          QStringLiteral("Página 1"), QStringLiteral("Total de registros: %1").arg(CountLogRows("0004", 5))})
        EXPECT_TRUE(text.contains(piece)) << piece;
    const QString manyText = PdfText(many);
    // The number of the last page is the page count, so the numbering must run on to the end.
    EXPECT_TRUE(manyText.contains(QStringLiteral("Página %1").arg(PdfPageCount(manyBytes))));
    EXPECT_TRUE(manyText.contains("(continuação)"));
    const QString total = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(CountLogRows("", 60));
    // 999 has three characters and 1000 is written 1.000, with five, so more than four means that
    // the separator is really put to the test.
    EXPECT_GT(total.size(), 4) << "more than a thousand rows, with a thousands separator";
    EXPECT_TRUE(manyText.contains("Total de registros: " + total)) << total;
}

TEST_F(QrReportRun, OnADemonstrationDatabaseEveryPageSaysSoAndOnARealOneNone) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext is not installed: the PDF's text is not read back");
    FilterBranches("", 60);
    runner.SaveAs(0, PathIn("demo.pdf"));
    const int pages = PdfPageCount(ReadBytes(PathIn("demo.pdf")));
    ASSERT_GT(pages, 1);
    // Counting the notice against the pages catches a page without it as well as one that has it
    // twice.
    EXPECT_EQ(PdfText(PathIn("demo.pdf")).count("BANCO DE DEMONSTRAÇÃO"), pages);

    // The same rows in the shop's own database, which carries no demonstration mark.
    ASSERT_TRUE(SqlCommand::Open("PRAGMA application_id = 0", TParams()).isActive());
    // The database is opened again after its mark is cleared, and must no longer count as a
    // demonstration, or the second PDF would prove nothing.
    dataModule.OpenFromSettings();
    ASSERT_FALSE(dataModule.IsDemonstration());
    runner.SaveAs(0, PathIn("real.pdf"));
    const QString real = PdfText(PathIn("real.pdf"));
    EXPECT_TRUE(real.contains("Log Controle de Acesso"));
    EXPECT_FALSE(real.contains("DEMONSTRAÇÃO"));
}

TEST_F(QrReportRun, NoRowsIsSaidSo) {
    FilterBranches("9999");
    runner.SaveAs(0, PathIn("vazio.csv"));
    // The whole file is compared, so nothing may follow the heading line and its break.
    EXPECT_EQ(
        ReadBytes(PathIn("vazio.csv")),
        "\xEF\xBB\xBF" +
            QStringLiteral("Filial;Caixa;Data/hora;Operação;Operador;Supervisor;Observação\r\n").toUtf8());
    runner.SaveAs(0, PathIn("vazio.pdf"));
    EXPECT_EQ(PdfPageCount(ReadBytes(PathIn("vazio.pdf"))), 1);
    // A plain condition, not a skip: the checks already made still count as a passed test where
    // the tool is absent.
    if (PdfToTextInstalled()) {
        EXPECT_TRUE(PdfText(PathIn("vazio.pdf")).contains("Nenhum registro encontrado."));
    }
}

// A lookup field shows the value that the screen gave for its key's value, in the columns and
// in the group's heading, and a key without one shows as itself; a part of the heading whose
// fields have no value is left out. Without the values the layout does not run.
TEST_F(QrReportRun, LookupFieldsShowTheGivenValuesAndHeadingsLeaveOutEmptyParts) {
    // The second row has a null name and a function without a given value, the third an empty
    // name. Null and empty must both drop the bracketed part of the heading.
    WriteLayout("Pesquisa", "01-pesquisa.json", R"json({"name": "Pesquisa", "query": {"default": [
        "SELECT '0001' AS CODIGO, 'Centro' AS NOME, 'SAN_CXA' AS FUNCAO UNION ALL",
        "SELECT '0009', NULL, 'XYZ' UNION ALL SELECT '0010', '', 'SAN_CXA' ORDER BY 1"]},
        "columns": [{"field": "CODIGO"}, {"field": "FUNCAO"}, {"field": "DESCRICAO"}],
        "group": {"field": "CODIGO", "heading": "Filial {CODIGO}[ - {NOME}] ({DESCRICAO})"},
        "lookups": {"DESCRICAO": {"key": "FUNCAO"}}})json");
    runner.SetReportCode("Pesquisa");
    runner.BeforeGetQueryParams = nullptr;
    const QString csv = PathIn("pesquisa.csv");
    const QString failure = FailureOf([&] { runner.SaveAs(0, csv); });
    // The message names the lookup field that has no values, and the run stops before any file is
    // made.
    EXPECT_TRUE(failure.contains("\"DESCRICAO\"")) << failure;
    EXPECT_FALSE(QFile::exists(csv));

    runner.SetLookupValues("DESCRICAO", {{"SAN_CXA", "Sangria"}, {"RED_Z", "Redução Z"}});
    runner.SaveAs(0, csv);
    // XYZ has no value given and shows as itself. RED_Z is given but no row uses it, which must do
    // no harm.
    EXPECT_EQ(CsvLines(csv), (QStringList{"CODIGO;FUNCAO;DESCRICAO", "0001;SAN_CXA;Sangria", "0009;XYZ;XYZ",
                                          "0010;SAN_CXA;Sangria"}));
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext is not installed: the PDF's text is not read back");
    runner.SaveAs(0, PathIn("pesquisa.pdf"));
    QStringList headings =
        PdfText(PathIn("pesquisa.pdf")).split('\n').filter(QRegularExpression("^\\s*Filial"));
    // The PDF's text comes with the page's indentation, so the headings are trimmed before they
    // are compared.
    EXPECT_EQ(headings.replaceInStrings(QRegularExpression("^\\s+|\\s+$"), ""),
              (QStringList{"Filial 0001 - Centro (Sangria)", "Filial 0009 (XYZ)", "Filial 0010 (Sangria)"}));
}

// A printer that prints to a file goes through the same safe writing as SaveAs.
TEST_F(QrReportRun, PrintsToAPdfPrinter) {
    FilterBranches("0001", 10);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PathIn("impresso.pdf"));
    runner.PrintTo(0, printer);
    const QByteArray pdf = ReadBytes(PathIn("impresso.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_GE(PdfPageCount(pdf), 1);
}

TEST_F(QrReportRun, UnknownSuffixIsRefusedBeforeTheRun) {
    int events = 0;
    runner.BeforeGetQueryParams = [&](TParams&, bool&) {
        ++events;
    };
    // Another suffix, none at all, and a known one that is not the last: only the end of the name
    // decides.
    for (const QString name : {"relatorio.txt", "relatorio", "relatorio.pdf.bak"}) {
        const QString message = FailureOf([&] { runner.SaveAs(0, PathIn(name)); });
        EXPECT_TRUE(message.contains(name)) << message;
        EXPECT_TRUE(message.contains(".pdf, .csv ou .xlsx")) << message;
        EXPECT_FALSE(QFile::exists(PathIn(name)));
    }
    // The handler was not called in any of the refusals, so the name is checked before the
    // parameters are asked for.
    EXPECT_EQ(events, 0);
}

TEST_F(QrReportRun, UnwritablePathIsNamedAndLeavesNothing) {
    FilterBranches("0001");
    // A file where a folder is needed, and on the next line a folder where the file should go. The
    // other two names lie in a folder that does not exist.
    WriteBytes(PathIn("arquivo"), "não é pasta");
    ASSERT_TRUE(QDir().mkpath(PathIn("pasta.csv")));
    for (const QString name :
         {"nao-existe/relatorio.pdf", "nao-existe/relatorio.csv", "arquivo/relatorio.pdf", "pasta.csv"}) {
        const QString message = FailureOf([&] { runner.SaveAs(0, PathIn(name)); });
        // Only the start is compared, as the reason after the colon depends on the failure.
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(PathIn(name))))
            << message;
    }
    // The missing folder is not created on the way, the file in the folder's place keeps its
    // content, and no partial file stays behind.
    EXPECT_FALSE(QDir(PathIn("nao-existe")).exists());
    EXPECT_EQ(ReadBytes(PathIn("arquivo")), "não é pasta");
    EXPECT_TRUE(FilesIn(PathIn("pasta.csv")).isEmpty());
}

// A query that the engine refuses, at once or after some rows, leaves the file as it was.
TEST_F(QrReportRun, FailingQueryLeavesTheFileAsItWas) {
    WriteLayout("Falha", "01-recusada.json",
                R"({"name": "Recusada", "query": {"default": "SELECT A FROM TABELA_QUE_NAO_EXISTE"},
                    "columns": [{"field": "A"}]})");
    // The smallest 64-bit integer has no positive counterpart, so ABS overflows at row 2500, when
    // earlier rows may already be written. It is spelled as a subtraction because its digits alone
    // do not fit an integer.
    WriteLayout("Falha", "02-no-meio.json", R"json({"name": "No meio", "query": {"default": [
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)",
        "SELECT I, ABS(CASE WHEN I = 2500 THEN -9223372036854775807 - 1 ELSE I END) AS V FROM N"]},
        "columns": [{"field": "I"}, {"field": "V"}]})json");
    // This query runs well, but its result lacks the column's field, so the failure comes from
    // matching the layout to the result.
    WriteLayout("Falha", "03-campo.json", R"({"name": "Sem campo", "query": {"default": "SELECT 1 AS A"},
        "columns": [{"field": "B"}]})");
    runner.SetReportCode("Falha");
    ASSERT_TRUE(QDir().mkpath(PathIn("saida")));
    const struct {
        int layout;
        const char* reason;
    } cases[] = {{0, "TABELA_QUE_NAO_EXISTE"}, {1, "integer overflow"}, {2, "\"B\""}};
    for (const auto& c : cases) {
        for (const QString name : {"saida/relatorio.pdf", "saida/relatorio.csv"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.layout).arg(name).toStdString());
            // The old content is written again for each case, since the file is removed at the end
            // of the one before.
            WriteBytes(PathIn(name), "antigo");
            EXPECT_TRUE(FailureOf([&] { runner.SaveAs(c.layout, PathIn(name)); }).contains(c.reason));
            EXPECT_EQ(ReadBytes(PathIn(name)), "antigo");
            QFile::remove(PathIn(name));
            // With the target removed, whatever is still in the folder would be a leftover of the
            // failed writing.
            EXPECT_TRUE(FilesIn(PathIn("saida")).isEmpty())
                << FilesIn(PathIn("saida")).join(' ').toStdString();
        }
    }
    // Layouts count from 0 in the code and from 1 in messages: three are written, so index 3 is
    // reported as layout 4.
    EXPECT_TRUE(FailureOf([&] { runner.SaveAs(3, PathIn("saida/x.csv")); }).contains("layout 4"));
}

// Painting that fails stops the reading, which never gets to the row that would fail the query,
// and the run raises the painting's failure.
TEST_F(QrReportRun, FailingPaintingStopsTheReading) {
    // Row 20000 of 100000 overflows. A reading that went on that far would fail with the engine's
    // message instead of the painting's.
    WriteLayout("Falha", "01-longa.json", R"json({"name": "Longa", "query": {"default": [
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100000)",
        "SELECT I, ABS(CASE WHEN I = 20000 THEN -9223372036854775807 - 1 ELSE I END) AS V FROM N"]},
        "columns": [{"field": "I"}, {"field": "V"}]})json");
    runner.SetReportCode("Falha");
    // A PDF printer without a file cannot start.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The exact text is compared, so a failure of the query in its place, or added to it, fails
    // the test.
    EXPECT_EQ(FailureOf([&] { runner.PrintTo(0, printer); }),
              "Não foi possível iniciar a impressão do relatório.");
}

} // namespace
