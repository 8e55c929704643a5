#include "QrTestSupport.h"

#include "TestSupport.h"
#include "_db/Params.h"
#include "_ger/SqlCommand.h"
#include "_qr/ReportOnePageCanvas.h"
#include "_qr/ReportPageIndex.h"
#include "_qr/ReportPreviewDialog.h"
#include "_qr/ReportRowQueue.h"
#include "_qr/ReportRows.h"
#include "_rtl/Clock.h"
#include "_rtl/Exceptions.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QSpinBox>
#include <QTest>

#include <thread>

namespace {

class QrReportPreview : public QrRunTest {
protected:
    void TearDown() override { Clock::Fix(QDateTime()); }

    // Runs the preview and hands its dialog, shown, to `look`, which closes it.
    void WithPreview(const std::function<void(TReportPreviewDialog&)>& look) {
        bool looked = false;
        TestSupport::OnNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TReportPreviewDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            looked = true;
            // The count comes once every row is read, which may be after the first page shows.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !dialog->findChild<QLabel*>("pageCount")->text().endsWith('.'); }, 20000));
            look(*dialog);
            dialog->reject();
        });
        runner.Preview(0, nullptr);
        EXPECT_TRUE(looked);
    }
};

QAction* Command(QWidget& dialog, const char* name) {
    auto* action = dialog.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

// Whether two pages have their lines in the same places.
::testing::AssertionResult SameLines(const QImage& shown, const QImage& drawn) {
    const QList<int> a = TestSupport::InkedLines(shown);
    const QList<int> b = TestSupport::InkedLines(drawn);
    bool same = a.size() == b.size() && !a.isEmpty();
    for (qsizetype i = 0; same && i < a.size(); ++i)
        same = std::abs(a[i] - b[i]) <= 2;
    if (same)
        return ::testing::AssertionSuccess();
    QStringList lines;
    for (const auto* bands : {&a, &b}) {
        QStringList middles;
        for (const int middle : *bands)
            middles << QString::number(middle);
        lines << middles.join(' ');
    }
    return ::testing::AssertionFailure() << lines.join("\n vs ").toStdString();
}

// A page's drawing as the calls that make it, each with where it goes.
struct TDrawnPages : TReportCanvas {
    explicit TDrawnPages(QPaintDevice& device)
        : device_(device) {}
    QPaintDevice& Device() override { return device_; }
    void DrawGlyphs(TReportGlyphs&, const TGlyphLine& line, QPointF origin) override {
        QStringList glyphs;
        for (const quint32 glyph : line.glyphs)
            glyphs << QString::number(glyph);
        Note(origin, glyphs.join(','));
    }
    void DrawText(const QFont&, QPointF origin, const QString& text) override { Note(origin, text); }
    void DrawLine(QPointF from, QPointF to, double) override {
        Note(from, QStringLiteral("line to %1").arg(to.x()));
    }
    bool NewPage() override {
        pages.append(QStringList());
        return true;
    }
    void Finish() override {}
    void Note(QPointF at, const QString& what) {
        pages.last() << QStringLiteral("%1 %2 %3").arg(at.x(), 0, 'f', 1).arg(at.y(), 0, 'f', 1).arg(what);
    }

    QPaintDevice& device_;
    QList<QStringList> pages{QStringList()};
};

// Drawn alone, every page of a report is the page that the whole report has in its place, in a
// PDF's glyphs as the direct PDF writer lays them out: the pages that begin in a group (its
// heading again, "(continuação)"), that close one, the last with the totals, and the pages of
// notes that go on over further lines, one of them over more than a page.
TEST_F(QrReportPreview, EachPageDrawnAloneIsThePageOfTheWholeReport) {
    WriteLayout("Notas", "01-notas.json", R"json({"name": "Notas", "query": {"default": [
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 30)",
        "SELECT printf('L%03d', I) AS NOME, substr(replace(hex(zeroblob(200)), '00',",
        "       'conferido pelo supervisor '), 1, CASE WHEN I = 12 THEN 5000 ELSE 20 + I * 9 END) AS OBS",
        "FROM N"]},
        "columns": [{"field": "NOME", "heading": "Nome", "width": "40mm"},
                    {"field": "OBS", "heading": "Notas", "width": "30mm"}]})json");
    FilterBranches("0001,0003", 60);
    const struct {
        const char* code;
        bool filtered;
        int rows;
    } reports[] = {{"LogTeste", true, CountLogRows("0001,0003", 60)}, {"Notas", false, 30}};
    for (const auto& report : reports) {
        SCOPED_TRACE(report.code);
        runner.SetReportCode(report.code);
        const TReportLayout& layout = runner.Layout(0);
        QBuffer nowhere;
        QPdfWriter device(&nowhere);
        device.setResolution(1200);
        device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), layout.orientation,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        TReportHeading heading{{"Log Controle de Acesso"}, {"Período: teste"}, QDateTime(), 0};
        TReportPageIndex pages(layout, heading, device);

        const QString text = layout.QueryFor(SqlCommand::Dialect());
        TParams params;
        params.ParseSQL(text, true);
        bool cancel = false;
        if (report.filtered)
            runner.BeforeGetQueryParams(params, cancel);
        QSqlQuery query = SqlCommand::Open(text, params, true);
        TReportRows rows(query, layout, {});
        TReportRowQueue queue;
        std::thread building([&] { pages.Build(queue); });
        queue.Feed(rows);
        queue.Close(true);
        building.join();

        ASSERT_TRUE(pages.Complete());
        EXPECT_EQ(pages.RowCount(), report.rows);
        TDrawnPages whole(device);
        pages.PaintAll(whole);
        ASSERT_EQ(pages.PageCount(), whole.pages.size());
        ASSERT_GT(pages.PageCount(), 4);
        for (int page = 1; page <= pages.PageCount(); ++page) {
            TDrawnPages alone(device);
            pages.PaintPage(page, alone);
            ASSERT_EQ(alone.pages.size(), 1) << "page " << page;
            EXPECT_EQ(alone.pages[0], whole.pages[page - 1]) << "page " << page;
        }
        TDrawnPages beyond(device);
        EXPECT_THROW(pages.PaintPage(pages.PageCount() + 1, beyond), Exception);
    }
}

// The preview opens on page 1 of as many pages as the PDF has, and its pages are those of the
// PDF: the first, and the last with the last rows and the totals, reached with "Última
// página"; the other commands move a page at a time and to a page by its number.
TEST_F(QrReportPreview, OpensOnPageOneAndShowsThePagesOfThePdf) {
    REQUIRE_OR_SKIP(ToolInstalled("pdftoppm"), "pdftoppm não está instalado");
    Clock::Fix(QDateTime(QDate(2026, 3, 5), QTime(14, 7)));
    FilterBranches("0003", 20);
    const QString pdf = PathIn("log.pdf");
    runner.SaveAs(0, pdf);
    const int pdfPages = PdfPageCount(ReadBytes(pdf));
    ASSERT_GT(pdfPages, 2);
    WithPreview([&](TReportPreviewDialog& dialog) {
        EXPECT_TRUE(dialog.windowTitle().startsWith("Log Controle de Acesso")) << dialog.windowTitle();
        EXPECT_EQ(dialog.findChild<QLabel*>("pageCount")->text(), QStringLiteral("de %1").arg(pdfPages));
        EXPECT_EQ(dialog.CurrentPage(), 1);
        EXPECT_FALSE(Command(dialog, "previousPage")->isEnabled());
        // At the screen's size of a point, pdftoppm's pixels are those shown.
        const int dpi = dialog.logicalDpiX();
        Command(dialog, "actualSize")->trigger();
        EXPECT_EQ(dialog.PixelsPerPoint(), dpi / 72.0);
        EXPECT_TRUE(SameLines(dialog.PageImage(), PdfPageImage(pdf, 1, dpi)));

        Command(dialog, "lastPage")->trigger();
        EXPECT_EQ(dialog.CurrentPage(), pdfPages);
        EXPECT_EQ(dialog.findChild<QSpinBox*>("pageNumber")->value(), pdfPages);
        EXPECT_FALSE(Command(dialog, "nextPage")->isEnabled());
        const QImage last = dialog.PageImage();
        EXPECT_TRUE(SameLines(last, PdfPageImage(pdf, pdfPages, dpi)));
        EXPECT_FALSE(SameLines(last, PdfPageImage(pdf, pdfPages - 1, dpi)));

        Command(dialog, "previousPage")->trigger();
        EXPECT_EQ(dialog.CurrentPage(), pdfPages - 1);
        dialog.findChild<QSpinBox*>("pageNumber")->setValue(2);
        EXPECT_EQ(dialog.CurrentPage(), 2);
        Command(dialog, "firstPage")->trigger();
        EXPECT_EQ(dialog.CurrentPage(), 1);
    });
}

// Zooming draws the page again at the size shown, larger or smaller, and fits it to the
// view's width or whole into the view.
TEST_F(QrReportPreview, ZoomDrawsThePageAtTheSizeShown) {
    FilterBranches("0003", 5);
    WithPreview([&](TReportPreviewDialog& dialog) {
        Command(dialog, "actualSize")->trigger();
        const QSize actual = dialog.PageImage().size();
        Command(dialog, "zoomIn")->trigger();
        const QSize larger = dialog.PageImage().size();
        EXPECT_NEAR(larger.width(), actual.width() * 1.25, 2);
        EXPECT_EQ(dialog.findChild<QLabel*>("zoom")->text(), "125%");
        Command(dialog, "zoomOut")->trigger();
        Command(dialog, "zoomOut")->trigger();
        EXPECT_NEAR(dialog.PageImage().width(), actual.width() / 1.25, 2);
        Command(dialog, "fitPage")->trigger();
        const QSize view = dialog.findChild<QLabel*>("page")->parentWidget()->size();
        EXPECT_LE(dialog.PageImage().width(), view.width());
        EXPECT_LE(dialog.PageImage().height(), view.height());
        Command(dialog, "fitWidth")->trigger();
        EXPECT_GT(dialog.PageImage().width(), view.width() - 40);
    });
}

// Printing from the preview asks for a printer and prints there the report's pages, each
// telling its number among them all.
TEST_F(QrReportPreview, PrintsFromThePreviewOnThePrinterChosen) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext não está instalado");
    FilterBranches("0003", 20);
    const QString printed = PathIn("impresso.pdf");
    int shownPages = 0;
    WithPreview([&](TReportPreviewDialog& dialog) {
        shownPages = dialog.findChild<QLabel*>("pageCount")->text().mid(3).toInt();
        TestSupport::OnNextModal([&](QWidget* modal) {
            auto* ask = qobject_cast<QPrintDialog*>(modal);
            ASSERT_NE(ask, nullptr) << modal->metaObject()->className();
            auto* fileName = ask->findChild<QLineEdit*>("filename");
            ASSERT_NE(fileName, nullptr);
            fileName->setText(printed);
            ask->accept();
        });
        Command(dialog, "print")->trigger();
    });
    ASSERT_TRUE(QFile::exists(printed));
    EXPECT_EQ(PdfPageCount(ReadBytes(printed)), shownPages);
    const QStringList pages = PdfText(printed).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), shownPages);
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Página 1 de %1").arg(shownPages))) << pages.first();
}

// A print from a preview whose rows are still read (the next one would take minutes): one that
// fails closes the preview, ends its run and goes to the caller; one that is cancelled leaves
// the preview open, and closing it then ends the run quietly.
TEST_F(QrReportPreview, APrintFromAPreviewStillReadingFailsToTheCallerOrStopsAlone) {
    WriteLayout("Parado", "01-parado.json", R"({"name": "Parado", "query": {"default":
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 4000000000) SELECT I AS A FROM N WHERE I <= 1000 OR I = 4000000000"},
        "columns": [{"field": "A"}]})");
    runner.SetReportCode("Parado");
    const QString printed = PathIn("impresso.pdf");
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "failed" : "cancelled");
        // The print's query is the second one asked for.
        int queries = 0;
        runner.BeforeGetQueryParams = [&](TParams&, bool& cancel) {
            if (++queries < 2)
                return;
            if (fails)
                throw Exception(QStringLiteral("A impressora não responde."));
            cancel = true;
        };
        bool openAfterPrint = false;
        TestSupport::OnNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TReportPreviewDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            EXPECT_EQ(dialog->findChild<QLabel*>("pageCount")->text(), QStringLiteral("de ..."));
            TestSupport::OnNextModal([&](QWidget* ask) {
                ASSERT_NE(qobject_cast<QPrintDialog*>(ask), nullptr) << ask->metaObject()->className();
                ask->findChild<QLineEdit*>("filename")->setText(printed);
                static_cast<QDialog*>(ask)->accept();
            });
            Command(*dialog, "print")->trigger();
            QTest::qWait(100);
            openAfterPrint = dialog->isVisible();
            dialog->reject();
        });
        QElapsedTimer clock;
        clock.start();
        if (fails)
            EXPECT_EQ(FailureOf([&] { runner.Preview(0, nullptr); }), "A impressora não responde.");
        else
            EXPECT_NO_THROW(runner.Preview(0, nullptr));
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(queries, 2);
        EXPECT_EQ(openAfterPrint, !fails);
        EXPECT_FALSE(QFile::exists(printed));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(QrReportPreview, FailureOfTheQueryOpensNoPreviewAndGoesToTheCaller) {
    WriteLayout("Falha", "01-recusada.json",
                R"({"name": "Recusada", "query": {"default": "SELECT A FROM TABELA_QUE_NAO_EXISTE"},
                    "columns": [{"field": "A"}]})");
    runner.SetReportCode("Falha");
    EXPECT_TRUE(FailureOf([&] { runner.Preview(0, nullptr); }).contains("TABELA_QUE_NAO_EXISTE"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Every page's foot tells its number among all the pages and when the report was issued, in
// the PDF written directly, where the count is written once at the end, and in the one of Qt's
// engine, which counts the pages before it draws them.
TEST_F(QrReportPreview, EveryPdfPageTellsItsNumberAmongAllAndWhenTheReportWasIssued) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext não está instalado");
    Clock::Fix(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 31)));
    FilterBranches("0003", 20);
    for (const TPdfOutput output : {TPdfOutput::Direct, TPdfOutput::QtEngine}) {
        SCOPED_TRACE(output == TPdfOutput::Direct ? "direct" : "Qt");
        runner.SetPdfOutput(output);
        const QString pdf = PathIn(output == TPdfOutput::Direct ? "direto.pdf" : "qt.pdf");
        runner.SaveAs(0, pdf);
        const int count = PdfPageCount(ReadBytes(pdf));
        ASSERT_GT(count, 2);
        const QStringList pages = PdfText(pdf).split('\f', Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), count);
        for (int page = 1; page <= count; ++page) {
            EXPECT_TRUE(pages[page - 1].contains(QStringLiteral("Página %1 de %2").arg(page).arg(count)))
                << "page " << page << "\n"
                << pages[page - 1].right(300);
            EXPECT_TRUE(pages[page - 1].contains("Emitido em 05/03/2026 às 14:07"))
                << pages[page - 1].right(300);
        }
    }
}

// The preview lays its pages out as a printer does; its long notes go on over the same lines
// as the PDF's, and so its rows over the same pages.
TEST_F(QrReportPreview, LongNotesTakeAsManyPagesAsInThePdf) {
    WriteLayout("Notas", "01-notas.json", R"json({"name": "Notas", "query": {"default": [
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 40)",
        "SELECT printf('L%03d', I) AS NOME, substr(replace(hex(zeroblob(60)), '00',",
        "       'conferido pelo supervisor '), 1, 20 + I * 9) AS OBS FROM N"]},
        "columns": [{"field": "NOME", "heading": "Nome", "width": "40mm"},
                    {"field": "OBS", "heading": "Notas", "width": "30mm"}]})json");
    runner.SetReportCode("Notas");
    runner.SaveAs(0, PathIn("notas.pdf"));
    const int pdfPages = PdfPageCount(ReadBytes(PathIn("notas.pdf")));
    EXPECT_GT(pdfPages, 4) << "forty rows of one line would take one page";
    WithPreview([&](TReportPreviewDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>("pageCount")->text(), QStringLiteral("de %1").arg(pdfPages));
    });
}

} // namespace
