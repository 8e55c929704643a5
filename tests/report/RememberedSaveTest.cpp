// The save-as proposes a file named by the layout and the period, in the folder and of the type
// of the user's last save, which the user's settings keep from one screen and one run to the
// next; a save that no user answers leaves them as they were.
#include "ReportScreenFixture.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include "_rtl/UserSettings.h"
#include "_vcl/TSaveDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// What the save dialog showed when it came up.
struct TProposal {
    QString folder;
    QString name;
    QString type;
};

struct RememberedSave : ReportScreen {
    QTemporaryDir home;
    QString settingsPath;

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        settingsPath = home.filePath("config/retaguarda/usuario.ini");
        TUserSettings::SetPath(settingsPath);
        ReportScreen::SetUp();
    }
    void TearDown() override {
        ReportScreen::TearDown();
        TUserSettings::SetPath(QString());
    }

    // Runs `save` (a click, a menu entry), notes what the save dialog proposes and answers it
    // with `path` typed in its name box and Save, or with Cancel when `path` is empty.
    TProposal SaveThroughTheDialog(const std::function<void()>& save, const QString& path = QString()) {
        TProposal seen;
        bool shown = false;
        TestSupport::OnNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            shown = true;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_TRUE(name && buttons);
            seen = {dialog->directory().absolutePath(), name->text(), dialog->selectedNameFilter()};
            if (path.isEmpty()) {
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                return;
            }
            name->setText(path);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        });
        save();
        Reactivate();
        EXPECT_TRUE(shown) << "the save dialog came up";
        return seen;
    }
    TProposal SaveAsClicked(const QString& path = QString()) {
        return SaveThroughTheDialog([this] { Click(screen->sbtSalvarComo); }, path);
    }

    // The screen closed by the user and opened again from the host, with the period typed anew.
    void OpenANewScreen() {
        QPointer<TfrmLogCtrlAces> closing = screen;
        screen->Close();
        ASSERT_TRUE(TestSupport::WaitFor([&] { return closing.isNull(); }));
        Cli_acl47100::CriaLogCtrlAces();
        screen = Cli_acl47100::frmLogCtrlAces;
        ASSERT_NE(screen, closing.data());
        Reactivate();
    }

    QString ProposedName(const QString& layout, const QString& suffix) const {
        return QStringLiteral("%1 %2 a %3.%4")
            .arg(layout, start.toString("dd-MM-yyyy"), lastDay.toString("dd-MM-yyyy"), suffix);
    }

    const QDate start = lastDay.addDays(-2);
};

TEST_F(RememberedSave, TheNextScreenProposesTheLastFolderAndTypeAndNamesTheFileByLayoutAndPeriod) {
    EnterPeriod(start, lastDay);
    const TProposal first = SaveAsClicked(QString());
    EXPECT_EQ(first.name, ProposedName("Log detalhado", "pdf"));
    EXPECT_EQ(first.type, "Documento PDF (*.pdf)");

    // A folder whose name an INI file has to quote and encode.
    const QString chosen = home.filePath("Relatórios, 2026");
    ASSERT_TRUE(QDir().mkpath(chosen));
    SaveAsClicked(chosen + "/log.csv");
    ASSERT_TRUE(QFile::exists(chosen + "/log.csv"));
    QFile settings(settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << "the user's settings file is written";
    EXPECT_TRUE(settings.readAll().contains("type=csv"));

    OpenANewScreen();
    EnterPeriod(start, lastDay);
    ChooseLayout(1);
    const TProposal next = SaveAsClicked(QString());
    EXPECT_EQ(next.folder, chosen);
    EXPECT_EQ(next.type, "Planilha CSV (*.csv)");
    EXPECT_EQ(next.name, ProposedName("Log por filial", "csv"));

    // A type asked for from the save menu wins over the last one, for that save only.
    const TProposal asked = SaveThroughTheDialog([this] {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4),
                                screen->sbtSalvarComo->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(screen->sbtSalvarComo, &click);
        QMenu* menu = nullptr;
        ASSERT_TRUE(TestSupport::WaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        }));
        QTest::keyClick(menu, 'x');
    });
    EXPECT_EQ(asked.folder, chosen);
    EXPECT_EQ(asked.type, "Planilha XLSX (*.xlsx)");
    EXPECT_EQ(asked.name, ProposedName("Log por filial", "xlsx"));
    EXPECT_EQ(SaveAsClicked(QString()).type, "Planilha CSV (*.csv)");
}

TEST_F(RememberedSave, ARestartFindsWhatTheLastRunLeftAndAGoneFolderIsNotProposed) {
    // As an earlier run of the program left the user's settings.
    const QString earlier = home.filePath("planilhas");
    ASSERT_TRUE(QDir().mkpath(earlier));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsPath).path()));
    LogScreenTest::WriteSettings(QFileInfo(settingsPath).path(), "usuario.ini",
                                 "[last_save]\nfolder=" + earlier + "\ntype=xlsx\n");
    EnterPeriod(start, lastDay);
    TProposal proposal = SaveAsClicked(QString());
    EXPECT_EQ(proposal.folder, earlier);
    EXPECT_EQ(proposal.type, "Planilha XLSX (*.xlsx)");
    EXPECT_EQ(proposal.name, ProposedName("Log detalhado", "xlsx"));

    ASSERT_TRUE(QDir(earlier).removeRecursively());
    proposal = SaveAsClicked(QString());
    EXPECT_NE(proposal.folder, earlier);
    EXPECT_EQ(proposal.type, "Planilha XLSX (*.xlsx)");
}

TEST_F(RememberedSave, ASaveThatNoUserAnswersLeavesTheUsersLastSaveAlone) {
    const QString userFolder = home.filePath("meus");
    ASSERT_TRUE(QDir().mkpath(userFolder));
    EnterPeriod(start, lastDay);
    SaveAsClicked(userFolder + "/log.pdf");
    ASSERT_TRUE(QFile::exists(userFolder + "/log.pdf"));

    // As the batch run saves: the file named beforehand, no dialog.
    const QString batchFolder = home.filePath("lote");
    ASSERT_TRUE(QDir().mkpath(batchFolder));
    ASSERT_TRUE(SaveAs(batchFolder + "/log.csv"));
    EXPECT_EQ(TUserSettings::Text("last_save/folder"), userFolder);
    EXPECT_EQ(TUserSettings::Text("last_save/type"), "pdf");
    const TProposal proposal = SaveAsClicked(QString());
    EXPECT_EQ(proposal.folder, userFolder);
    EXPECT_EQ(proposal.type, "Documento PDF (*.pdf)");
}

} // namespace
