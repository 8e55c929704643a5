#pragma once

#include "ReportRows.h"

#include <QIODevice>

// Writes a report's rows as a spreadsheet in Brazil reads them: UTF-8 with a byte order mark,
// ";" between fields, the columns' headings first, dates dd/MM/yyyy and a decimal comma.
// A field that holds ";", quotes or a line break is quoted, its quotes doubled. A text that
// a spreadsheet would take for a formula (one that begins with "=", "+", "-", "@", a tab or a
// carriage return: a log note "=SOMA(A1:A9)") is quoted with a single quote before it, so
// that it opens as the text it is; numbers keep their sign.
class TReportCsvWriter {
public:
    static void Write(TReportRows& rows, QIODevice& device);
};
