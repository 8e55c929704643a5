// Print, preview and save-as: the choices are checked, in a fixed order, before the base
// screen runs the report; the first failure ends the command with one message.
#include "screen/TfrmLogCtrlAces.h"

#include "module/Cli_acl47100.h"

#include "_mrv/Consiste.h"
#include "_mrv/TDateEditPlus.h"
#include "_mrv/TMessages.h"
#include "_qr/ReportDesignerDialog.h"
#include "_vcl/Events.h"

#include <QRadioButton>

void TfrmLogCtrlAces::BindReportEvents() {
    Events::BindExit(depDePeriodo, [this](QObject* sender) { depDePeriodoExit(sender); });
    Events::BindExit(depAtePeriodo, [this](QObject* sender) { depAtePeriodoExit(sender); });
    rpddPadrao->BeforeGetQueryParams = [this](TParams& params, bool& value) {
        rpddPadraoBeforeGetQueryParams(params, value);
    };
}

namespace {
// A list chosen with nothing picked: the focus goes to the list choice, then the message.
// A choice inside a disabled group cannot take the focus and keeps it where it is; the
// command stops all the same.
void refuseEmptyList(const TMessages& catalogue, QRadioButton* listChoice, const QString& choices,
                     const QString& key) {
    if (!listChoice->isChecked() || !Consiste::EmptyString(choices))
        return;
    listChoice->setFocus();
    Consiste::MensErro(catalogue.Msg(key));
}
} // namespace

void TfrmLogCtrlAces::CheckReportChoices() {
    using namespace Cli_acl47100;
    refuseEmptyList(*msgPadrao, rbtListaFilial, stFilial, QStringLiteral("Filial_Deve"));
    refuseEmptyList(*msgPadrao, rbtListaCaixa, stCaixa, QStringLiteral("Caixa_Deve"));
    refuseEmptyList(*msgPadrao, rbtListaPermissao, stPermissao, QStringLiteral("Permissao_Deve"));
    Vd_DataIni(true);
    Vd_DataFim(true);
    Vd_Data();
}

void TfrmLogCtrlAces::sbtPrintClick(QObject* Sender) {
    CheckReportChoices();
    SetReportHeading();
    TfrmDadosGerRel::sbtPrintClick(Sender);
}

void TfrmLogCtrlAces::sbtPreviewClick(QObject* Sender) {
    CheckReportChoices();
    SetReportHeading();
    TfrmDadosGerRel::sbtPreviewClick(Sender);
}

void TfrmLogCtrlAces::sbtSalvarComoClick(QObject* Sender) {
    CheckReportChoices();
    SetReportHeading();
    // The file is named by what it holds: "Log detalhado 01-09-2026 a 30-11-2026".
    const QString dateFormat = QStringLiteral("dd-MM-yyyy");
    SetSaveName(QStringLiteral("%1 %2 a %3")
                    .arg(cbbReportNames->currentText(), depDePeriodo->GetDate().date().toString(dateFormat),
                         depAtePeriodo->GetDate().date().toString(dateFormat)));
    TfrmDadosGerRel::sbtSalvarComoClick(Sender);
}
