#include "ReportCsvWriter.h"

#include <QStringList>
#include <algorithm>

namespace {

bool NeedsQuotes(const QString& field) {
    return std::any_of(field.cbegin(), field.cend(), [](QChar c) {
        return c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
               c == QLatin1Char('\r');
    });
}

QString Quoted(QString field) {
    if (!NeedsQuotes(field))
        return field;
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

void WriteLine(QIODevice& device, const QStringList& fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted << Quoted(field);
    device.write((quoted.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8());
}

} // namespace

void TReportCsvWriter::Write(TReportRows& rows, QIODevice& device) {
    device.write("\xEF\xBB\xBF");
    QStringList headings;
    for (const TReportColumn& column : rows.Layout().columns)
        headings << column.heading;
    WriteLine(device, headings);

    const int columnCount = int(headings.size());
    QStringList fields;
    while (rows.Next()) {
        fields.clear();
        for (int column = 0; column < columnCount; ++column)
            fields << rows.ColumnText(column, ReportValueText::TNumberStyle::Plain);
        WriteLine(device, fields);
    }
}
