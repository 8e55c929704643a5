// Print, preview and save-as: the choices are checked, in a fixed order, before the base
// screen runs the report; the first failure ends the command with one message.
#include "ReportFilters.h"

#include "screen/TfrmLogCtrlAces.h"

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

void TfrmLogCtrlAces::CheckReportChoices() {
    for (const TReportFilter& filter : ReportFilters(*this)) {
        if (filter.listChoice->isChecked() && Consiste::EmptyString(*filter.choices)) {
            // A choice inside a disabled group cannot take the focus and keeps it where it is;
            // the command stops all the same.
            filter.listChoice->setFocus();
            Consiste::MensErro(msgPadrao->Msg(filter.emptyListKey));
        }
    }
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
    TfrmDadosGerRel::sbtSalvarComoClick(Sender);
}
