#pragma once

#include <QString>
#include <QStringList>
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

// What a list choice holds, for the texts that tell the user: the picked rows by the names the
// user knows them by, in the list's order, and how many rows the list offered (0 when that is
// not known).
struct TPicked {
    QStringList names;
    int total = 0;
};
// How those texts name the rows: "filial" and "filiais", feminine; "caixa" and "caixas".
struct TPickedNoun {
    QString singular;
    QString plural;
    bool feminine = true;
};

// In one line, for a status bar: "Nenhuma função escolhida", "1 de 46 funções: Sangria",
// "3 de 46 funções: Cancela Cupom, Sangria, Abrir Gaveta", "Todas as 46 funções"; past ten
// names "… e mais 12". Without the total: "2 filiais: 0001, 0003".
QString PickedLine(const TPicked& picked, const TPickedNoun& noun);
// The same for a tooltip, where a line too long to read at a glance goes one name to a line
// under its count.
QString PickedToolTip(const TPicked& picked, const TPickedNoun& noun);

} // namespace Pesqlista
