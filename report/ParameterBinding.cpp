// The report query's parameters: a pair for each filter (the code list, or the all flag) and
// the two ends of the period.
#include "screen/TfrmLogCtrlAces.h"

#include "module/Cli_acl47100.h"

#include "_db/Params.h"
#include "_mrv/TDateEditPlus.h"
#include "_qr/Qrddlgs.h"

using namespace Cli_acl47100;

namespace {
// A pair is set only as a whole: with one of its names missing neither is touched.
void bindPair(TParams& params, const QString& listName, const QString& allName, bool listChosen,
              const QString& choices) {
    if (!Qrddlgs::ExistParam(params, listName) || !Qrddlgs::ExistParam(params, allName))
        return;
    if (listChosen) {
        params.ParamByName(listName).setAsString(choices);
        params.ParamByName(allName).setAsString(QString());
    } else {
        params.ParamByName(allName).setAsString(QStringLiteral("T"));
        params.ParamByName(listName).setAsString(QString());
    }
}
} // namespace

void TfrmLogCtrlAces::rpddPadraoBeforeGetQueryParams(TParams& Params, bool&) {
    bindPair(Params, QStringLiteral("P_CDFILIAL"), QStringLiteral("P_TCDFILIAL"), rbtListaFilial->isChecked(),
             stFilial);
    bindPair(Params, QStringLiteral("P_CDCAIXA"), QStringLiteral("P_TCDCAIXA"), rbtListaCaixa->isChecked(),
             stCaixa);
    bindPair(Params, QStringLiteral("P_IDOPERFOS"), QStringLiteral("P_TIDOPERFOS"),
             rbtListaPermissao->isChecked(), stPermissao);
    if (Qrddlgs::ExistParam(Params, QStringLiteral("P_DATAINI")))
        Params.ParamByName(QStringLiteral("P_DATAINI")).setAsDate(depDePeriodo->GetDate().date());
    if (Qrddlgs::ExistParam(Params, QStringLiteral("P_DATAFIN")))
        Params.ParamByName(QStringLiteral("P_DATAFIN")).setAsDate(depAtePeriodo->GetDate().date());
}
