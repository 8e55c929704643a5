/*
 * Checks the Portuguese texts of Qt's dialogs and the behaviour of the save dialog. A modal dialog
 * blocks the call that opens it, so each test that shows one first registers a callback, which
 * collects the texts and closes the dialog from inside its event loop. The save dialog is tested
 * both for real, with its question about replacing a file, and with an answer set beforehand so
 * that nothing is shown. The last test covers the cleaning of file names alone.
 */
#include "TestSupport.h"

#include "_vcl/TSaveDialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Opens a dialog with `open` and gives every text it shows; the dialog is closed unanswered.
QStringList textsOfNextDialog(const std::function<void()>& open) {
    QStringList seen;
    // Must be registered before open() runs, since that call returns only once the dialog is
    // closed. The callback fills the list by reference, so it is complete when open() returns.
    TestSupport::OnNextModal([&](QWidget* modal) {
        seen = TestSupport::TextsOf(modal);
        modal->close();
    });
    open();
    return seen;
}

// The texts are Qt's own, from its Brazilian Portuguese translation, which the program loads
// whatever the user's locale (the test programs load it as the program does).
TEST(QtDialogsInPortuguese, PrintPreviewAndMessageBoxesSpeakPortuguese) {
    // Both print dialogs use this printer through lambdas that capture it by reference, so it has
    // to outlive the cases.
    QPrinter printer;
    const struct {
        const char* dialog;
        std::function<void()> open;
        QStringList expected;
    } cases[] = {
        {"message box", [] { QMessageBox::question(nullptr, "Retaguarda", "Continuar?"); }, {"&Sim", "&Não"}},
        {"print",
         [&] { QPrintDialog(&printer).exec(); },
         {"Imprimir", "&Imprimir", "Cancelar", "Cópias:", "Imprimir tudo"}},
        {"print preview",
         [&] { QPrintPreviewDialog(&printer).exec(); },
         {"Visualizar impressão", "Próxima página", "Ampliar", "Configuração da página"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        const QStringList texts = textsOfNextDialog(c.open);
        // The expected texts need to be only some of those shown, but each must match in full,
        // with its accelerator mark: "&Sim" is not matched by "Sim".
        for (const QString& text : c.expected)
            EXPECT_TRUE(texts.contains(text)) << text << " in " << texts.join(" | ");
    }
}

// The real save dialog: Qt's own where the desktop has none (as on the test platform).
TEST(QtDialogsInPortuguese, SaveDialogSpeaksPortugueseAndAsksBeforeReplacingAFile) {
    QTemporaryDir folder;
    const QString existing = folder.filePath("relatorio.pdf");
    QFile file(existing);
    // An empty file under the suggested name is enough to make the dialog ask before replacing it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TSaveDialog dialog;
    dialog.SetTitle("Salvar como");
    dialog.SetFilter("Arquivo PDF (*.pdf)");
    dialog.SetFileName(existing);

    QStringList dialogTexts;
    QString question;
    QStringList questionButtons;
    // Two callbacks, one inside the other: the outer one gets the save dialog and, just before
    // clicking Save, registers the inner one for the question that the click brings up. The inner
    // one closes the question unanswered and then the save dialog.
    TestSupport::OnNextModal([&](QWidget* modal) {
        dialogTexts = TestSupport::TextsOf(modal);
        // "buttonBox" is the object name in Qt's own file dialog; a native dialog of the desktop
        // would have no such child.
        auto* buttons = modal->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        TestSupport::OnNextModal([&](QWidget* confirm) {
            if (auto* box = qobject_cast<QMessageBox*>(confirm)) {
                question = box->text();
                for (QAbstractButton* button : box->buttons())
                    questionButtons << button->text();
            }
            confirm->close();
            modal->close();
        });
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    });
    // Closing the question does not count as consent, so the whole dialog ends as cancelled.
    EXPECT_FALSE(dialog.Execute(nullptr));

    for (const char* text : {"Salvar como", "&Salvar", "Cancelar", "&Nome do arquivo:", "Arquivos do tipo:"})
        EXPECT_TRUE(dialogTexts.contains(text)) << text << " in " << dialogTexts.join(" | ");
    EXPECT_EQ(question, "relatorio.pdf já existe.\nDeseja substituí-la?");
    EXPECT_EQ(questionButtons.size(), 2);
    EXPECT_TRUE(questionButtons.contains("&Sim") && questionButtons.contains("&Não"))
        << questionButtons.join(" | ");
}

TEST(QtDialogsInPortuguese, ATestAnswersTheSaveDialogWithoutShowingIt) {
    TSaveDialog dialog;
    dialog.SetFilter("Arquivo PDF (*.pdf);;Planilha CSV (*.csv)");
    dialog.SetSelectedFilter("Planilha CSV (*.csv)");
    TSaveDialog::SetNextFileName("/tmp/log");
    EXPECT_TRUE(dialog.Execute(nullptr));
    // The answer had no extension; the selected filter supplies it, so "/tmp/log" becomes
    // "/tmp/log.csv" and not "/tmp/log.pdf".
    EXPECT_EQ(dialog.FileName(), "/tmp/log.csv");
    // An answer serves one Execute only and has to be set again for the next.
    EXPECT_FALSE(TSaveDialog::NextFileNamePending());
    TSaveDialog::SetNextFileName(QString());
    EXPECT_FALSE(dialog.Execute(nullptr)) << "an empty answer cancels";
    // The cancelled call leaves the name from the earlier one in place.
    EXPECT_EQ(dialog.FileName(), "/tmp/log.csv");
}
// A name made of a report's texts is one that every system of the suite takes as a file's.
TEST(SaveDialog, ValidFileNameReplacesWhatAFileNameCannotHold) {
    // Each character that is not allowed, control characters included, becomes one hyphen, so the
    // eight between the letters a to i give eight hyphens. Spaces and dots are dropped at both
    // ends, which leaves nothing of "..", while accents and inner spaces stay.
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"Log detalhado 01-09-2026 a 30-11-2026", "Log detalhado 01-09-2026 a 30-11-2026"},
        {"Log por filial/caixa", "Log por filial-caixa"},
        {"a\\b:c*d?e\"f<g>h|i", "a-b-c-d-e-f-g-h-i"},
        {"linha\tcom\ncontrole\x7f", "linha-com-controle-"},
        {" .Resumo por função. ", "Resumo por função"},
        {"..", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSaveDialog::ValidFileName(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;
}

} // namespace
