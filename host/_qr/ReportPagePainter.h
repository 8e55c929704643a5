#pragma once

#include "ReportGlyphs.h"
#include "ReportLayout.h"
#include "ReportRowQueue.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>

#include <memory>

// What every page of a report shows above its columns: the titles, the first one large, and
// the lines that tell the filters chosen.
struct TReportHeading {
    QStringList titles;
    QStringList lines;
};

// Draws a report's rows onto the pages of a printer or a PDF as they are read, so that the
// pages go out one by one and nothing grows with the number of rows. Every page carries the
// heading and the columns' headings and ends with its number; groups get their heading
// (again, marked as continued, at the top of a page that they go on on) and their row count,
// the report its final row count.
class TReportPagePainter {
public:
    // Starts painting on the device. Raises Exception when the device cannot be painted on.
    TReportPagePainter(QPagedPaintDevice& device, TReportHeading heading);

    // Draws every row that comes through the queue; the last page is then complete. Raises
    // EAbort when the rows stopped short.
    void Paint(const TReportLayout& layout, TReportRowQueue& rows);
    // Ends the painting, which sends the pages out. Raises Exception when that fails.
    void Finish();

private:
    struct TSpan {
        double x;
        double width;
    };
    // A font with its measures on the device, and its glyphs when the device is a PDF.
    struct TTextStyle {
        QFont font;
        QFontMetricsF metrics;
        double lineHeight;
        // From the top of a line to the baseline of its text.
        double baseline;
        std::unique_ptr<TReportGlyphs> glyphs;
    };

    TTextStyle StyleOf(double points, bool bold) const;
    double Millimetres(double mm) const;
    void LayOutColumns(const TReportLayout& layout);

    void StartPage();
    void FinishPage();
    void Reserve(double height);
    void DrawLine(const QString& text, const TTextStyle& style, Qt::Alignment alignment = Qt::AlignLeft);
    void DrawCell(const TSpan& span, const QString& text, const TTextStyle& style, Qt::Alignment alignment);
    void QueueGlyphs(const TTextStyle& style, QPointF origin);
    void FlushGlyphs();
    void DrawRule();
    void OpenGroup(const QString& heading);
    void CloseGroup(const QString& countLabel, int count);

    QPagedPaintDevice& device_;
    double cellPadding_ = 0;
    QPainter painter_;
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
    // The style whose font the painter has, so that a font is set only when it changes.
    const TTextStyle* fontStyle_ = nullptr;
    // The glyphs that wait to be drawn; texts go out in the order they were drawn in.
    TReportGlyphs* queuedGlyphs_ = nullptr;
    TGlyphLine line_;
};
