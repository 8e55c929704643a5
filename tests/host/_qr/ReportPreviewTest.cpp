#include "QrTestSupport.h"

#include "TestSupport.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

namespace {

class QrReportPreview : public QrRunTest {};

TEST_F(QrReportPreview, ShowsTheSamePagesAsThePdf) {
    FilterBranches("0003", 20);
    runner.SaveAs(0, PathIn("log.pdf"));
    int previewPages = -1;
    QString title;
    TestSupport::OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        previewPages = dialog->findChild<QPrintPreviewWidget*>()->pageCount();
        dialog->reject();
    });
    runner.Preview(0, nullptr);
    EXPECT_EQ(previewPages, PdfPageCount(ReadBytes(PathIn("log.pdf"))));
    EXPECT_GT(previewPages, 1);
    EXPECT_TRUE(title.startsWith("Log Controle de Acesso")) << title;
}

// The preview draws its texts as a printer does, not as the PDF's glyphs; its long notes go on
// over the same lines, and so its rows over the same pages.
TEST_F(QrReportPreview, LongNotesTakeAsManyPagesAsInThePdf) {
    WriteLayout("Notas", "01-notas.json", R"json({"name": "Notas", "query": {"default": [
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 40)",
        "SELECT printf('L%03d', I) AS NOME, substr(replace(hex(zeroblob(60)), '00',",
        "       'conferido pelo supervisor '), 1, 20 + I * 9) AS OBS FROM N"]},
        "columns": [{"field": "NOME", "heading": "Nome", "width": "40mm"},
                    {"field": "OBS", "heading": "Notas", "width": "30mm"}]})json");
    runner.SetReportCode("Notas");
    runner.SaveAs(0, PathIn("notas.pdf"));
    int previewPages = -1;
    TestSupport::OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        previewPages = dialog->findChild<QPrintPreviewWidget*>()->pageCount();
        dialog->reject();
    });
    runner.Preview(0, nullptr);
    const int pdfPages = PdfPageCount(ReadBytes(PathIn("notas.pdf")));
    EXPECT_GT(pdfPages, 4) << "forty rows of one line would take one page";
    EXPECT_EQ(previewPages, pdfPages);
}

TEST_F(QrReportPreview, FailureClosesThePreviewAndGoesToTheCaller) {
    WriteLayout("Falha", "01-recusada.json",
                R"({"name": "Recusada", "query": {"default": "SELECT A FROM TABELA_QUE_NAO_EXISTE"},
                    "columns": [{"field": "A"}]})");
    runner.SetReportCode("Falha");
    EXPECT_TRUE(FailureOf([&] { runner.Preview(0, nullptr); }).contains("TABELA_QUE_NAO_EXISTE"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
