/*
 * Clicks the log report screen's print, preview and save-as buttons and checks which states stop a
 * command and which let it through. The refusals are table data: each entry arranges a new screen,
 * and the same loop then compares the message, the focus and the filter strings. A MessageRecorder
 * must be alive before the click, because it collects what the command shows while it runs. The
 * later tests cover states that are valid although they look incomplete, such as a layout with no
 * register choice checked or a branch fixed by the settings.
 */
#include "ReportScreenFixture.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include "_mrv/TDateEditPlus.h"
#include "_qr/ReportDesignerDialog.h"

#include <QAbstractItemView>
#include <QFile>
#include <QTest>
#include <functional>

using namespace Cli_acl47100;
using LogScreenTest::Pick;

namespace {

using ReportCommand = ReportScreen;

// A screen state that every command must refuse: the one message shown and the control (by
// name) that the focus goes to.
struct Refusal {
    const char* state;
    std::function<void(ReportScreen&)> arrange;
    const char* message;
    const char* focus;
};

// The dates put in the edits directly: only the commands look at them.
std::function<void(ReportScreen&)> Period(const QString& start, const QString& end) {
    // Captured by copy: the lambda runs after the temporary strings in the table's initializer are
    // gone, so references would dangle.
    return [start, end](ReportScreen& t) {
        t.screen->depDePeriodo->setText(start);
        t.screen->depAtePeriodo->setText(end);
    };
}

TEST_F(ReportCommand, PrintPreviewAndSaveAsRefuseAlikeWithOneMessageInTheirOrder) {
    // The entries fix the order of the checks: branch, register, function, start, end, then
    // validity and order of the dates. The first leaves both lists empty and the period blank, yet
    // only the branch message may come. 31/04/2024 fails as a date because April has 30 days.
    const Refusal refusals[] = {
        {"filial e caixa em lista vazia",
         [](ReportScreen& t) {
             Pick(t.screen->rbtListaFilial);
             Pick(t.screen->rbtListaCaixa);
         },
         "Filial deve ser informada.", "rbtListaFilial"},
        {"caixa em lista vazia",
         [](ReportScreen& t) {
             Pick(t.screen->rbtListaCaixa);
             t.EnterPeriod(QDate(2024, 3, 10), QDate(2024, 3, 10));
         },
         "Caixa deve ser informado.", "rbtListaCaixa"},
        {"função em lista vazia, período em branco",
         [](ReportScreen& t) {
             Pick(t.screen->rbtListaPermissao);
             // Keeps the later focus check honest: the focus must come back to rbtListaPermissao
             // through the command, not simply have stayed there.
             Pick(t.screen->rbtTodasFilial); // already checked: only the focus moves
         },
         "Permisão deve ser informada.", "rbtListaPermissao"},
        {"listas em ordem, período em branco", [](ReportScreen&) {}, "Período inicial deve ser informado.",
         "depDePeriodo"},
        {"período final em branco",
         [](ReportScreen& t) {
             // Only digits are typed and the edit adds the slashes, giving 10/03/2024.
             t.TypeDate(t.screen->depDePeriodo, QStringLiteral("10032024"));
             t.PressTab();
         },
         "Período final deve ser informado.", "depAtePeriodo"},
        {"período final inválido", Period("10/03/2024", "31/04/2024"),
         "'31/04/2024'  não é um período válido.", "depAtePeriodo"},
        {"período invertido", Period("10/03/2024", "09/03/2024"),
         "Período inicial deve ser menor ou igual ao período final.", "depDePeriodo"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.state);
        // Seven states by three commands make 21 runs, so no command can profit from what an
        // earlier one left behind.
        for (const char* command : {"sbtPrint", "sbtPreview", "sbtSalvarComo"}) {
            SCOPED_TRACE(command);
            // Each command on a new screen brought to the same state.
            TearDown();
            Open();
            refusal.arrange(*this);
            // Taken after the arranging and compared at the end: a refused command must leave the
            // three filters as they were.
            const QString choices = stFilial + '|' + stCaixa + '|' + stPermissao;
            MessageRecorder messages(&host.window, true);
            Click(screen->findChild<QWidget*>(command));
            // Comparing the whole list also fails on a second message, for instance one about the
            // period after the one about the branch.
            EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(refusal.message)});
            EXPECT_TRUE(messages.otherModals.isEmpty()) << messages.otherModals.join('|');
            QWidget* focus = screen->findChild<QWidget*>(QString::fromLatin1(refusal.focus));
            ASSERT_NE(focus, nullptr);
            EXPECT_TRUE(FocusIsIn(focus));
            EXPECT_EQ(stFilial + '|' + stCaixa + '|' + stPermissao, choices);
        }
    }
}

TEST_F(ReportCommand, AListCheckMovesTheFocusBeforeItsMessage) {
    Pick(screen->rbtListaPermissao);
    MessageRecorder messages(&host.window, true);
    Click(screen->sbtPrint);
    // Must hold before element 0 is read. The focus is the one recorded while the message was up,
    // which a check after the click could not tell apart from a later move.
    ASSERT_EQ(messages.focusWhileShown.size(), 1);
    EXPECT_EQ(messages.focusWhileShown[0], screen->rbtListaPermissao);
}

// The list check takes the focus out of a date edit that holds no date: that move is the
// check's, not the user's, so the date's own check does not run behind the list's message.
TEST_F(ReportCommand, TheFocusThatAListCheckTakesFromADateStartsNoSecondMessage) {
    Pick(screen->rbtListaFilial);
    // February 2026 has no day 31, and without a Tab the focus is still in the edit when the
    // button is clicked.
    TypeDate(screen->depDePeriodo, QStringLiteral("31022026"));
    MessageRecorder messages(&host.window, true);
    Click(screen->sbtSalvarComo);
    // A message that comes late would arrive after Click has returned, so the texts are compared
    // only once things have settled.
    ASSERT_TRUE(Settle(messages, 1000));
    EXPECT_EQ(messages.texts, QStringList{"Filial deve ser informada."});
    EXPECT_TRUE(messages.otherModals.isEmpty()) << messages.otherModals.join('|');
    EXPECT_TRUE(FocusIsIn(screen->rbtListaFilial));
    EXPECT_EQ(screen->depDePeriodo->EditText(), "31/02/2026");
}

TEST_F(ReportCommand, WithEverythingInOrderSaveAsWritesTheReport) {
    EnterPeriod(lastDay.addDays(-2), lastDay);
    MessageRecorder messages(&host.window, false);
    const QString path = folder.filePath("log.csv");
    EXPECT_TRUE(SaveAs(path));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|');
    // Untouched choices are headed as all. With a lastDay of 12/03/2024 the first line reads
    // "Período: 10/03/2024 a 12/03/2024".
    EXPECT_EQ(
        screen->rpddPadrao->HeadingLines(),
        QStringList({QStringLiteral("Período: %1 a %2")
                         .arg(lastDay.addDays(-2).toString("dd/MM/yyyy"), lastDay.toString("dd/MM/yyyy")),
                     "Filial: todas", "Caixa: todos", "Função: todas"}));
}

TEST_F(ReportCommand, TheFifthLayoutChosenFromAllPassesTheCashRegisterCheck) {
    ChooseLayout(4);
    // Layout indexes start at 0, so 4 is the fifth. It leaves neither register choice checked, and
    // the command must not take that for an empty list.
    ASSERT_FALSE(screen->rbtTodosCaixa->isChecked());
    ASSERT_FALSE(screen->rbtListaCaixa->isChecked());
    EnterPeriod(lastDay.addDays(-2), lastDay);
    MessageRecorder messages(&host.window, false);
    EXPECT_TRUE(SaveAs(folder.filePath("resumo.csv")));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|');
}

// The register list chosen and left empty, then the fifth layout: the choice is disabled and
// cannot take the focus, and the command stops all the same.
TEST_F(ReportCommand, TheFifthLayoutFromAnEmptyRegisterListStopsWithoutTheReport) {
    // Has to come before ChooseLayout, which disables this choice.
    Pick(screen->rbtListaCaixa);
    ChooseLayout(4);
    ASSERT_FALSE(screen->rbtListaCaixa->isEnabled());
    EnterPeriod(lastDay.addDays(-2), lastDay);
    for (QWidget* command : {screen->sbtPrint, screen->sbtSalvarComo}) {
        MessageRecorder messages(&host.window, true);
        Click(command);
        EXPECT_EQ(messages.texts, QStringList{"Caixa deve ser informado."});
        EXPECT_TRUE(messages.otherModals.isEmpty()) << messages.otherModals.join('|');
        EXPECT_FALSE(FocusIsIn(screen->rbtListaCaixa));
        Reactivate();
    }
}

struct LockedBranch : ReportScreen {
    // Replaces the base SetUp, so the screen is opened once, with these settings already in force.
    void SetUp() override { Open(QStringLiteral("[installation]\none_branch=true\nbranch=0003\n")); }
};

TEST_F(LockedBranch, TheBranchCodeOfTheLockPassesTheBranchCheck) {
    ASSERT_TRUE(screen->rbtListaFilial->isChecked());
    ASSERT_EQ(stFilial, "0003");
    EnterPeriod(lastDay.addDays(-2), lastDay);
    MessageRecorder messages(&host.window, false);
    const QString path = folder.filePath("filial.csv");
    ASSERT_TRUE(SaveAs(path));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|');
    QFile csv(path);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // The heading line and at least one row; otherwise the loop below would check nothing.
    ASSERT_GT(lines.size(), 1);
    for (const QString& line : lines.mid(1))
        EXPECT_EQ(line.section(';', 1, 1), "0003") << line;
}

} // namespace
