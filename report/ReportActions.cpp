// Print, preview and save-as: the choices are checked, in a fixed order, before the base
// screen runs the report; the first failure ends the command with one message.
#include "screen/TfrmLogCtrlAces.h"

#include "module/Cli_acl47100.h"

#include "_mrv/Consiste.h"
#include "_mrv/TDateEditPlus.h"
#include "_mrv/TMessages.h"
#include "_qr/ReportDesignerDialog.h"
#include "_vcl/Events.h"

using namespace Cli_acl47100;

void TfrmLogCtrlAces::BindReportEvents() {
    Events::BindExit(depDePeriodo, [this](QObject* sender) { depDePeriodoExit(sender); });
    Events::BindExit(depAtePeriodo, [this](QObject* sender) { depAtePeriodoExit(sender); });
    rpddPadrao->BeforeGetQueryParams = [this](TParams& params, bool& value) {
        rpddPadraoBeforeGetQueryParams(params, value);
    };
}

void TfrmLogCtrlAces::CheckReportChoices() {
    const struct {
        QRadioButton* listChoice;
        const QString& choices;
        const char* key;
    } lists[] = {
        {rbtListaFilial, stFilial, "Filial_Deve"},
        {rbtListaCaixa, stCaixa, "Caixa_Deve"},
        {rbtListaPermissao, stPermissao, "Permissao_Deve"},
    };
    for (const auto& list : lists) {
        if (list.listChoice->isChecked() && Consiste::EmptyString(list.choices)) {
            // A choice that cannot take the focus (inside a disabled group) keeps it where it
            // is; the command stops all the same.
            list.listChoice->setFocus();
            Consiste::MensErro(msgPadrao->Msg(QString::fromLatin1(list.key)));
        }
    }
    Vd_DataIni(true);
    Vd_DataFim(true);
    Vd_Data();
}

void TfrmLogCtrlAces::sbtPrintClick(QObject* Sender) {
    CheckReportChoices();
    TfrmDadosGerRel::sbtPrintClick(Sender);
}

void TfrmLogCtrlAces::sbtPreviewClick(QObject* Sender) {
    CheckReportChoices();
    TfrmDadosGerRel::sbtPreviewClick(Sender);
}

void TfrmLogCtrlAces::sbtSalvarComoClick(QObject* Sender) {
    CheckReportChoices();
    TfrmDadosGerRel::sbtSalvarComoClick(Sender);
}
