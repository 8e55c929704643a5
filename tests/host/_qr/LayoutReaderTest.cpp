/*
 * Writes report layouts as JSON files into a test's own reports folder and reads them back with
 * TReportLayoutReader. One test compares a full layout and a minimal one field by field, which
 * fixes both the parsing and the defaults. Another mixes a registered package's layouts with the
 * folder's and checks order and replacement. The last rewrites one broken file again and again and
 * checks that the error names the file and the reason.
 */
#include "QrTestSupport.h"

#include "_qr/ReportLayoutReader.h"
#include "_rtl/PackageRegistry.h"

namespace {

class QrLayoutReader : public QrFolderTest {};

TEST_F(QrLayoutReader, ReadsEveryPartOfALayout) {
    // The columns differ in what they leave out, so that the table below can show the defaults:
    // only A has a heading, D and E have no width, B and E have no alignment, and E has no format
    // either.
    const QString path = WriteLayout("Completo", "01-completo.json", R"({
        "name": "Por caixa", "title": "Caixas da rede", "orientation": "landscape",
        "query": {"default": ["SELECT A,", "B FROM T"], "oracle": "SELECT A, B FROM T_ORA",
                  "mssql": "SELECT A, B FROM T_MS", "interbase": "SELECT A, B FROM T_IB"},
        "columns": [
            {"field": "A", "heading": "Código", "width": "25mm", "align": "center", "format": "date"},
            {"field": "B", "width": "30%", "format": "number", "decimals": 3},
            {"field": "C", "width": 2.5, "format": "datetime", "align": "left"},
            {"field": "D", "format": "text", "align": "right"},
            {"field": "E"}
        ],
        "group": {"field": "A", "heading": "Grupo {A}[ - {E}]", "count": "Caixas do grupo"},
        "lookups": {"E": {"key": "D"}},
        "total": "Caixas"
    })");
    const TReportLayout layout = TReportLayoutReader::Read(path);
    EXPECT_EQ(layout.fileName, path);
    EXPECT_EQ(layout.name, "Por caixa");
    EXPECT_EQ(layout.title, "Caixas da rede");
    EXPECT_EQ(layout.orientation, QPageLayout::Landscape);
    // A query given as a list of strings is joined with line feeds, so a long statement can be
    // spread over lines in the JSON.
    EXPECT_EQ(layout.QueryFor(TSqlDialect::Default), "SELECT A,\nB FROM T");
    EXPECT_EQ(layout.QueryFor(TSqlDialect::Oracle), "SELECT A, B FROM T_ORA");
    EXPECT_EQ(layout.QueryFor(TSqlDialect::MSSQL), "SELECT A, B FROM T_MS");
    EXPECT_EQ(layout.QueryFor(TSqlDialect::InterBase), "SELECT A, B FROM T_IB");
    ASSERT_EQ(layout.columns.size(), 5);

    // A missing heading becomes the field's name and a missing width becomes 1, not in
    // millimetres. "25mm" gives 25 with the millimetre flag, while "30%" gives 30 and a bare 2.5
    // gives 2.5, both without it. B is aligned right because it is a number, E left. Decimals are
    // 2 unless given, even for columns that are not numbers.
    const struct {
        QString field, heading;
        double width;
        bool millimetres;
        TColumnAlignment alignment;
        TColumnFormat format;
        int decimals;
    } expected[] = {
        {"A", "Código", 25, true, TColumnAlignment::Center, TColumnFormat::Date, 2},
        {"B", "B", 30, false, TColumnAlignment::Right, TColumnFormat::Number, 3},
        {"C", "C", 2.5, false, TColumnAlignment::Left, TColumnFormat::DateTime, 2},
        {"D", "D", 1, false, TColumnAlignment::Right, TColumnFormat::Text, 2},
        {"E", "E", 1, false, TColumnAlignment::Left, TColumnFormat::Automatic, 2},
    };
    // The size was asserted above, which ends the test before this loop could index past the last
    // column.
    for (int i = 0; i < 5; ++i) {
        const TReportColumn& column = layout.columns[i];
        SCOPED_TRACE(column.field.toStdString());
        EXPECT_EQ(column.field, expected[i].field);
        EXPECT_EQ(column.heading, expected[i].heading);
        EXPECT_DOUBLE_EQ(column.width, expected[i].width);
        EXPECT_EQ(column.widthInMillimetres, expected[i].millimetres);
        EXPECT_EQ(column.alignment, expected[i].alignment);
        EXPECT_EQ(column.format, expected[i].format);
        EXPECT_EQ(column.decimals, expected[i].decimals);
    }
    EXPECT_EQ(layout.group.field, "A");
    // The reader keeps the braces and brackets as written; nothing is filled in at this stage.
    EXPECT_EQ(layout.group.heading, "Grupo {A}[ - {E}]");
    EXPECT_EQ(layout.group.countLabel, "Caixas do grupo");
    ASSERT_EQ(layout.lookups.size(), 1);
    EXPECT_EQ(layout.lookups[0].field, "E");
    EXPECT_EQ(layout.lookups[0].keyField, "D");
    EXPECT_EQ(layout.totalLabel, "Caixas");

    // Only a name, a default query and one column with a field are given; the checks below show
    // what the rest becomes.
    const TReportLayout plain = TReportLayoutReader::Read(
        WriteLayout("Completo", "02-simples.json",
                    R"({"name": "Simples", "query": {"default": "SELECT A"}, "columns": [{"field": "A"}]})"));
    EXPECT_EQ(plain.orientation, QPageLayout::Portrait);
    // A dialect without a query of its own gets the default one.
    EXPECT_EQ(plain.QueryFor(TSqlDialect::Oracle), "SELECT A");
    EXPECT_FALSE(plain.Grouped());
    EXPECT_TRUE(plain.lookups.isEmpty());
    EXPECT_EQ(plain.totalLabel, "Total de registros");
}

// Layouts come from the packages' resources and the reports folder, ordered by file name
// across both; the folder's file replaces the package's file of the same name.
TEST_F(QrLayoutReader, FindsLayoutsInPackagesAndFolderByFileName) {
    TLibModule package;
    package.name = "qrteste";
    // The registry is shared by the whole process. Registering under this name brings in the
    // package's layouts, of which 02-do-pacote is expected in the result.
    TPackageRegistry::Instance().Register(package);
    // Each layout is named after its file, so the list of names read back shows the order of the
    // files.
    const auto layout = [](const char* name) {
        return QStringLiteral(
                   R"({"name": "%1", "query": {"default": "SELECT 1 AS A"}, "columns": [{"field": "A"}]})")
            .arg(name)
            .toUtf8();
    };
    // 03 is written before 01, so the expected order cannot come from the order of writing.
    // 04-substituido carries "(pasta)" in its name to tell it from the package's file. The text
    // file and the other report's layout must not turn up.
    WriteLayout("Misto", "03-da-pasta.json", layout("03-da-pasta"));
    WriteLayout("Misto", "01-da-pasta.json", layout("01-da-pasta"));
    WriteLayout("Misto", "04-substituido.json", layout("04-substituido (pasta)"));
    WriteLayout("Misto", "leia-me.txt", "não é um layout");
    WriteLayout("Outro", "00-outro.json", layout("00-outro"));

    QStringList names;
    for (const TReportLayout& found : TReportLayoutReader::ForReport("Misto"))
        names << found.name;
    // Done before the checks, so that a failing one cannot leave the package registered for later
    // tests.
    TPackageRegistry::Instance().Unregister(package.name);
    EXPECT_EQ(names,
              (QStringList{"01-da-pasta", "02-do-pacote (pacote)", "03-da-pasta", "04-substituido (pasta)"}));
    EXPECT_TRUE(TReportLayoutReader::ForReport("Vazio").isEmpty());
    // A report code that climbs out of the reports folder is refused, and the message repeats the
    // code.
    EXPECT_NE(FailureOf([] { TReportLayoutReader::Files("../Misto"); }).indexOf("../Misto"), -1);
}

TEST_F(QrLayoutReader, BrokenLayoutIsNamedInTheError) {
    // Each reason is only a fragment that the message must contain, mostly the offending key or
    // value in quotes. The two syntax errors also fix the position: the first text is 74
    // characters long and breaks off at its end, and in the second the ninth character is the
    // quote that opens "X" where a colon was due.
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        // In our words, not Qt's.
        {R"({"name": "X", "query": {"default": "SELECT 1"}, "columns": [{"field": "A"})",
         "JSON inválido na posição 74: falta fechar uma lista com ]"},
        {R"({"name" "X"})", "JSON inválido na posição 9: falta o : entre um nome e o seu valor"},
        {R"(["não é objeto"])", "objeto"},
        {R"({"query": {"default": "SELECT 1"}, "columns": [{"field": "A"}]})", "\"name\""},
        {R"({"name": "X", "columns": [{"field": "A"}]})", "\"query\""},
        {R"({"name": "X", "query": {"oracle": "SELECT 1"}, "columns": [{"field": "A"}]})", "\"default\""},
        {R"({"name": "X", "query": {"default": "SELECT 1", "orcale": "S"}, "columns": [{"field": "A"}]})",
         "\"orcale\""},
        {R"({"name": "X", "query": {"default": "SELECT 1"}, "columns": []})", "\"columns\""},
        {R"({"name": "X", "query": {"default": "SELECT 1"}, "columns": [{"heading": "A"}]})", "coluna 1"},
        {R"({"name": "X", "query": {"default": "SELECT 1"}, "columns": [{"field": "A", "width": "largo"}]})",
         "\"largo\""},
        {R"({"name": "X", "query": {"default": "SELECT 1"}, "columns": [{"field": "A", "format": "moeda"}]})",
         "\"moeda\""},
        {R"({"name": "X", "query": {"default": "SELECT 1"}, "columns": [{"field": "A", "align": "meio"}]})",
         "\"meio\""},
        {R"({"name": "X", "orientation": "deitado", "query": {"default": "S"}, "columns": [{"field": "A"}]})",
         "\"deitado\""},
        {R"({"name": "X", "query": {"default": "S"}, "columns": [{"field": "A"}], "group": {"count": "N"}})",
         "agrupamento"},
        {R"({"name": "X", "query": {"default": "S"}, "columns": [{"field": "A"}],
             "group": {"field": "A", "heading": "Filial {A}[ - {B}"}})",
         "desencontrados"},
        {R"({"name": "X", "query": {"default": "S"}, "columns": [{"field": "A"}],
             "group": {"field": "A", "heading": "[[{A}]]"}})",
         "desencontrados"},
        {R"({"name": "X", "query": {"default": "S"}, "columns": [{"field": "A"}], "lookups": ["A"]})",
         "\"lookups\""},
        {R"({"name": "X", "query": {"default": "S"}, "columns": [{"field": "A"}], "lookups": {"A": {}}})",
         "pesquisa \"A\""},
    };
    // A good layout stays beside the broken one throughout: a single bad file must fail the whole
    // report rather than be skipped.
    WriteLayout("Quebrado", "01-bom.json",
                R"({"name": "Bom", "query": {"default": "S"}, "columns": [{"field": "A"}]})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The same file name is used in each round, so each broken text overwrites the one before
        // and only one is there at a time.
        const QString broken = WriteLayout("Quebrado", "02-quebrado.json", c.json);
        const QString message = FailureOf([] { TReportLayoutReader::ForReport("Quebrado"); });
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("Não foi possível ler o layout de relatório \"%1\"").arg(broken)))
            << message;
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message;
    }
}

} // namespace
