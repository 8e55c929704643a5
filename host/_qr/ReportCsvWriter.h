#pragma once

#include "ReportRows.h"

#include <QIODevice>

// Writes a report's rows as a spreadsheet in Brazil reads them: UTF-8 with a byte order mark,
// ";" between fields, the columns' headings first, dates dd/MM/yyyy and a decimal comma.
// A field that holds ";", quotes or a line break is quoted, its quotes doubled.
class TReportCsvWriter {
public:
    static void Write(TReportRows& rows, QIODevice& device);
};
