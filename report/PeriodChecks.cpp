// The period checks: the start and end dates of the report, each a valid date, in order.
#include "screen/TfrmLogCtrlAces.h"

#include "_mrv/Consiste.h"
#include "_mrv/TDateEditPlus.h"
#include "_mrv/TMessages.h"

namespace {
// Runs the steps whose failure gives the focus to `culprit`; the failure goes on unchanged.
template <class Steps> void guarded(TDateEditPlus* culprit, Steps steps) {
    try {
        steps();
    } catch (...) {
        culprit->setFocus();
        throw;
    }
}
} // namespace

void TfrmLogCtrlAces::Vd_DataIni(bool Obrigatorio) {
    const bool blank = Consiste::EmptyString(depDePeriodo->Text());
    guarded(depDePeriodo, [&] {
        if (Obrigatorio && blank)
            Consiste::MensErro(msgPadrao->Msg(QStringLiteral("PerIni_Dv_Inf")));
        if (!blank && !depDePeriodo->IsDateValid())
            Consiste::MensErro(QStringLiteral("'") + depDePeriodo->EditText() + QStringLiteral("'") +
                               QStringLiteral(" ") + msgPadrao->Msg(QStringLiteral("Per_Inv")));
    });
}

void TfrmLogCtrlAces::Vd_DataFim(bool Obrigatorio) {
    const bool blank = Consiste::EmptyString(depAtePeriodo->Text());
    guarded(depAtePeriodo, [&] {
        if (Obrigatorio && blank)
            Consiste::MensErro(msgPadrao->Msg(QStringLiteral("PerFim_Dv_Inf")));
        if (!blank && !depAtePeriodo->IsDateValid())
            Consiste::MensErro(QStringLiteral("'") + depAtePeriodo->EditText() + QStringLiteral("'") +
                               QStringLiteral(" ") + msgPadrao->Msg(QStringLiteral("Per_Inv")));
    });
}

void TfrmLogCtrlAces::Vd_Data() {
    const bool startBlank = Consiste::EmptyString(depDePeriodo->Text());
    const bool endBlank = Consiste::EmptyString(depAtePeriodo->Text());
    // Whichever date was being left, an order failure sends the focus to the start date.
    guarded(depDePeriodo, [&] {
        if (startBlank || endBlank)
            return;
        const QDateTime start = depDePeriodo->GetDate();
        const QDateTime end = depAtePeriodo->GetDate();
        if (end < start)
            Consiste::MensErro(msgPadrao->Msg(QStringLiteral("PerINI>PerFIM")));
    });
}

void TfrmLogCtrlAces::depDePeriodoExit(QObject*) {
    Vd_DataIni(false);
    Vd_Data();
}

void TfrmLogCtrlAces::depAtePeriodoExit(QObject*) {
    Vd_DataFim(false);
    Vd_Data();
}
