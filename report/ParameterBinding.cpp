// The report query's parameters: a pair for each filter (the code list, or the all flag) and
// the two ends of the period.
#include "screen/TfrmLogCtrlAces.h"

#include "module/Cli_acl47100.h"

#include "_db/Params.h"
#include "_mrv/TDateEditPlus.h"
#include "_qr/Qrddlgs.h"

#include <QRadioButton>

namespace {
const QString allMarker = QStringLiteral("T");

// A pair is set only as a whole: with one of its names missing neither is touched. The list
// choice alone decides; the string is not read while it is unchecked.
void bindPair(TParams& params, const QString& listParam, const QString& allParam,
              const QRadioButton* listChoice, const QString& choices) {
    if (!Qrddlgs::ExistParam(params, listParam) || !Qrddlgs::ExistParam(params, allParam))
        return;
    if (listChoice->isChecked()) {
        params.ParamByName(listParam).setAsString(choices);
        params.ParamByName(allParam).setAsString(QString());
    } else {
        params.ParamByName(allParam).setAsString(allMarker);
        params.ParamByName(listParam).setAsString(QString());
    }
}

// Typed as a date: the edits keep no time of day, and a query compares the day.
void bindDate(TParams& params, const QString& name, const TDateEditPlus* edit) {
    if (Qrddlgs::ExistParam(params, name))
        params.ParamByName(name).setAsDate(edit->GetDate().date());
}
} // namespace

void TfrmLogCtrlAces::rpddPadraoBeforeGetQueryParams(TParams& Params, bool&) {
    using namespace Cli_acl47100;
    bindPair(Params, QStringLiteral("P_CDFILIAL"), QStringLiteral("P_TCDFILIAL"), rbtListaFilial, stFilial);
    bindPair(Params, QStringLiteral("P_CDCAIXA"), QStringLiteral("P_TCDCAIXA"), rbtListaCaixa, stCaixa);
    bindPair(Params, QStringLiteral("P_IDOPERFOS"), QStringLiteral("P_TIDOPERFOS"), rbtListaPermissao,
             stPermissao);
    bindDate(Params, QStringLiteral("P_DATAINI"), depDePeriodo);
    bindDate(Params, QStringLiteral("P_DATAFIN"), depAtePeriodo);
}
