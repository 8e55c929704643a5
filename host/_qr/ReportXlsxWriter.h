#pragma once

#include "ReportPagePainter.h"
#include "ReportRows.h"
#include "ReportStagedFile.h"

#include <QString>

// Writes a report's rows as an Excel workbook (.xlsx) with libxlsxwriter, row by row in its
// constant-memory mode, so that a report of any length holds only the row under way. Each
// sheet starts with the report's heading (titles, then the lines that tell the choices),
// then the columns' headings, frozen above the rows. Codes and other texts stay texts
// ("0001" stays 0001, "=SOMA(A1)" is no formula), numbers are numbers and dates real dates
// (dd/mm/aaaa, with hh:mm:ss for a time stamp). The rows are those of the CSV; where they
// pass what one sheet holds they go on in a further sheet under the same headings.
class TReportXlsxWriter {
public:
    // The lines of one worksheet, the format's own limit.
    static constexpr int SheetLines = 1048576;

    // Writes the workbook into the file's staging place, its temporary files beside it.
    // Raises Exception, naming the file, when the workbook cannot be written.
    static void Write(TReportRows& rows, const TReportHeading& heading, const TReportStagedFile& file,
                      int sheetLines = SheetLines);
};
