#pragma once

#include "ReportCanvas.h"
#include "ReportGlyphs.h"
#include "ReportLayout.h"
#include "ReportProgress.h"
#include "ReportRowQueue.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

// What every page of a report shows above its columns: the titles, the first one large, and
// the lines that tell the filters chosen and when the report was issued.
struct TReportHeading {
    QStringList titles;
    QStringList lines;
    // When the report was issued, at the foot of every page; none when invalid.
    QDateTime issued;
    // The report's pages when they are known before the first is drawn, for "Página N de M";
    // 0 when not.
    int pageCount = 0;
};

// Where the painting of a page can take up again: the painter's state at the start of the row,
// or of the report's end after its last row, during which the page began.
struct TReportPageStart {
    // The rows drawn before that row.
    int row = 0;
    // The page under way then, the one before the page begun.
    int page = 1;
    int groupRows = 0;
    double y = 0;
    double bodyTop = 0;
    double headingBottom = 0;
    QString groupHeading;
};

// Draws a report's rows onto the pages of a canvas (a printer, a preview, a PDF) as they are
// read, so that the pages go out one by one and nothing grows with the number of rows. Every
// page carries the heading and the columns' headings and ends with its number and the moment of
// issue; groups get their heading (again, marked as continued, at the top of a page that they go
// on on) and their row count, the report its final row count.
//
// A text too long for its column goes on over further lines of its row, broken between words
// (within a word only when the word alone is wider than the column), so that nothing is cut
// off: the row is as tall as its tallest cell. A row that does not fit the rest of a page
// starts the next one; one taller than a whole page goes on over the pages it takes, line by
// line.
//
// The rows come either through a queue (Paint) or one by one (Begin, AddRow, End). The same
// painter that draws the pages tells where each begins (PageStarted), and takes up the painting
// from there (Resume): a preview and a print count and find their pages with the very measures
// of the pages they draw.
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

    // Starts the first page.
    void Begin(const TReportLayout& layout);
    // Takes the painting up where a page began, as told by PageStarted; nothing is drawn until
    // the rows that follow make that page begin.
    void Resume(const TReportLayout& layout, const TReportPageStart& start);
    void AddRow(const TRowTexts& row);
    // After the last row: the final counts, and the last page's foot.
    void End();
    // The page under way.
    int Page() const { return page_; }
    int Rows() const { return count_; }

    // Told of each page from the second on as it begins.
    std::function<void(const TReportPageStart&)> PageStarted;

private:
    struct TSpan {
        double x;
        double width;
    };
    // A stretch of a text, in its characters.
    struct TStretch {
        qsizetype start;
        qsizetype length;
    };
    // What a line holds whole: a character, with the marks that go with it; or a space, where a
    // line may break.
    struct TPiece {
        TStretch stretch;
        double advance;
        bool space;
    };
    // A body cell of the row under way, laid out in the lines its column takes.
    struct TCell {
        // Laid as glyphs, or left to drawText.
        bool asGlyphs = false;
        TGlyphLine glyphs;
        // The text as shown, white space collapsed; for glyphs, only once it is wrapped.
        QString text;
        // The text's width, where it was measured; below 0 where it need not be.
        double advance = -1;
        // Its lines when it is wrapped, empty when it takes one.
        QList<TStretch> lines;
        int LineCount() const { return lines.isEmpty() ? 1 : int(lines.size()); }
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
    // What Begin and Resume both set up: the columns and the page's body.
    void LayOut(const TReportLayout& layout);

    void StartPage();
    void FinishPage();
    void Reserve(double height);
    void DrawLine(const QString& text, const TTextStyle& style, Qt::Alignment alignment = Qt::AlignLeft);
    void DrawCell(const TSpan& span, const QString& text, const TTextStyle& style, Qt::Alignment alignment);
    // Lays a row's texts out in their columns; returns the lines the row takes.
    int LayRow(const QStringList& texts);
    void LayCell(TCell& cell, const TSpan& span, const QString& text, Qt::Alignment alignment);
    // The lines of a text wider than `width`, from its pieces.
    static QList<TStretch> Wrapped(const QList<TPiece>& pieces, double width);
    QList<TPiece> PiecesOf(const QString& text) const;
    static QList<TPiece> PiecesOf(const QString& text, const TGlyphLine& glyphs);
    // Draws a line of each cell of the row that has one, at the current height.
    void DrawRowLine(int line);
    void DrawCellLine(const TCell& cell, const TSpan& span, int line, Qt::Alignment alignment);
    // What a page takes of rows below its headings.
    double BodyHeight() const;
    void DrawRule();
    // firstRowHeight: the room that the group's first row takes, which stays with its heading.
    void OpenGroup(const QString& heading, double firstRowHeight);
    void CloseGroup(const QString& countLabel, int count);
    void NoteRowStart();

    TReportCanvas& canvas_;
    QPaintDevice& device_;
    TReportProgress* progress_;
    double cellPadding_ = 0;
    TReportHeading heading_;
    const TTextStyle title_, subtitle_, text_, bold_;
    QStringList columnHeadings_;
    QList<Qt::Alignment> columnAlignments_;
    QList<TSpan> columns_;
    // Where the rows of a page start: below the columns' headings, and below the line that
    // tells a group that goes on.
    double headingBottom_ = 0;
    // Where the heading ends, the same on every page.
    double sameHeadingBottom_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    double y_ = 0;
    int page_ = 0;
    int count_ = 0;
    int groupCount_ = 0;
    const TReportLayout* layout_ = nullptr;
    QString groupHeading_;
    bool grouped_ = false;
    TReportPageStart rowStart_;
    TGlyphLine line_;
    QList<TCell> cells_;
};
