#pragma once

#include "ReportCanvas.h"
#include "ReportGlyphs.h"
#include "ReportLayout.h"
#include "ReportProgress.h"
#include "ReportRowQueue.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QStringList>

#include <memory>

// What every page of a report shows above its columns: the titles, the first one large, and
// the lines that tell the filters chosen.
struct TReportHeading {
    QStringList titles;
    QStringList lines;
};

// Draws a report's rows onto the pages of a canvas (a printer, a preview, a PDF) as they are
// read, so that the pages go out one by one and nothing grows with the number of rows. Every page carries the
// heading and the columns' headings and ends with its number; groups get their heading
// (again, marked as continued, at the top of a page that they go on on) and their row count,
// the report its final row count.
class TReportPagePainter {
public:
    // progress, when given, is told the rows and pages done after each block of rows, and its
    // stop request ends the painting.
    TReportPagePainter(TReportCanvas& canvas, TReportHeading heading, TReportProgress* progress = nullptr);

    // The fonts that the pages are drawn in.
    static QList<QFont> Fonts();

    // Draws every row that comes through the queue; the last page is then complete. Raises
    // EAbort when the rows stopped short or a stop was requested.
    void Paint(const TReportLayout& layout, TReportRowQueue& rows);

private:
    struct TSpan {
        double x;
        double width;
    };
    // A font with its measures on the device, and its glyphs when the canvas is a PDF.
    struct TTextStyle {
        QFont font;
        QFontMetricsF metrics;
        double lineHeight;
        // From the top of a line to the baseline of its text.
        double baseline;
        std::unique_ptr<TReportGlyphs> glyphs;
    };

    static QFont FontOf(double points, bool bold);
    TTextStyle StyleOf(double points, bool bold) const;
    double Millimetres(double mm) const;
    void LayOutColumns(const TReportLayout& layout);

    void StartPage();
    void FinishPage();
    void Reserve(double height);
    void DrawLine(const QString& text, const TTextStyle& style, Qt::Alignment alignment = Qt::AlignLeft);
    void DrawCell(const TSpan& span, const QString& text, const TTextStyle& style, Qt::Alignment alignment);
    void DrawRule();
    void OpenGroup(const QString& heading);
    void CloseGroup(const QString& countLabel, int count);

    TReportCanvas& canvas_;
    QPaintDevice& device_;
    TReportProgress* progress_;
    double cellPadding_ = 0;
    TReportHeading heading_;
    const TTextStyle title_, subtitle_, text_, bold_;
    QStringList columnHeadings_;
    QList<Qt::Alignment> columnAlignments_;
    QList<TSpan> columns_;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    double y_ = 0;
    int page_ = 0;
    QString groupHeading_;
    TGlyphLine line_;
};
