#pragma once

#include "ReportLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

// Reads report layouts: one JSON file a layout, in UTF-8.
//
//   {
//     "name": "Por filial",                 shown in the screen's list of layouts (required)
//     "title": "Log Controle de Acesso",    the report's title (optional)
//     "orientation": "landscape",           "portrait" (the default) or "landscape"
//     "query": {                            one text per dialect; "default" is required, and
//       "default": "SELECT ...",            "interbase", "oracle" and "mssql" replace it on
//       "mssql": ["SELECT ...", "FROM ..."] those engines. A text is a string or an array of
//     },                                    lines.
//     "columns": [                          at least one
//       { "field": "DTCTRLACES",            the query's column (required)
//         "heading": "Data",                the column's heading (default: the field)
//         "width": "32mm",                  "<n>mm", or a share "<n>%" (or a plain number) of
//                                           what the millimetre columns leave; default 1
//         "align": "right",                 "left" (the default), "center" or "right"
//         "format": "number",               "text", "date" (dd/MM/yyyy), "datetime"
//         "decimals": 2 }                   (dd/MM/yyyy HH:mm:ss) or "number", with "decimals"
//     ],                                    (default 2); none: after the value's own type
//     "group": {                            optional: rows with the same value of "field",
//       "field": "CDFILIAL",                which the query orders, form a group
//       "heading": "Filial {CDFILIAL}[ – {NMFILIAL}]",  above each group; {FIELD} is replaced
//                                           by the group's value, a part in [ ] is left out
//                                           when none of its fields has a value
//       "count": "Registros da filial" },   labels the group's row count
//     "lookups": {                          optional: fields that the query does not give,
//       "DSCTRLACES": {"key": "IDCTRLACES"} looked up by the value of the query's "key" among
//     },                                    the values the screen gives (see TReportLookup)
//     "total": "Total de registros"         labels the final row count
//   }
class TReportLayoutReader {
public:
    // Reads one layout. Raises Exception naming the file and what is wrong with it.
    static TReportLayout Read(const QString& path);

    // The layout files of a report, ordered by file name. They are looked for in
    // <resource root>/reports/<code>/ of every registered package, in <code>/ of the program's
    // report folders (reports/ beside it, share/retaguarda/reports/ where it is installed) and in <code>/ of
    // the folder named by the setting reports/folder; a file in a later place replaces one of the same name
    // in an earlier one, so that an installation can change a layout that a package brings.
    static QStringList Files(const QString& reportCode);

    // Reads every layout of a report, in the order of Files.
    static QList<TReportLayout> ForReport(const QString& reportCode);
};
