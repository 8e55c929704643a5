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

TEST_F(QrReportPreview, FailureClosesThePreviewAndGoesToTheCaller) {
    WriteLayout("Falha", "01-recusada.json",
                R"({"name": "Recusada", "query": {"default": "SELECT A FROM TABELA_QUE_NAO_EXISTE"},
                    "columns": [{"field": "A"}]})");
    runner.SetReportCode("Falha");
    EXPECT_TRUE(FailureOf([&] { runner.Preview(0, nullptr); }).contains("TABELA_QUE_NAO_EXISTE"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
