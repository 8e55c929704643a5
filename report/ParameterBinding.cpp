// The report query's parameters: a pair for each filter (the code list, or the all flag) and
// the two ends of the period.
#include "ReportFilters.h"

#include "screen/TfrmLogCtrlAces.h"

#include "_db/Params.h"
#include "_mrv/TDateEditPlus.h"
#include "_qr/Qrddlgs.h"

#include <QRadioButton>

namespace {
const QString allMarker = QStringLiteral("T");

// A pair is set only as a whole: with one of its names missing neither is touched. The list
// choice alone decides; the string is not read while it is unchecked.
void bindPair(TParams& params, const TReportFilter& filter) {
    if (!Qrddlgs::ExistParam(params, filter.listParam) || !Qrddlgs::ExistParam(params, filter.allParam))
        return;
    if (filter.listChoice->isChecked()) {
        params.ParamByName(filter.listParam).setAsString(*filter.choices);
        params.ParamByName(filter.allParam).setAsString(QString());
    } else {
        params.ParamByName(filter.allParam).setAsString(allMarker);
        params.ParamByName(filter.listParam).setAsString(QString());
    }
}

// Typed as a date: the edits keep no time of day, and a query compares the day.
void bindDate(TParams& params, const QString& name, const TDateEditPlus* edit) {
    if (Qrddlgs::ExistParam(params, name))
        params.ParamByName(name).setAsDate(edit->GetDate().date());
}
} // namespace

void TfrmLogCtrlAces::rpddPadraoBeforeGetQueryParams(TParams& Params, bool&) {
    for (const TReportFilter& filter : ReportFilters(*this))
        bindPair(Params, filter);
    bindDate(Params, QStringLiteral("P_DATAINI"), depDePeriodo);
    bindDate(Params, QStringLiteral("P_DATAFIN"), depAtePeriodo);
}
