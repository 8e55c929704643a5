#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// Report files read back as a spreadsheet program reads them, by read_report.py beside this
// file: a CSV through Python's csv module, an .xlsx unzipped and its sheets' XML read. A PDF's
// words as pdftotext finds them.
namespace ReportReadBack {

// A word of a PDF, where it starts and ends across and down the page, in points, and its page
// (from 1).
struct TPdfWord {
    QString text;
    double left;
    double right;
    double top;
    double bottom;
    int page;
};
// The words of a PDF in their reading order, page after page; empty when pdftotext is not
// installed.
QList<TPdfWord> PdfWords(const QString& path);
// The first word of that text; null when there is none.
const TPdfWord* FindWord(const QList<TPdfWord>& words, const QString& text);
// The words of the column that starts where the first word `heading` does, in their reading
// order: on each page, the heading's and those below it down to the line that numbers the page
// ("Página").
QList<TPdfWord> ColumnWords(const QList<TPdfWord>& words, const QString& heading);
QStringList TextsOf(const QList<TPdfWord>& words);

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
