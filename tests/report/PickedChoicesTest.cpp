// What each list choice holds, where the user looks for it: the tooltips of the choice and of
// its lookup button as they come up over them, and the host's status bar while the choice has
// the focus; picked in the real lookups on the demonstration database.
#include "ReportScreenFixture.h"

#include "screen/TfrmLogCtrlAces.h"

#include "_mrv/TBtnPesquisa.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>

using LogScreenTest::Pick;

namespace {

struct PickedChoices : ReportScreen {
    void SetUp() override {
        ReportScreen::SetUp();
        host.window.statusBar();
    }

    // The tooltip that comes up when the mouse rests over the control; empty when none does.
    static QString ToolTipOver(QWidget* control) {
        QToolTip::hideText();
        const QPoint at = control->rect().center();
        QHelpEvent rest(QEvent::ToolTip, at, control->mapToGlobal(at));
        QApplication::sendEvent(control, &rest);
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return shown;
    }
    QString StatusBar() { return host.window.statusBar()->currentMessage(); }

    // Picks the rows whose shown columns (joined by a blank) are among `wanted` in the lookup
    // that the button opens, then OK; every row when `wanted` is empty.
    void PickInLookup(TBtnPesquisa* button, const QStringList& wanted, int columns = 1) {
        QStringList listed;
        LogScreenTest::AnswerNextLookup(
            &listed, [&](int, const QString&) { return wanted.isEmpty() || wanted.contains(listed.last()); },
            columns);
        QTest::mouseClick(button, Qt::LeftButton);
        Reactivate();
        ASSERT_FALSE(listed.isEmpty()) << "the lookup opened";
    }

    // The choice's tooltip, its button's under the hint, and the status bar with the focus on
    // the choice all tell `picked`.
    void ExpectTold(QRadioButton* listChoice, TBtnPesquisa* button, const QString& line,
                    const QString& toolTip = QString()) {
        const QString expectedTip = toolTip.isEmpty() ? line : toolTip;
        EXPECT_EQ(ToolTipOver(listChoice), expectedTip);
        EXPECT_EQ(ToolTipOver(button), "Pesquisar\n" + expectedTip);
        EXPECT_TRUE(FocusIsIn(listChoice));
        TestSupport::WaitFor([&] { return StatusBar() == line; }, 1000);
        EXPECT_EQ(StatusBar(), line);
    }
};

TEST_F(PickedChoices, TheBranchesPickedShowInTheTooltipsAndTheStatusBar) {
    // The all choice: the list holds nothing to tell.
    EXPECT_EQ(ToolTipOver(screen->rbtListaFilial), "");
    EXPECT_EQ(ToolTipOver(screen->btnFilial), "Pesquisar");

    Pick(screen->rbtListaFilial);
    ExpectTold(screen->rbtListaFilial, screen->btnFilial, "Nenhuma filial escolhida");

    PickInLookup(screen->btnFilial, {"0005"});
    ExpectTold(screen->rbtListaFilial, screen->btnFilial, "1 de 5 filiais: 0005 – Cantina Jardim Botânico");

    PickInLookup(screen->btnFilial, {"0001", "0003", "0005"});
    ExpectTold(screen->rbtListaFilial, screen->btnFilial,
               "3 de 5 filiais: 0001 – Matriz Centro, 0003 – Restaurante Beira-Mar, 0005 – Cantina Jardim "
               "Botânico",
               "3 de 5 filiais:\n0001 – Matriz Centro\n0003 – Restaurante Beira-Mar\n0005 – Cantina Jardim "
               "Botânico");

    PickInLookup(screen->btnFilial, {});
    ExpectTold(screen->rbtListaFilial, screen->btnFilial, "Todas as 5 filiais");

    // Leaving the choice takes the text out of the status bar.
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_FALSE(FocusIsIn(screen->rbtListaFilial));
    EXPECT_EQ(StatusBar(), "");
    // Back to the all choice: nothing picked to tell.
    Pick(screen->rbtTodasFilial);
    QTest::qWait(50);
    EXPECT_EQ(ToolTipOver(screen->rbtListaFilial), "");
    EXPECT_EQ(ToolTipOver(screen->btnFilial), "Pesquisar");
    EXPECT_EQ(StatusBar(), "");
}

TEST_F(PickedChoices, RegistersGoByBranchAndRegisterAndOperationsByTheirDescriptions) {
    Pick(screen->rbtListaCaixa);
    ExpectTold(screen->rbtListaCaixa, screen->btnCaixa, "Nenhum caixa escolhido");
    PickInLookup(screen->btnCaixa, {"0001 001", "0003 004"}, 2);
    ExpectTold(screen->rbtListaCaixa, screen->btnCaixa,
               "2 de 13 caixas: 0001/001 – Caixa 01, 0003/004 – Caixa 04");

    Pick(screen->rbtListaPermissao);
    PickInLookup(screen->btnPermissao, {"Cancela Cupom", "Sangria", "Abrir Gaveta"});
    ExpectTold(screen->rbtListaPermissao, screen->btnPermissao,
               "3 de 46 funções: Cancela Cupom, Sangria, Abrir Gaveta");

    // Twenty of them, picked afresh: ten names and how many more.
    Pick(screen->rbtTodasPermissao);
    Pick(screen->rbtListaPermissao);
    PickOperations({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    const QString tip = ToolTipOver(screen->rbtListaPermissao);
    EXPECT_TRUE(tip.startsWith("20 de 46 funções:\nTrocar Operador\nDevolução Item\n")) << tip;
    EXPECT_EQ(tip.count('\n'), 11) << tip;
    EXPECT_TRUE(tip.endsWith("\n… e mais 10")) << tip;
    EXPECT_TRUE(StatusBar().startsWith("20 de 46 funções: Trocar Operador, Devolução Item, ")) << StatusBar();
    EXPECT_TRUE(StatusBar().endsWith(" … e mais 10")) << StatusBar();

    PickInLookup(screen->btnPermissao, {});
    ExpectTold(screen->rbtListaPermissao, screen->btnPermissao, "Todas as 46 funções");
}

} // namespace
