// The filter selection state: the all/list choice of each dimension, the branch lock of a
// one-branch installation and the report-layout switch of the cash-register filter.
#include "TfrmLogCtrlAces.h"

#include "module/Cli_acl47100.h"

#include "_mrv/Consiste.h"
#include "_mrv/Morvale.h"
#include "_mrv/TBtnPesquisa.h"
#include "_vcl/EventBoundary.h"
#include "_vcl/Events.h"

using namespace Cli_acl47100;

namespace {
// The all marker: every value of the dimension is wanted.
const QString allMarker = QStringLiteral("T");
// The fifth layout of the report has no cash-register dimension.
constexpr int layoutWithoutCashRegister = 4;
} // namespace

void TfrmLogCtrlAces::BindEvents() {
    Events::BindRadioClick(rbtTodasFilial, [this](QObject* sender) { rbtTodasFilialClick(sender); });
    Events::BindRadioClick(rbtListaFilial, [this](QObject* sender) { rbtListaFilialClick(sender); });
    Events::BindRadioClick(rbtTodosCaixa, [this](QObject* sender) { rbtTodosCaixaClick(sender); });
    Events::BindRadioClick(rbtListaCaixa, [this](QObject* sender) { rbtListaCaixaClick(sender); });
    Events::BindRadioClick(rbtTodasPermissao, [this](QObject* sender) { rbtTodasPermissaoClick(sender); });
    Events::BindRadioClick(rbtListaPermissao, [this](QObject* sender) { rbtListaPermissaoClick(sender); });
    Events::BindChange(cbbReportNames, [this](QObject* sender) { cbbReportNamesChange(sender); });
    Events::BindClick(btnPermissao, [this](QObject* sender) { btnPermissaoClick(sender); });
}

// The selections are not members of this class, so each creation puts them back to the all marker
// instead of keeping what an earlier screen chose.
void TfrmLogCtrlAces::FormCreate(QObject* Sender) {
    TfrmDadosGerRel::FormCreate(Sender);
    stFilial = allMarker;
    stCaixa = allMarker;
    stPermissao = allMarker;
    boPrimVez = true;
}

void TfrmLogCtrlAces::FormActivate(QObject* Sender) {
    TfrmDadosGerRel::FormActivate(Sender);
    repaint();
    // The branch lock: a one-branch installation reports on its own branch only.
    if (!Morvale::ModuFili())
        return;
    // Reached only when ModuFili() is true, so the argument is false and the branch group's
    // controls are disabled.
    Consiste::SetChildEnabled(grbFilial, !Morvale::ModuFili());
    EventBoundary::Call([this] { rbtListaFilial->setChecked(true); });
    // Must follow the check above: rbtListaFilialClick clears stFilial and enables the button, so
    // setting either one earlier could lose the lock.
    btnFilial->setEnabled(false);
    stFilial = Morvale::FiliProc();
}

void TfrmLogCtrlAces::FormClose(QObject* Sender, TCloseAction& Action) {
    TfrmDadosGerRel::FormClose(Sender, Action);
    boIdCriado = false;
}

void TfrmLogCtrlAces::rbtTodasFilialClick(QObject*) {
    stFilial = allMarker;
    btnFilial->setEnabled(rbtListaFilial->isChecked());
}

// Drops the codes picked before: going from a list to all and back starts with no branch, and the
// report commands refuse an empty list.
void TfrmLogCtrlAces::rbtListaFilialClick(QObject*) {
    stFilial.clear();
    btnFilial->setEnabled(rbtListaFilial->isChecked());
}

void TfrmLogCtrlAces::rbtTodosCaixaClick(QObject*) {
    stCaixa = allMarker;
    btnCaixa->setEnabled(rbtListaCaixa->isChecked());
}

// stCaixa has three states: "T" for all, empty for a list not yet picked, or codes joined by
// commas, such as 0003001,0003003.
void TfrmLogCtrlAces::rbtListaCaixaClick(QObject*) {
    stCaixa.clear();
    btnCaixa->setEnabled(rbtListaCaixa->isChecked());
}

void TfrmLogCtrlAces::rbtTodasPermissaoClick(QObject*) {
    stPermissao = allMarker;
    btnPermissao->setEnabled(rbtListaPermissao->isChecked());
}

void TfrmLogCtrlAces::rbtListaPermissaoClick(QObject*) {
    stPermissao.clear();
    btnPermissao->setEnabled(rbtListaPermissao->isChecked());
}

void TfrmLogCtrlAces::cbbReportNamesChange(QObject*) {
    // The index counts from zero, so 4 is the fifth entry; with nothing selected it is -1 and
    // takes the else branch.
    if (cbbReportNames->currentIndex() == layoutWithoutCashRegister) {
        grbCaixa->setEnabled(false);
        rbtListaCaixa->setEnabled(false);
        rbtTodosCaixa->setEnabled(false);
        // Only the all choice is unchecked. A list choice stays as it was, so an empty register
        // list still stops the report on this layout.
        Events::Uncheck(rbtTodosCaixa);
    } else {
        grbCaixa->setEnabled(true);
        rbtListaCaixa->setEnabled(true);
        rbtTodosCaixa->setEnabled(true);
        // Changing to any layout with registers selects all of them again, so a register list must
        // be picked after the layout.
        EventBoundary::Call([this] { rbtTodosCaixa->setChecked(true); });
    }
    btnCaixa->setEnabled(rbtListaCaixa->isChecked());
}
