#pragma once

#include <QString>
#include <functional>

class TDataSource;
class TPesquisaListaDialog;

namespace Pesqlista {

// What separates the codes of a code list: the key values of the chosen rows, in the data
// set's order, with nothing around them ("0001,0003"). The suite's codes are digits,
// upper-case letters and "_", so no code holds it and a plain search for a code in the list
// finds exactly the chosen ones.
inline const QString CodeListSeparator = QStringLiteral(",");

// The multi-select lookup: lets the user check rows of the open data set behind
// `dataSource`, in a modal dialog captioned `title`. On entry the rows whose `keyField` value
// is one of the codes in `result` come checked. OK writes the `keyField` values of the
// checked rows into `result`, joined by CodeListSeparator (the empty text when none is
// checked); Cancel or closing the dialog leaves `result` as it was. An empty data set opens
// an empty list. `flag` is kept for the callers' sake and changes nothing.
//
// Raises Exception when there is no data source, no data set or a closed one behind it, or
// when the data set has no field `keyField`.
void PesquisaLista(TDataSource* dataSource, const QString& keyField, const QString& title, bool flag,
                   QString& result);

// Answers the next lookup without showing its dialog: a run without a user (a scheduled
// report) checks the rows of the codes it was given in the dialog, filled and checked as for
// the user, and says whether that is OK (true) or Cancel. An empty answer lifts one not used.
using TLookupAnswer = std::function<bool(TPesquisaListaDialog& dialog)>;
void AnswerNextLookup(TLookupAnswer answer);

} // namespace Pesqlista
