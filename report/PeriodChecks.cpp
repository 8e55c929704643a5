// The period checks: the start and end dates of the report, each a valid date, in order.
#include "screen/TfrmLogCtrlAces.h"

#include "_mrv/Consiste.h"
#include "_mrv/TDateEditPlus.h"
#include "_mrv/TMessages.h"

namespace {
// Runs the steps whose failure gives the focus to `culprit`, once the message has been shown;
// the failure goes on unchanged.
template <class Steps> void guarded(TDateEditPlus* culprit, Steps steps) {
    try {
        steps();
    } catch (...) {
        culprit->setFocus();
        throw;
    }
}

// One date edit: blank only where the date may be left out, otherwise a real date.
void checkDate(const TMessages& catalogue, TDateEditPlus* edit, bool mandatory, const QString& blankKey) {
    const bool blank = Consiste::EmptyString(edit->Text());
    guarded(edit, [&] {
        if (mandatory && blank)
            Consiste::MensErro(catalogue.Msg(blankKey));
        if (!blank && !edit->IsDateValid()) {
            // The catalogue text starts with its own blank, so two stand before "não".
            const QString shown = edit->EditText();
            const QString notValid = catalogue.Msg(QStringLiteral("Per_Inv"));
            Consiste::MensErro(QStringLiteral("'") + shown + QStringLiteral("'") + QStringLiteral(" ") +
                               notValid);
        }
    });
}
} // namespace

void TfrmLogCtrlAces::Vd_DataIni(bool Obrigatorio) {
    checkDate(*msgPadrao, depDePeriodo, Obrigatorio, QStringLiteral("PerIni_Dv_Inf"));
}

void TfrmLogCtrlAces::Vd_DataFim(bool Obrigatorio) {
    checkDate(*msgPadrao, depAtePeriodo, Obrigatorio, QStringLiteral("PerFim_Dv_Inf"));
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

// The order of the two dates means something only once both are dates: the other date is
// checked too, after the one being left, so that a date that is no date is named as such
// rather than compared.
void TfrmLogCtrlAces::depDePeriodoExit(QObject*) {
    Vd_DataIni(false);
    Vd_DataFim(false);
    Vd_Data();
}

void TfrmLogCtrlAces::depAtePeriodoExit(QObject*) {
    Vd_DataFim(false);
    Vd_DataIni(false);
    Vd_Data();
}
