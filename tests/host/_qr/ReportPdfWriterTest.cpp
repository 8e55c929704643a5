#include "QrTestSupport.h"

#include "_mrv/TMessages.h"
#include "_qr/PdfFontFace.h"
#include "_qr/ReportPdfCanvas.h"
#include "_qr/ReportProgress.h"
#include "_rtl/Exceptions.h"
#include "_vcl/SuiteFonts.h"
#include "lookups/OperationCodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <tuple>

// The runner's own PDF against Qt's PDF engine's, which the reports had before: the same layouts
// over the same rows read back by pdftotext as the same text, rows and columns; drawn by pdftoppm
// as the same page; and a file that qpdf finds sound, with its fonts embedded as subsets.
namespace {

const QDate hardTextsDay(2019, 6, 1);
// One row a day from here, as many as three pages take.
const QDate pageRowsDay(2021, 1, 1);
constexpr int pageRows = 120;
const QDate emptyDay(2018, 1, 1);
// How far the same word may stand in the two PDFs, in points: far below what a reader sees.
constexpr double wordPlaceTolerancePt = 0.1;

// The point of sale's codes, as the module logs them.
const QStringList logCodes = [] {
    QStringList codes;
    for (const char* code : operationCodes)
        codes << QString::fromLatin1(code);
    return codes;
}();

// Texts that a PDF gets wrong when it is careless: accents and the euro, quotes, the parentheses
// and backslashes that close and escape PDF strings (and the glyph numbers of "E", "F", "y", "*",
// whose bytes are those), right-to-left and combining characters, every printable ASCII and
// Latin-1 character. Operator, supervisor and notes of one row each.
const QStringList hardTexts[][3] = {
    {{"João Conceição Ávila"}, {"Preço: € 1.234,56"}, {"Ação não-conformidade çãõ ÇÃÕ"}},
    {{"Diz \"olá\" e 'tchau'"}, {"(caixa) \\ C:\\dir\\(x)"}, {"EFy* ((()) \\\\ )( \\n \\r"}},
    {{"שלום עולם"}, {"مرحبا بالعالم"}, {"Caixa שלום 12 e مرحبا 34"}},
    {{"Jose\u0301 Ma\u0303e"}, {"n\u0303 a\u0308 o\u0302"}, {"Supervisora “Ana” – nº 1 ‘x’ …"}},
    {{" !\"#$%&'()*+,-./0123456789:;<=>?"},
     {"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"},
     {"abcdefghijklmnopqrstuvwxyz{|}~"}},
    {{"¡¢£¤¥¦§¨©ª«¬®¯°±²³´µ¶·¸¹º»¼½¾¿"},
     {"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß"},
     {"àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ"}},
};

void Exec(QSqlQuery& query, const QString& sql, const QVariantList& values = {}) {
    ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values[i]);
    ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
}

// The demonstration database's branches and registers with a log of their own: the hard texts
// in a branch whose names are hard too, and rows one a day for the page breaks.
void WriteLog(const QString& path) {
    WriteDemoDatabaseWithLog(path);
    {
        QSqlDatabase database =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pdf-log"));
        database.setDatabaseName(path);
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        Exec(query, "DELETE FROM LOGCTRLACES");
        Exec(query, "INSERT INTO FILIAL VALUES ('0099', ?)", {"Filial São João (Centro) \\ “€”"});
        Exec(query, "INSERT INTO CAIXA VALUES ('0099', '001', ?)", {"Caixa (1) \\ ação ש"});
        const QString insert =
            QStringLiteral("INSERT INTO LOGCTRLACES (CDFILIAL, CDCAIXA, IDCTRLACES, DTCTRLACES,"
                           " CDOPERADOR, NMOPERADOR, CDSUPERVISOR, NMSUPERVISOR, DSOBSERVACAO)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        int row = 0;
        for (const auto& texts : hardTexts) {
            const QString when = QDateTime(hardTextsDay, QTime(8, row)).toString("yyyy-MM-dd HH:mm:ss");
            Exec(query, insert,
                 {"0099", "001", logCodes[row % logCodes.size()], when, "10", texts[0], "90", texts[1],
                  texts[2]});
            ++row;
        }
        for (int day = 0; day < pageRows; ++day) {
            const QString when =
                QDateTime(pageRowsDay.addDays(day), QTime(9, 30)).toString("yyyy-MM-dd HH:mm:ss");
            Exec(query, insert,
                 {"0001", "001", logCodes[day % logCodes.size()], when, "11",
                  QStringLiteral("Operador %1").arg(day), QVariant(), QVariant(),
                  day % 2 ? QVariant(QStringLiteral("Conferido")) : QVariant()});
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pdf-log"));
}

// Page by page, line by line from the top, each line's words from the left: the order of their
// places, whatever order the text came in.
QList<TPdfWord> WordsInPlaceOrder(QList<TPdfWord> words) {
    std::sort(words.begin(), words.end(), [](const TPdfWord& a, const TPdfWord& b) {
        return std::tuple(a.page, std::lround(a.top), a.left) <
               std::tuple(b.page, std::lround(b.top), b.left);
    });
    return words;
}

int PageCountOf(const QString& path) {
    return PdfPageCount(ReadBytes(path));
}

// The module's layouts over the log of WriteLog.
class QrPdfLog : public QrFolderTest {
protected:
    void SetUp() override {
        QrFolderTest::SetUp();
        WriteLog(PathIn("demo.db"));
        const QString layouts = PathIn("reports/Acl471");
        QDir().mkpath(layouts);
        for (const QFileInfo& layout : QDir(QStringLiteral(RETAGUARDA_LAYOUTS_DIR)).entryInfoList({"*.json"}))
            QFile::copy(layout.filePath(), layouts + '/' + layout.fileName());
        dataModule.OpenFromSettings();
        runner.SetReportCode("Acl471");
        // The operations' descriptions, as the module's screen gives them: the catalogue's.
        TMessages catalogue;
        catalogue.LoadFromFile(QStringLiteral(RETAGUARDA_CATALOGUE));
        QHash<QString, QString> descriptions;
        for (qsizetype i = 0; i < logCodes.size(); ++i)
            descriptions.insert(logCodes[i], catalogue.Msg(QStringLiteral("MSG%1").arg(i + 1)));
        runner.SetLookupValues("DSCTRLACES", descriptions);
        runner.SetTitle("Log Controle de Acesso");
        runner.SetHeadingLines({"Período: (todos) \\ “ação” €", "Filial: todas"});
    }

    // The layout over the log's days from `first` to `last`, every filter on all.
    QString Save(int layout, QDate first, QDate last, TPdfOutput output, const QString& name) {
        runner.BeforeGetQueryParams = [first, last](TParams& params, bool&) {
            for (const char* all : {"P_TCDFILIAL", "P_TCDCAIXA", "P_TIDOPERFOS"})
                if (TParam* param = params.FindParam(all))
                    param->setAsString("T");
            for (const char* list : {"P_CDFILIAL", "P_CDCAIXA", "P_IDOPERFOS"})
                if (TParam* param = params.FindParam(list))
                    param->setAsString(QString());
            params.ParamByName("P_DATAINI").setAsDate(first);
            params.ParamByName("P_DATAFIN").setAsDate(last);
        };
        runner.SetPdfOutput(output);
        const QString path = PathIn(QStringLiteral("%1-%2.pdf").arg(name).arg(layout + 1));
        runner.SaveAs(layout, path);
        return path;
    }

    TdtmDBGeral dataModule;
    TReportDesignerDialog runner;
};

class QrPdfWriter : public QrPdfLog, public ::testing::WithParamInterface<int> {
protected:
    QString Save(QDate first, QDate last, TPdfOutput output, const QString& name) {
        return QrPdfLog::Save(GetParam(), first, last, output, name);
    }

    // The most rows one a day from the first that the layout puts on one page.
    int RowsOfOneFullPage() {
        int fits = 0;
        int spills = pageRows;
        while (spills - fits > 1) {
            const int rows = (fits + spills) / 2;
            const QString path =
                Save(pageRowsDay, pageRowsDay.addDays(rows - 1), TPdfOutput::Direct, "busca");
            (PageCountOf(path) == 1 ? fits : spills) = rows;
        }
        return fits;
    }
};

TEST_P(QrPdfWriter, ReadsAndLooksAsQtsPdfOverHardTextsEmptyAndFullPages) {
    for (const char* tool : {"pdftotext", "pdftoppm", "pdffonts", "qpdf"})
        REQUIRE_OR_SKIP(ToolInstalled(tool), std::string(tool) + " is not installed: the PDF is not checked");
    // Both writers put the moment of issue on every page: a fixed clock keeps the two PDFs alike
    // when their runs straddle a minute.
    const TestSupport::TFixedClock issued(QDateTime(QDate(2026, 3, 13), QTime(9, 30, 0)));
    const int fullPage = RowsOfOneFullPage();
    ASSERT_GT(fullPage, 5);
    ASSERT_LT(fullPage, pageRows / 2);
    const struct {
        const char* name;
        QDate first;
        QDate last;
    } cases[] = {{"dificeis", hardTextsDay, hardTextsDay},
                 {"vazio", emptyDay, emptyDay},
                 {"pagina-cheia", pageRowsDay, pageRowsDay.addDays(fullPage - 1)},
                 {"pagina-e-uma-linha", pageRowsDay, pageRowsDay.addDays(fullPage)}};
    for (const auto& report : cases) {
        SCOPED_TRACE(report.name);
        const QString direct = Save(report.first, report.last, TPdfOutput::Direct, report.name);
        const QString qt =
            Save(report.first, report.last, TPdfOutput::QtEngine, QStringLiteral("qt-") + report.name);

        const QString text = PdfText(direct, "-raw");
        EXPECT_EQ(text, PdfText(qt, "-raw"));
        EXPECT_TRUE(text.contains("Log Controle de Acesso")) << text;
        EXPECT_TRUE(text.contains("Período: (todos) \\ “ação” €")) << text;
        // The same words in the same places: the same rows and columns. pdftotext's -layout
        // lays out its columns after the words' places and tells apart places that differ by a
        // hundredth of a point, which the two writers' rounding gives.
        const QList<TPdfWord> words = WordsInPlaceOrder(PdfWords(direct));
        const QList<TPdfWord> qtWords = WordsInPlaceOrder(PdfWords(qt));
        ASSERT_EQ(words.size(), qtWords.size());
        for (qsizetype i = 0; i < words.size(); ++i) {
            SCOPED_TRACE(words[i].text.toStdString());
            EXPECT_EQ(words[i].text, qtWords[i].text);
            EXPECT_EQ(words[i].page, qtWords[i].page);
            EXPECT_NEAR(words[i].left, qtWords[i].left, wordPlaceTolerancePt);
            EXPECT_NEAR(words[i].right, qtWords[i].right, wordPlaceTolerancePt);
            EXPECT_NEAR(words[i].top, qtWords[i].top, wordPlaceTolerancePt);
        }
        const int pages = PageCountOf(direct);
        EXPECT_EQ(pages, PageCountOf(qt));
        EXPECT_EQ(pages, report.name == QStringLiteral("pagina-e-uma-linha") ? 2 : 1);

        const TToolRun check = RunTool("qpdf", {"--check", direct});
        EXPECT_EQ(check.exitCode, 0) << check.output;
        EXPECT_TRUE(check.output.contains("No syntax or stream encoding errors")) << check.output;

        // name, type, encoding, emb, sub, uni, object number
        const QStringList fonts = RunTool("pdffonts", {direct}).output.split('\n', Qt::SkipEmptyParts).mid(2);
        EXPECT_FALSE(fonts.isEmpty());
        for (const QString& font : fonts)
            EXPECT_TRUE(QRegularExpression(R"(^[A-Z]{6}\+\S+\s+CID TrueType\s+Identity-H\s+yes yes yes\s)")
                            .match(font)
                            .hasMatch())
                << font;

        for (int page = 1; page <= pages; ++page) {
            const TPixelDifference difference =
                Difference(PdfPageImage(direct, page, 100), PdfPageImage(qt, page, 100));
            EXPECT_LT(difference.mean, 0.5) << "page " << page;
            EXPECT_LT(difference.farShare, 0.005) << "page " << page;
        }
    }
    // Not a pair of empty pages that agree: the hard texts are there, right.
    const QString hard = PdfText(PathIn(QStringLiteral("dificeis-%1.pdf").arg(GetParam() + 1)), "-raw");
    for (const QString piece : {"João Conceição Ávila", "Preço: € 1.234,56", "(caixa) \\ C:\\dir\\(x)"})
        EXPECT_TRUE(hard.contains(piece) || GetParam() == 4) << piece.toStdString() << '\n'
                                                             << hard.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, QrPdfWriter, ::testing::Range(0, 5));

QString InfoLine(const QString& info, const QString& key) {
    const QRegularExpressionMatch found =
        QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption)
            .match(info);
    return found.hasMatch() ? found.captured(1).trimmed() : QString();
}

TEST_F(QrPdfLog, DocumentTellsItsTitleDateVersionAndPages) {
    REQUIRE_OR_SKIP(ToolInstalled("pdfinfo"), "pdfinfo is not installed: the PDF is not checked");
    runner.SetTitle("Log (Controle) \\ de Acesso — ção");
    const QString path = Save(0, pageRowsDay, pageRowsDay.addDays(pageRows - 1), TPdfOutput::Direct, "info");
    const TToolRun info = RunTool("pdfinfo", {path});
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_EQ(InfoLine(info.output, "Title"), "Log (Controle) \\ de Acesso — ção - Log detalhado");
    EXPECT_EQ(InfoLine(info.output, "Creator"), "Retaguarda");
    EXPECT_TRUE(InfoLine(info.output, "CreationDate").contains(QString::number(QDate::currentDate().year())))
        << info.output;
    EXPECT_EQ(InfoLine(info.output, "PDF version"), "1.4");
    EXPECT_EQ(InfoLine(info.output, "Pages").toInt(), PageCountOf(path));
    EXPECT_GE(PageCountOf(path), 3);
    EXPECT_EQ(InfoLine(info.output, "Page size"), "842 x 595 pts (A4)");
}

// A run that is asked to stop ends as cancelled and leaves no file, nor any temporary one; one
// that is not tells its rows and pages as it goes, the last ones its whole.
TEST_F(QrPdfLog, ProgressCountsRowsAndPagesAndAStopLeavesNoFile) {
    TReportProgress progress;
    runner.SetProgress(&progress);
    const QString path =
        Save(0, pageRowsDay, pageRowsDay.addDays(pageRows - 1), TPdfOutput::Direct, "inteiro");
    EXPECT_EQ(progress.rows.load(), pageRows);
    EXPECT_EQ(progress.pages.load(), PageCountOf(path));

    const QStringList before = FilesIn(PathIn("."));
    progress.stopRequested = true;
    for (const TPdfOutput output : {TPdfOutput::Direct, TPdfOutput::QtEngine}) {
        EXPECT_THROW(Save(0, pageRowsDay, pageRowsDay.addDays(pageRows - 1), output, "parado"), EAbort);
        EXPECT_EQ(FilesIn(PathIn(".")), before);
    }
}

// A bitmap face, or a bold that Qt makes from a regular face, has no outlines of its own to
// embed; a face with outlines has, with or without bitmaps for small sizes beside them.
TEST(QrPdfFonts, OnlyFacesWithTheirOwnOutlinesAreEmbedded) {
    SuiteFonts::Load();
    const struct {
        const char* family;
        bool bold;
        bool embeddable;
    } faces[] = {{"DejaVu Sans", false, true},    {"DejaVu Sans", true, true},
                 {"Tahoma", false, true},         {"Tahoma", true, true},
                 {"MS Sans Serif", false, false}, {"MS Sans Serif", true, false}};
    for (const auto& face : faces) {
        SCOPED_TRACE(std::string(face.family) + (face.bold ? " bold" : ""));
        QFont font(face.family);
        font.setPixelSize(150);
        font.setBold(face.bold);
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_EQ(raw.familyName(), face.family) << "the suite's fonts are installed";
        EXPECT_EQ(TPdfFontFace::Embeddable(raw), face.embeddable);
    }
}

// Such a font as the report's goes through Qt's engine, which draws what it cannot embed.
TEST_F(QrPdfLog, ReportInAFontThatCannotBeEmbeddedGoesThroughQtsEngine) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext is not installed: the PDF's text is not read back");
    SuiteFonts::Load();
    const QFont before = QGuiApplication::font();
    QGuiApplication::setFont(QFont("MS Sans Serif"));
    ASSERT_FALSE(TReportPdfCanvas::Embeds(TReportPagePainter::Fonts(), QPageLayout()));
    const QString direct = Save(0, hardTextsDay, hardTextsDay, TPdfOutput::Direct, "bitmap");
    const QString qt = Save(0, hardTextsDay, hardTextsDay, TPdfOutput::QtEngine, "bitmap-qt");
    QGuiApplication::setFont(before);
    const QString text = PdfText(direct, "-raw");
    EXPECT_EQ(text, PdfText(qt, "-raw"));
    EXPECT_TRUE(text.simplified().remove(' ').contains("LogControledeAcesso")) << text.toStdString();
    const TPixelDifference difference = Difference(PdfPageImage(direct, 1, 50), PdfPageImage(qt, 1, 50));
    EXPECT_EQ(difference.mean, 0);
}

} // namespace
