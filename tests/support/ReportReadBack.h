#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// Report files read back as a spreadsheet program reads them, by read_report.py beside this
// file: a CSV through Python's csv module, an .xlsx unzipped and its sheets' XML read.
namespace ReportReadBack {

// Whether python3 is there to read them.
bool Available();

// The CSV's rows, each a list of its fields. Fails the test when the file cannot be read.
QList<QStringList> CsvRows(const QString& path);

// The workbook's sheets: {"name", "frozen", "widths", "rows"}, as read_report.py tells them.
QJsonArray XlsxSheets(const QString& path);

// A cell of a sheet's row (null past its end).
QJsonValue CellAt(const QJsonObject& sheet, int row, int column);
// The date and time a spreadsheet shows for a date cell's number.
QDateTime StampOfSerial(double serial);
// A sheet's row as the CSV writes its fields: texts as they are, numbers with a decimal
// comma and `decimals` places where given, dates dd/MM/yyyy and time stamps with the time.
QStringList RowAsCsvFields(const QJsonArray& row, int columnCount, const QList<int>& decimals = {});

} // namespace ReportReadBack
