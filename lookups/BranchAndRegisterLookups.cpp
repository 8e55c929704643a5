// The branch and cash-register lookups.
#include "screen/TfrmLogCtrlAces.h"

#include "module/Cli_acl47100.h"

#include "_mrv/Consiste.h"
#include "_mrv/Pesqlista.h"
#include "_mrv/TADOIBQuery.h"
#include "_mrv/TBtnPesquisa.h"
#include "_mrv/TMessages.h"
#include "_vcl/Events.h"

using namespace Cli_acl47100;

void TfrmLogCtrlAces::BindLookupEvents() {
    Events::BindClick(btnFilial, [this](QObject* sender) { btnFilialClick(sender); });
    Events::BindClick(btnCaixa, [this](QObject* sender) { btnCaixaClick(sender); });
}

void TfrmLogCtrlAces::btnFilialClick(QObject*) {
    // Closed first, so that Open runs the query again with the parameters set below.
    qryFilial->Close();
    // The branch list always offers every branch, whatever was picked before.
    qryFilial->ParamByName(QStringLiteral("P_TCDFILIAL")).setAsString(QStringLiteral("T"));
    // With "T" in P_TCDFILIAL the SQL condition holds for every row, so the list of codes can stay
    // empty.
    qryFilial->ParamByName(QStringLiteral("P_CDFILIAL")).setAsString(QString());
    qryFilial->Open();
    if (qryFilial->IsEmpty()) {
        rbtListaFilial->setFocus();
        Consiste::MensErro(msgPadrao->Msg(QStringLiteral("NaoHaFilial")));
    }
    Pesqlista::PesquisaLista(dtsFilial, QStringLiteral("CDFILIAL"), msgPadrao->Msg(QStringLiteral("Filial")),
                             false, stFilial);
}

// Offers the registers of the branches selected on the screen, so a selection by list needs its
// branches before the registers can be looked up.
void TfrmLogCtrlAces::btnCaixaClick(QObject*) {
    if (rbtListaFilial->isChecked() && Consiste::EmptyString(stFilial)) {
        rbtListaFilial->setFocus();
        Consiste::MensErro(msgPadrao->Msg(QStringLiteral("Filial_Deve")));
    }
    qryCaixa->Close();
    // The two parameters are set as a pair in both branches, because a value left from an earlier
    // click would otherwise still take part in the condition.
    if (rbtTodasFilial->isChecked()) {
        qryCaixa->ParamByName(QStringLiteral("P_CDFILIAL")).setAsString(QString());
        qryCaixa->ParamByName(QStringLiteral("P_TCDFILIAL")).setAsString(QStringLiteral("T"));
    } else {
        // With P_TCDFILIAL empty, only the search in stFilial decides: a text holding 0001 and
        // 0003 lets through the registers of those two branches.
        qryCaixa->ParamByName(QStringLiteral("P_CDFILIAL")).setAsString(stFilial);
        qryCaixa->ParamByName(QStringLiteral("P_TCDFILIAL")).setAsString(QString());
    }
    qryCaixa->Open();
    if (qryCaixa->IsEmpty()) {
        rbtListaCaixa->setFocus();
        Consiste::MensErro(msgPadrao->Msg(QStringLiteral("NaoHaCaixa")));
    }
    // The key is the joined column CAIXA, not CDCAIXA, so a choice names the branch as well:
    // branch 0001 with register 002 is 0001002.
    Pesqlista::PesquisaLista(dtsCaixa, QStringLiteral("CAIXA"), msgPadrao->Msg(QStringLiteral("CAIXA")),
                             false, stCaixa);
}
