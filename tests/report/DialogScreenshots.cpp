// Run by tools/screenshot-dialogs.sh on a virtual X screen: the print dialog, the save dialog
// and its question before replacing a file, opened from the access-control log screen as a
// user opens them, each checked for its Portuguese texts and saved as a picture of the screen.
#include "ReportScreenFixture.h"

#include "screen/TfrmLogCtrlAces.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {
struct DialogsOnScreen : ReportScreen {
    // The whole screen, once the dialog has painted.
    void Shot(const QString& name) {
        QTest::qWait(500);
        const QString folder = qEnvironmentVariable("SCREENSHOT_DIR", QDir::currentPath());
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(name);
        ASSERT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(path)) << path;
        printf("screenshot-dialogs: imagem gravada em %s\n", qPrintable(path));
    }
};

void ExpectShown(const QStringList& texts, const QStringList& expected) {
    for (const QString& text : expected)
        EXPECT_TRUE(texts.contains(text)) << text << " in " << texts.join(" | ");
}

TEST_F(DialogsOnScreen, PrintAndSaveDialogsSpeakPortuguese) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run by tools/screenshot-dialogs.sh";
    EnterPeriod(lastDay.addDays(-2), lastDay);

    QStringList printTexts;
    TestSupport::OnNextModal([&](QWidget* dialog) {
        Shot("dialogo-imprimir.png");
        printTexts = TestSupport::TextsOf(dialog);
        dialog->close();
    });
    Click(screen->sbtPrint);
    ExpectShown(printTexts, {"Imprimir", "&Imprimir", "Cancelar", "Cópias:"});
    Reactivate();

    const QString existing = folder.filePath("log.pdf");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList saveTexts;
    QString question;
    TestSupport::OnNextModal([&](QWidget* dialog) {
        Shot("dialogo-salvar.png");
        saveTexts = TestSupport::TextsOf(dialog);
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_TRUE(name && buttons);
        name->setText(existing);
        TestSupport::OnNextModal([&](QWidget* confirm) {
            Shot("dialogo-substituir.png");
            if (auto* box = qobject_cast<QMessageBox*>(confirm))
                question = box->text();
            confirm->close();
            dialog->close();
        });
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    });
    Click(screen->sbtSalvarComo);
    ExpectShown(saveTexts, {"&Salvar", "Cancelar", "&Nome do arquivo:", "Arquivos do tipo:"});
    EXPECT_EQ(question, "log.pdf já existe.\nDeseja substituí-la?");
}
} // namespace
