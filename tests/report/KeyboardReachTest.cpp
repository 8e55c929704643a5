// The lookups and the commands from the keyboard alone, on the real screen: the keys go where
// the focus is, and each reaches the same handler as the mouse, checks and all.
#include "ReportScreenFixture.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include "_mrv/TBtnPesquisa.h"
#include "_mrv/TDateEditPlus.h"
#include "_vcl/TSaveDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using LogScreenTest::Pick;

namespace {

using KeyboardReach = ReportScreen;

// Presses the key in the control that has the focus, and tells the title of the lookup that it
// opened, which is then left with Cancel; empty when none opened.
QString LookupOpenedBy(ReportScreen& test, Qt::Key key) {
    QString title;
    TestSupport::OnNextModal(
        [&](QWidget* modal) {
            title = modal->windowTitle();
            modal->close();
        },
        1500);
    QTest::keyClick(test.Focused(), key);
    QTest::qWait(50);
    test.Reactivate();
    return title;
}

TEST_F(KeyboardReach, F2OrEnterOnACheckedListChoiceOpensItsLookup) {
    const struct {
        QRadioButton* listChoice;
        const char* title;
    } lists[] = {{screen->rbtListaFilial, "Filial"},
                 {screen->rbtListaPermissao, "Função"},
                 {screen->rbtListaCaixa, "Caixa"}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.title);
        Pick(list.listChoice);
        if (list.listChoice == screen->rbtListaCaixa) {
            // The register lookup wants the branches first; with all of them it lists every
            // register.
            Pick(screen->rbtTodasFilial);
            Pick(list.listChoice);
        }
        ASSERT_TRUE(FocusIsIn(list.listChoice));
        for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString());
            EXPECT_EQ(LookupOpenedBy(*this, key), QString::fromUtf8(list.title));
            EXPECT_TRUE(FocusIsIn(list.listChoice)) << "the focus stays on the choice";
        }
    }
}

TEST_F(KeyboardReach, NoLookupOpensWhereTheButtonCannotBePressed) {
    MessageRecorder messages(&host.window, true);
    // The all choice, checked.
    Pick(screen->rbtTodasFilial);
    EXPECT_TRUE(LookupOpenedBy(*this, Qt::Key_F2).isEmpty());
    // A list choice with the focus and not checked.
    screen->rbtListaPermissao->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(FocusIsIn(screen->rbtListaPermissao));
    EXPECT_TRUE(LookupOpenedBy(*this, Qt::Key_F2).isEmpty());
    // The register list checked, then the fifth layout, which turns the register filter off.
    Pick(screen->rbtListaCaixa);
    ChooseLayout(4);
    ASSERT_TRUE(screen->rbtListaCaixa->isChecked());
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Return}) {
        QTest::keyClick(screen->rbtListaCaixa, key);
        QTest::qWait(100);
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|');
    EXPECT_TRUE(messages.otherModals.isEmpty()) << messages.otherModals.join('|');
}

struct KeyboardReachLocked : ReportScreen {
    void SetUp() override { Open(QStringLiteral("[installation]\none_branch=true\nbranch=0003\n")); }
};

TEST_F(KeyboardReachLocked, TheLockedBranchOpensNoLookup) {
    ASSERT_TRUE(screen->rbtListaFilial->isChecked());
    MessageRecorder messages(&host.window, true);
    QTest::keyClick(screen->rbtListaFilial, Qt::Key_F2);
    QTest::qWait(100);
    EXPECT_TRUE(messages.otherModals.isEmpty()) << messages.otherModals.join('|');
}

TEST_F(KeyboardReach, TheCommandsShowTheirShortcutsInTheirTooltips) {
    EXPECT_EQ(screen->sbtPrint->toolTip(), "Imprimir (Ctrl+P)");
    EXPECT_EQ(screen->sbtPreview->toolTip(), "Visualizar (Ctrl+Shift+O)");
    EXPECT_EQ(screen->sbtSalvarComo->toolTip(), "Salvar como (Ctrl+S)");
}

// Each shortcut goes through its command's checks, from wherever the user is typing.
TEST_F(KeyboardReach, TheShortcutsRunTheCommandsChecks) {
    const struct {
        const char* name;
        QKeySequence keys;
    } shortcuts[] = {{"imprimir", QKeySequence(Qt::CTRL | Qt::Key_P)},
                     {"visualizar", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
                     {"salvar como", QKeySequence(Qt::CTRL | Qt::Key_S)}};
    for (const auto& shortcut : shortcuts) {
        SCOPED_TRACE(shortcut.name);
        TearDown();
        Open();
        Pick(screen->rbtListaPermissao);
        TypeDate(screen->depDePeriodo, DigitsOf(lastDay));
        MessageRecorder messages(&host.window, true);
        QTest::keySequence(Focused(), shortcut.keys);
        ASSERT_TRUE(Settle(messages));
        EXPECT_EQ(messages.texts, QStringList{"Permisão deve ser informada."});
        EXPECT_TRUE(messages.otherModals.isEmpty()) << messages.otherModals.join('|');
        EXPECT_TRUE(FocusIsIn(screen->rbtListaPermissao));
    }
}

TEST_F(KeyboardReach, WithEverythingInOrderTheShortcutsRunTheCommands) {
    EnterPeriod(lastDay.addDays(-2), lastDay);
    {
        MessageRecorder messages(&host.window, true);
        QTest::keySequence(Focused(), QKeySequence(Qt::CTRL | Qt::Key_P));
        ASSERT_TRUE(Settle(messages));
        QTest::keySequence(Focused(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
        ASSERT_TRUE(Settle(messages));
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|');
        EXPECT_EQ(messages.otherModals, QStringList({"QPrintDialog", "TReportPreviewDialog"}));
    }
    const QString path = folder.filePath("log.csv");
    TSaveDialog::SetNextFileName(path);
    QTest::keySequence(Focused(), QKeySequence(Qt::CTRL | Qt::Key_S));
    Reactivate();
    TSaveDialog::ForgetNextFileName();
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
