#include "ReportScreenFixture.h"

#include "screen/TfrmLogCtrlAces.h"

#include "_qr/ReportPreviewDialog.h"
#include "_rtl/Clock.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

namespace {

// The detailed log of a few weeks, previewed from the screen, and the same choices saved as a
// PDF to hold it against.
struct ReportPreviewOnScreen : ReportScreen {
    void TearDown() override {
        ReportScreen::TearDown();
        Clock::Fix(QDateTime());
    }
};

// A report of many pages opens on its first page, which says how many there are, as the PDF
// of the same choices has them; Ctrl+End shows the last page, whose lines are fewer, the last
// rows and the totals, and Page Up the one before.
TEST_F(ReportPreviewOnScreen, OpensOnPageOneAndCtrlEndShowsTheLastPage) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext não está instalado");
    Clock::Fix(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    ChooseLayout(0);
    EnterPeriod(lastDay.addDays(-20), lastDay);
    const QString pdf = folder.filePath("log.pdf");
    ASSERT_TRUE(SaveAs(pdf));
    const QStringList pdfPages = PdfText(pdf, true).split('\f', Qt::SkipEmptyParts);
    const int count = int(pdfPages.size());
    ASSERT_GT(count, 3);
    EXPECT_TRUE(pdfPages.first().contains(QStringLiteral("Página 1 de %1").arg(count))) << pdfPages.first();
    EXPECT_TRUE(pdfPages.last().contains(QStringLiteral("Página %1 de %1").arg(count))) << pdfPages.last();
    EXPECT_TRUE(pdfPages.last().contains("Emitido em 05/03/2026 às 09:30")) << pdfPages.last();

    PreviewAndClose([&](TReportPreviewDialog& dialog) {
        EXPECT_EQ(dialog.CurrentPage(), 1);
        EXPECT_EQ(dialog.findChild<QLabel*>("pageCount")->text(), QStringLiteral("de %1").arg(count));
        const int firstLines = int(TestSupport::InkedLines(dialog.PageImage()).size());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(dialog.CurrentPage(), count);
        EXPECT_EQ(dialog.findChild<QSpinBox*>("pageNumber")->value(), count);
        // A line of the page's text for each line of ink, the foot's included.
        QStringList lastText = pdfPages.last().split('\n', Qt::SkipEmptyParts);
        lastText.removeAll(QString());
        for (QString& line : lastText)
            line = line.trimmed();
        lastText.removeAll(QString());
        EXPECT_EQ(TestSupport::InkedLines(dialog.PageImage()).size(), lastText.size()) << pdfPages.last();
        EXPECT_LT(TestSupport::InkedLines(dialog.PageImage()).size(), firstLines);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        EXPECT_EQ(dialog.CurrentPage(), count - 1);
        EXPECT_EQ(TestSupport::InkedLines(dialog.PageImage()).size(), firstLines);
    });
}

} // namespace
