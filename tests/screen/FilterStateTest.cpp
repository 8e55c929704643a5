/*
 * Checks how the filters of the log screen keep their radio buttons, lookup buttons and choice
 * strings in step. The choice strings are globals of the form unit, so a test reads them to see
 * what the screen decided and writes them to stand for a finished lookup. LogScreen opens the
 * screen on a settings file in a temporary folder, and each test calls Open itself with the
 * installation lines it needs. The tests cover each filter dimension by itself, the branch lock at
 * activation, and the cash-register filter as report layouts change.
 */
#include "LogScreenTestSupport.h"
#include "TestSupport.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include "_mrv/TBtnPesquisa.h"
#include "_rtl/HostSettings.h"
#include "_vcl/Events.h"

#include <QAbstractItemView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Cli_acl47100;
using LogScreenTest::Pick;

namespace {

// Another screen of the host, to switch to and back.
class TfrmOutraTela : public TForm {
public:
    TfrmOutraTela() {
        SetCaption(QStringLiteral("Outra tela"));
        // As an MDI child it gets a subwindow in the host's area, which can take the activation
        // away from the log screen.
        SetFormStyle(TFormStyle::fsMDIChild);
    }
};

// The screen opened as IniProc opens it; its report "Acl471" has the five layouts that the
// package brings.
struct LogScreen : ::testing::Test {
    QTemporaryDir folder;
    LogScreenTest::TMdiHost host;
    TfrmLogCtrlAces* screen = nullptr;

    // The settings must be in force before the form is created, because the branch lock already
    // applies at the first activation.
    void Open(const QString& installation = QString()) {
        UseInstallation("retaguarda.ini", installation);
        Initialization();
        CriaLogCtrlAces();
        screen = frmLogCtrlAces;
        ASSERT_EQ(screen->cbbReportNames->count(), 5);
    }
    // Can also be called while the screen is open, to put another file in force. The given lines
    // follow the [reports] section, so they start with their own section heading.
    void UseInstallation(const QString& fileName, const QString& installation) {
        LogScreenTest::UseSettings(
            folder.path(), fileName,
            QStringLiteral("[reports]\nfolder=%1\n%2").arg(folder.path(), installation));
    }
    // Forms are destroyed before their unit is finalized. The settings path is cleared because the
    // file it names disappears with the temporary folder.
    void TearDown() override {
        Application->DestroyForms();
        Finalization();
        THostSettings::SetPath(QString());
    }

    // The user goes to another screen and comes back, which activates this one again.
    void SwitchAwayAndBack() {
        TfrmOutraTela* other = Application->CreateForm<TfrmOutraTela>();
        // Creating the other form must already have made it active; otherwise setting the log
        // screen active would change nothing and no new activation would take place.
        ASSERT_EQ(host.area->activeSubWindow(), other->SubWindow());
        host.area->setActiveSubWindow(screen->SubWindow());
    }

    // Chooses a report layout in the list with the keyboard: the list opened, the layout
    // reached, Enter. No user action leaves the list without a selection (-1); the base
    // screen does so when the report has no layout.
    void ChooseLayout(int index) {
        QComboBox* list = screen->cbbReportNames;
        if (index < 0) {
            list->setCurrentIndex(-1);
            return;
        }
        QTest::keyClick(list, Qt::Key_F4);
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(TestSupport::WaitFor([&] { return view->isVisible(); }));
        // The list opens on the current layout, so Home gives the steps a fixed start: index 4 is
        // Home and four times Down.
        QTest::keyClick(view, Qt::Key_Home);
        for (int step = 0; step < index; ++step)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_TRUE(TestSupport::WaitFor([&] { return !view->isVisible(); }));
        ASSERT_EQ(list->currentIndex(), index);
    }
};

// One filter dimension: its two choices, its lookup button, its module choice string and
// codes such as its lookup writes.
struct Dimension {
    const char* name;
    // Pointers to members, because the table is built before any screen exists; each test applies
    // them to the screen it has opened.
    QRadioButton* TfrmLogCtrlAces::*all;
    QRadioButton* TfrmLogCtrlAces::*list;
    TBtnPesquisa* TfrmLogCtrlAces::*lookup;
    // Points at the unit's own variable, so the test sees the screen's changes and can write codes
    // the way a lookup would.
    QString* choice;
    const char* pickedCodes;
};
// googletest finds this by its name and signature and prints the dimension's name when a test
// fails, instead of the bytes of the struct.
void PrintTo(const Dimension& dimension, std::ostream* os) {
    *os << dimension.name;
}

const Dimension dimensions[] = {
    {"Filial", &TfrmLogCtrlAces::rbtTodasFilial, &TfrmLogCtrlAces::rbtListaFilial,
     &TfrmLogCtrlAces::btnFilial, &stFilial, "0001,0003"},
    {"Caixa", &TfrmLogCtrlAces::rbtTodosCaixa, &TfrmLogCtrlAces::rbtListaCaixa, &TfrmLogCtrlAces::btnCaixa,
     &stCaixa, "0001001,0003002"},
    {"Permissao", &TfrmLogCtrlAces::rbtTodasPermissao, &TfrmLogCtrlAces::rbtListaPermissao,
     &TfrmLogCtrlAces::btnPermissao, &stPermissao, "TRO_OPE,RED_Z"},
};

struct FilterDimension : LogScreen, ::testing::WithParamInterface<Dimension> {};

TEST_P(FilterDimension, ChoicesKeepTheLookupButtonAndTheChoiceStringInStep) {
    Open();
    const Dimension& dimension = GetParam();
    QRadioButton* all = screen->*dimension.all;
    QRadioButton* list = screen->*dimension.list;
    TBtnPesquisa* lookup = screen->*dimension.lookup;
    const QString picked = QString::fromLatin1(dimension.pickedCodes);
    // The steps run in order on one screen, each starting from what the last one left. The string
    // is "T" under Todas and empty when Lista has just been chosen. Choosing Lista while it is
    // already chosen keeps the picked codes, but going through Todas discards them, so the last
    // step expects an empty string again.
    const struct {
        const char* event;
        std::function<void()> act;
        bool listChecked;
        QString choice;
    } steps[] = {
        {"tela criada", [] {}, false, "T"},
        {"Lista escolhida", [&] { Pick(list); }, true, ""},
        {"pesquisa concluída", [&] { *dimension.choice = picked; }, true, picked},
        {"Lista escolhida de novo", [&] { Pick(list); }, true, picked},
        {"Todas escolhida", [&] { Pick(all); }, false, "T"},
        {"Lista escolhida depois de Todas", [&] { Pick(list); }, true, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.event);
        step.act();
        EXPECT_EQ(list->isChecked(), step.listChecked);
        EXPECT_EQ(all->isChecked(), !step.listChecked);
        EXPECT_EQ(lookup->isEnabled(), step.listChecked);
        EXPECT_EQ(*dimension.choice, step.choice);
    }
    // The other dimensions were left alone.
    for (const Dimension& other : dimensions)
        if (other.choice != dimension.choice) {
            // Those still stand as the screen was created, which also shows that no dimension
            // writes another's string.
            EXPECT_TRUE((screen->*other.all)->isChecked()) << other.name;
            EXPECT_EQ(*other.choice, "T") << other.name;
        }
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Dimensions, FilterDimension, ::testing::ValuesIn(dimensions),
                         [](const auto& info) { return std::string(info.param.name); });

// With the lock on, Lista is chosen and the string holds the branch from the settings, while both
// choices and the lookup are disabled.
TEST_F(LogScreen, BranchLockPinsTheBranchFilterToTheCurrentBranchAtEveryActivation) {
    Open("[installation]\none_branch=true\nbranch=0003\n");
    const auto expectLocked = [&](const QString& branch) {
        EXPECT_FALSE(screen->rbtTodasFilial->isChecked());
        EXPECT_FALSE(screen->rbtTodasFilial->isEnabled());
        EXPECT_TRUE(screen->rbtListaFilial->isChecked());
        EXPECT_FALSE(screen->rbtListaFilial->isEnabled());
        EXPECT_FALSE(screen->btnFilial->isEnabled());
        EXPECT_EQ(stFilial, branch);
    };
    {
        SCOPED_TRACE("primeira ativação");
        expectLocked("0003");
    }
    {
        SCOPED_TRACE("o usuário tenta Todas");
        // The button is disabled, so this attempt must change neither the choice nor the string.
        Pick(screen->rbtTodasFilial);
        expectLocked("0003");
    }
    {
        // The current branch is asked again at each activation.
        SCOPED_TRACE("ativação seguinte");
        // The screen stays open while the branch in force changes from 0003 to 0007; only the
        // activation that follows can bring the new code into the filter.
        UseInstallation("outra-filial.ini", "[installation]\none_branch=true\nbranch=0007\n");
        SwitchAwayAndBack();
        expectLocked("0007");
    }
}

// A branch is named here although the lock is off: the code alone must not restrict the filter,
// neither at opening nor on coming back.
TEST_F(LogScreen, WithoutTheBranchLockActivationLeavesTheBranchFilterAlone) {
    Open("[installation]\none_branch=false\nbranch=0003\n");
    EXPECT_TRUE(screen->rbtTodasFilial->isChecked());
    EXPECT_EQ(stFilial, "T");
    Pick(screen->rbtListaFilial);
    // Stands for a finished lookup; an activation that reset the filter would lose these codes.
    stFilial = QStringLiteral("0001,0002");

    SwitchAwayAndBack();

    EXPECT_TRUE(screen->rbtListaFilial->isChecked());
    // The lookup button is enabled here because Lista is chosen; under Todas it would be off even
    // without a lock.
    for (QWidget* control :
         {static_cast<QWidget*>(screen->rbtTodasFilial), static_cast<QWidget*>(screen->rbtListaFilial),
          static_cast<QWidget*>(screen->btnFilial)})
        EXPECT_TRUE(control->isEnabled()) << control->objectName();
    EXPECT_EQ(stFilial, "0001,0002");
}

// The cash-register filter after a road through the report layouts.
struct LayoutRoad {
    const char* name;
    bool fromList; // "Lista" chosen and registers picked before
    // Indexes passed to ChooseLayout one after another: 4 is the fifth layout, -1 no selection.
    std::vector<int> layouts;
    bool allChecked;
    bool listChecked;
    bool filterEnabled; // grbCaixa and its two choices
    // The button's own flag, apart from that of the group around it. It can be true while the
    // button is unusable, as in QuintoLayoutComLista.
    bool lookupOwnEnabled;
    bool keepsThePickedRegisters; // else stCaixa is "T"
};
void PrintTo(const LayoutRoad& road, std::ostream* os) {
    *os << road.name;
}

const LayoutRoad layoutRoads[] = {
    {"QuintoLayoutComTodos", false, {4}, false, false, false, false, false},
    {"QuintoLayoutComLista", true, {4}, false, true, false, true, true},
    {"VoltaDoQuintoComTodos", false, {4, 1}, true, false, true, false, false},
    {"VoltaDoQuintoComLista", true, {4, 0}, true, false, true, false, false},
    {"EntreOutrosLayoutsComTodos", false, {2, 3}, true, false, true, false, false},
    {"OutroLayoutComLista", true, {2}, true, false, true, false, false},
    {"SemSelecaoDepoisDoQuinto", true, {4, -1}, true, false, true, false, false},
};

struct CashRegisterByLayout : LogScreen, ::testing::WithParamInterface<LayoutRoad> {};

TEST_P(CashRegisterByLayout, FifthLayoutSwitchesTheFilterOffAndAnyOtherBackToAll) {
    Open();
    const LayoutRoad& road = GetParam();
    const QString picked = QStringLiteral("0001001,0003002");
    if (road.fromList) {
        Pick(screen->rbtListaCaixa);
        stCaixa = picked;
    }
    for (int layout : road.layouts)
        ChooseLayout(layout);

    EXPECT_EQ(screen->rbtTodosCaixa->isChecked(), road.allChecked);
    EXPECT_EQ(screen->rbtListaCaixa->isChecked(), road.listChecked);
    EXPECT_EQ(screen->grbCaixa->isEnabled(), road.filterEnabled);
    // isEnabled() is also false when only a parent is disabled, so it could not tell whether the
    // choices were switched off themselves or just sit in a disabled group.
    EXPECT_EQ(Events::OwnEnabled(screen->rbtTodosCaixa), road.filterEnabled);
    EXPECT_EQ(Events::OwnEnabled(screen->rbtListaCaixa), road.filterEnabled);
    EXPECT_EQ(Events::OwnEnabled(screen->btnCaixa), road.lookupOwnEnabled);
    EXPECT_FALSE(screen->btnCaixa->isEnabled());
    EXPECT_EQ(stCaixa, road.keepsThePickedRegisters ? picked : QStringLiteral("T"));
    if (!road.filterEnabled) {
        // Nothing inside the switched-off filter answers the user.
        const bool listChecked = screen->rbtListaCaixa->isChecked();
        // Tries the choice that is not checked. When neither is, as in QuintoLayoutComTodos, it
        // tries Lista, which would empty the string if it took effect.
        Pick(listChecked ? screen->rbtTodosCaixa : screen->rbtListaCaixa);
        EXPECT_EQ(screen->rbtListaCaixa->isChecked(), listChecked);
        EXPECT_EQ(stCaixa, road.keepsThePickedRegisters ? picked : QStringLiteral("T"));
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, CashRegisterByLayout, ::testing::ValuesIn(layoutRoads),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
