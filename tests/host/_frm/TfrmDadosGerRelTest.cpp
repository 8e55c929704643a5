/*
 * Drives a report screen inside a real main window, from its creation through its save commands to
 * its closing, with mouse clicks in place of direct calls. The fixture writes a demonstration
 * database and a settings file into a temporary folder, opens the data module from them and only
 * then creates the screen, which needs both. Saving goes through a modal dialog, so each test
 * prepares the answer before it clicks. The results are read back from the files written, the
 * message box shown and the steps the screen noted.
 */
#include "TestSupport.h"

#include "_frm/TfrmDadosGerRel.h"
#include "_ger/DBGeral.h"
#include "_ger/DemoDatabase.h"
#include "_mrv/Consiste.h"
#include "_qr/ReportDesignerDialog.h"
#include "_rtl/HostSettings.h"
#include "_vcl/TApplication.h"
#include "_vcl/TSaveDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QMainWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using TestSupport::MessageBoxWatch;

namespace {

// A small report screen: it adds nothing but a check before save-as, and notes the order in
// which its steps and the base's run.
class TfrmTeste : public TfrmDadosGerRel {
public:
    // The report code has to be in place before FormCreate runs, since the base fills the layout
    // list there and the count is noted straight after.
    TfrmTeste() {
        setObjectName("frmTeste");
        SetCaption("Tela de Teste");
        SetScreenCode("Tst00100");
        SetReportCode("TstFrm");
    }
    QStringList steps;
    bool refuseSaving = false;

    void FormCreate(QObject* sender) override {
        TfrmDadosGerRel::FormCreate(sender);
        // Counting after the base call shows that the base had already filled the list; noted
        // before it, the count would miss the layouts.
        steps << QStringLiteral("create, %1 layout(s)").arg(cbbReportNames->count());
    }
    void FormActivate(QObject* sender) override {
        TfrmDadosGerRel::FormActivate(sender);
        steps << "activate";
    }
    void FormClose(QObject* sender, TCloseAction& action) override {
        TfrmDadosGerRel::FormClose(sender, action);
        steps << "close";
    }
    void sbtSalvarComoClick(QObject* sender) override {
        // No return follows the refusal, so MensErro has to leave by an exception for the base
        // save to be skipped.
        if (refuseSaving)
            Consiste::MensErro("Filial deve ser informada.");
        TfrmDadosGerRel::sbtSalvarComoClick(sender);
    }
};

struct ReportScreen : ::testing::Test, TestSupport::TMdiHost {
    // Declared before dataModule and therefore destroyed after it, so the folder outlives the
    // module that has a database open in it.
    QTemporaryDir folder;
    TdtmDBGeral dataModule;
    // Not deleted by the fixture: the screen is freed by its base when closed, so this pointer
    // dangles after that.
    TfrmTeste* screen = nullptr;

    // The order matters: the settings name the database file, OpenFromSettings reads the settings,
    // and the screen is created against the open module.
    void SetUp() override {
        TDemoDatabase::Write(folder.filePath("demo.db"));
        QFile settings(folder.filePath("retaguarda.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("[database]\ndatabase=%1\n[reports]\nfolder=%2\n")
                           .arg(folder.filePath("demo.db"), TEST_REPORTS_DIR)
                           .toUtf8());
        // Closing flushes the text to disk before OpenFromSettings reads the file by its path.
        settings.close();
        THostSettings::SetPath(settings.fileName());
        dataModule.OpenFromSettings();
        screen = Application->CreateForm<TfrmTeste>();
    }
    // The path is set through a static call and outlives the fixture, so it is put back to keep
    // later tests from pointing at a deleted folder.
    void TearDown() override { THostSettings::SetPath(QString()); }

    // Clicks save-as and answers the save dialog with `path`: in the dialog itself, as a user
    // does, or through the dialog's seam for tests.
    void SaveAs(const QString& path, bool inTheRealDialog = false) {
        // Either answer is set up before the click, because the click does not return until the
        // save command, its dialog included, has ended.
        if (inTheRealDialog)
            TestSupport::AnswerNextSaveDialog(path);
        else
            TSaveDialog::SetNextFileName(path);
        QTest::mouseClick(screen->sbtSalvarComo, Qt::LeftButton);
        // A path still pending would mean that the command never asked for a file name, and it
        // would be taken by the next dialog instead.
        EXPECT_FALSE(TSaveDialog::NextFileNamePending());
    }
};

TEST_F(ReportScreen, BaseStepsRunFirstAndTheLayoutsOfTheReportCodeFillTheList) {
    EXPECT_EQ(screen->steps, QStringList({"create, 1 layout(s)", "activate"}));
    EXPECT_EQ(screen->cbbReportNames->currentText(), "Filiais e caixas");
    EXPECT_EQ(screen->lblCodTela->text(), "Tst00100");
    EXPECT_EQ(screen->lblCodRel->text(), "TstFrm");
    // Buttons that refuse the focus leave it in the field being edited when they are clicked.
    for (QWidget* command : {screen->sbtPrint, screen->sbtPreview, screen->sbtSalvarComo})
        EXPECT_EQ(command->focusPolicy(), Qt::NoFocus);

    // QPointer turns null when the object is destroyed, which a plain pointer could not show.
    QPointer<TfrmTeste> closing = screen;
    screen->Close();
    // The steps are read before the wait below, while the screen still exists.
    EXPECT_EQ(screen->steps.last(), "close");
    EXPECT_TRUE(TestSupport::WaitFor([&] { return closing.isNull(); })); // the base frees a closed screen
}

TEST_F(ReportScreen, SaveAsWritesTheChosenLayoutThroughTheSaveDialog) {
    const QString path = folder.filePath("caixas.csv");
    SaveAs(path, true);
    QFile csv(path);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << path;
    const QString text = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(text.contains("Filial;Nome da filial;Caixa;Nome do caixa")) << text;
    EXPECT_TRUE(text.contains("0001;")) << text;
}

// The save dialog offers the three types; a name typed without a suffix takes the chosen type's.
TEST_F(ReportScreen, SaveAsOffersAnXlsxSpreadsheetBesidePdfAndCsv) {
    QStringList offered;
    // Registered before the click, since the dialog runs its own event loop inside it.
    TestSupport::OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // A failed ASSERT here leaves only the lambda; the test goes on and then fails on the
        // empty `offered` list.
        ASSERT_NE(dialog, nullptr);
        offered = dialog->nameFilters();
        // The object names are those of Qt's own file dialog, so this works only while the dialog
        // is not the platform's native one.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        // Down the list of types to the spreadsheet, as with the keyboard.
        while (types->currentText() != "Planilha XLSX (*.xlsx)" && types->currentIndex() + 1 < types->count())
            QTest::keyClick(types, Qt::Key_Down);
        // The name has no suffix, so finding caixas.xlsx later shows that the suffix came from the
        // type chosen in the list.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder.filePath("caixas"));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save), Qt::LeftButton);
    });
    QTest::mouseClick(screen->sbtSalvarComo, Qt::LeftButton);
    EXPECT_EQ(offered,
              (QStringList{"Documento PDF (*.pdf)", "Planilha CSV (*.csv)", "Planilha XLSX (*.xlsx)"}));
    QFile xlsx(folder.filePath("caixas.xlsx"));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly)) << QDir(folder.path()).entryList().join(' ');
    EXPECT_TRUE(xlsx.read(2) == "PK") << "a zip archive, as an .xlsx is";
    QStringList menu;
    for (QAction* action : screen->ppmSalvarRelatorio->actions())
        menu << action->text();
    EXPECT_EQ(menu, (QStringList{"Salvar como &PDF...", "Salvar como &CSV...", "Salvar como &XLSX..."}));
}

TEST_F(ReportScreen, ARefusingCheckStopsTheCommandWithOneMessageAndTheScreenGoesOn) {
    screen->refuseSaving = true;
    MessageBoxWatch watch;
    // The watch must be armed first, because the message box blocks the click until something
    // closes it.
    TestSupport::CloseNextMessageBox(watch);
    QTest::mouseClick(screen->sbtSalvarComo, Qt::LeftButton);
    EXPECT_EQ(watch.count, 1);
    EXPECT_EQ(watch.text, "Filial deve ser informada.");
    EXPECT_EQ(watch.title, "Tela de Teste");
    EXPECT_FALSE(QFile::exists(folder.filePath("caixas.pdf")));

    screen->refuseSaving = false;
    // The message box took the activation away, so the main window has to be active again before
    // the next click is sent.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QString path = folder.filePath("caixas.pdf");
    // The same path was absent after the refusal, so the file found now comes from this second
    // command.
    SaveAs(path);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

} // namespace
