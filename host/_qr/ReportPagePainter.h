#pragma once

#include "ReportRows.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>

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

    // Reads and draws every row; the last page is then complete.
    void Paint(TReportRows& rows);
    // Ends the painting, which sends the pages out. Raises Exception when that fails.
    void Finish();

private:
    struct TSpan {
        double x;
        double width;
    };
    // A font with its measures on the device.
    struct TTextStyle {
        QFont font;
        QFontMetricsF metrics;
        double lineHeight;
    };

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

    QPagedPaintDevice& device_;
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
};
