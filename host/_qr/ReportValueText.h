#pragma once

#include "ReportLayout.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

// The text of a query's value as a report shows it, in the Brazilian way: dates dd/MM/yyyy,
// a decimal comma. Dates that the engine hands over as ISO text ("2024-03-01 14:05:00") are
// read as dates; a value that does not fit the column's format is shown as it came.
namespace ReportValueText {

// Grouped: "1.234,50", for the printed page. Plain: "1234,50", which a spreadsheet reads as
// a number.
enum class TNumberStyle { Grouped, Plain };

QString Format(const TReportColumn& column, const QVariant& value, TNumberStyle style);

// For a value outside the columns (a group's heading), after its own type.
QString Automatic(const QVariant& value);

// A row count as the printed page shows it: "12.345".
QString CountText(int count);

// A value as a spreadsheet cell keeps it: what the column's format makes of it, with the
// text that Format shows only where the value stays a text.
struct TCell {
    enum class TKind { Empty, Text, Number, Date, DateTime };
    TKind kind = TKind::Empty;
    QString text;
    double number = 0;
    QDate date;
    QTime time;
};
TCell Cell(const TReportColumn& column, const QVariant& value);

} // namespace ReportValueText
