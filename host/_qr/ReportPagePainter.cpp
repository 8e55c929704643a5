#include "ReportPagePainter.h"

#include "_rtl/Exceptions.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QTextBoundaryFinder>

namespace {

const QString noRows = QStringLiteral("Nenhum registro encontrado.");
const QString continued = QStringLiteral(" (continuação)");
constexpr double cellPaddingMm = 1.2;
constexpr double gapMm = 2;
constexpr double lineSpacing = 1.3;
constexpr double titlePoints = 14;
constexpr double subtitlePoints = 11;
constexpr double textPoints = 9;
// Where glyphs are put in a PDF: a 1200th of an inch, far below what any printer or zoom shows.
constexpr double glyphGridPerInch = 1200;

Qt::Alignment AlignmentOf(TColumnAlignment alignment) {
    switch (alignment) {
    case TColumnAlignment::Center:
        return Qt::AlignHCenter;
    case TColumnAlignment::Right:
        return Qt::AlignRight;
    case TColumnAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Where a text of the given advance starts in a room that starts at x.
double Aligned(double x, double room, double advance, Qt::Alignment alignment) {
    if (alignment & Qt::AlignRight)
        return x + room - advance;
    if (alignment & Qt::AlignHCenter)
        return x + (room - advance) / 2;
    return x;
}

// A stretch of a line's glyphs, as a line of its own.
void CopyGlyphs(const TGlyphLine& from, qsizetype start, qsizetype length, TGlyphLine& to) {
    to.glyphs = from.glyphs.mid(start, length);
    to.advances = from.advances.mid(start, length);
    to.steps = from.steps.mid(start, length);
    to.width = 0;
    for (const double advance : std::as_const(to.advances))
        to.width += advance;
}

} // namespace

TReportPagePainter::TReportPagePainter(TReportCanvas& canvas, TReportHeading heading,
                                       TReportProgress* progress)
    : canvas_(canvas)
    , device_(canvas.Device())
    , progress_(progress)
    , cellPadding_(Millimetres(cellPaddingMm))
    , heading_(std::move(heading))
    , title_(StyleOf(titlePoints, true))
    , subtitle_(StyleOf(subtitlePoints, true))
    , text_(StyleOf(textPoints, false))
    , bold_(StyleOf(textPoints, true)) {}

double TReportPagePainter::Millimetres(double mm) const {
    return mm * device_.logicalDpiY() / 25.4;
}

QFont TReportPagePainter::FontOf(double points, bool bold) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(points);
    font.setBold(bold);
    // Ligatures would put "ﬁ" in the place of "fi" in the PDF's text, which searching and
    // copying then miss.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QList<QFont> TReportPagePainter::Fonts() {
    return {FontOf(titlePoints, true), FontOf(subtitlePoints, true), FontOf(textPoints, false),
            FontOf(textPoints, true)};
}

TReportPagePainter::TTextStyle TReportPagePainter::StyleOf(double points, bool bold) const {
    const QFont font = FontOf(points, bold);
    const QFontMetricsF metrics(font, &device_);
    // Only a PDF takes glyph runs as text; a preview's pictures and other printers get them
    // as outlines, and keep drawText. A PDF written directly lays its pages out on a PDF device
    // of Qt's too.
    const QPaintEngine* engine = device_.paintEngine();
    std::unique_ptr<TReportGlyphs> glyphs;
    if (engine && engine->type() == QPaintEngine::Pdf)
        glyphs =
            std::make_unique<TReportGlyphs>(QFont(font, &device_), device_.logicalDpiX() / glyphGridPerInch);
    const double lineHeight = metrics.height() * lineSpacing;
    return TTextStyle{font, metrics, lineHeight, (lineHeight - metrics.height()) / 2 + metrics.ascent(),
                      std::move(glyphs)};
}

void TReportPagePainter::LayOutColumns(const TReportLayout& layout) {
    double fixed = 0;
    double shares = 0;
    for (const TReportColumn& column : layout.columns) {
        if (column.widthInMillimetres)
            fixed += Millimetres(column.width);
        else
            shares += column.width;
    }
    const double rest = std::max(0.0, device_.width() - fixed);
    double x = 0;
    for (const TReportColumn& column : layout.columns) {
        const double width =
            column.widthInMillimetres ? Millimetres(column.width) : rest * column.width / shares;
        columns_ << TSpan{x, width};
        columnHeadings_ << column.heading;
        columnAlignments_ << AlignmentOf(column.alignment);
        x += width;
    }
}

void TReportPagePainter::Paint(const TReportLayout& layout, TReportRowQueue& rows) {
    Begin(layout);
    QList<TRowTexts> block;
    while (rows.Take(block)) {
        for (const TRowTexts& row : std::as_const(block))
            AddRow(row);
        if (progress_) {
            progress_->rows.store(count_, std::memory_order_relaxed);
            progress_->pages.store(page_, std::memory_order_relaxed);
            if (progress_->stopRequested.load(std::memory_order_relaxed))
                Abort();
        }
    }
    End();
    if (progress_)
        progress_->pages.store(page_, std::memory_order_relaxed);
}

void TReportPagePainter::LayOut(const TReportLayout& layout) {
    layout_ = &layout;
    LayOutColumns(layout);
    cells_.resize(columns_.size());
    grouped_ = layout.Grouped();
    bodyBottom_ = device_.height() - text_.lineHeight - Millimetres(gapMm);
}

void TReportPagePainter::Begin(const TReportLayout& layout) {
    LayOut(layout);
    page_ = 1;
    StartPage();
}

void TReportPagePainter::Resume(const TReportLayout& layout, const TReportPageStart& start) {
    LayOut(layout);
    page_ = start.page;
    headingBottom_ = start.headingBottom;
    count_ = start.row;
    groupCount_ = start.groupRows;
    y_ = start.y;
    bodyTop_ = start.bodyTop;
    groupHeading_ = start.groupHeading;
}

// Only a painter whose pages are being counted keeps where each row starts: a copy of the
// group's heading for every row would be a cost for nothing elsewhere.
void TReportPagePainter::NoteRowStart() {
    if (!PageStarted)
        return;
    rowStart_.row = count_;
    rowStart_.page = page_;
    rowStart_.groupRows = groupCount_;
    rowStart_.y = y_;
    rowStart_.bodyTop = bodyTop_;
    rowStart_.headingBottom = headingBottom_;
    rowStart_.groupHeading = groupHeading_;
}

void TReportPagePainter::AddRow(const TRowTexts& row) {
    NoteRowStart();
    const int lines = LayRow(row.cells);
    const double height = lines * text_.lineHeight;
    // A row taller than a page cannot move whole: its lines go on over the pages.
    const bool wholeOnAPage = height <= BodyHeight();
    if (row.opensGroup) {
        if (count_ > 0)
            CloseGroup(layout_->group.countLabel, groupCount_);
        groupCount_ = 0;
        OpenGroup(row.groupHeading, wholeOnAPage ? height : text_.lineHeight);
    }
    ++count_;
    ++groupCount_;
    if (wholeOnAPage)
        Reserve(height);
    for (int line = 0; line < lines; ++line) {
        if (!wholeOnAPage)
            Reserve(text_.lineHeight);
        DrawRowLine(line);
        y_ += text_.lineHeight;
    }
}

void TReportPagePainter::End() {
    NoteRowStart();
    if (count_ == 0) {
        DrawLine(noRows, bold_);
    } else {
        if (layout_->Grouped())
            CloseGroup(layout_->group.countLabel, groupCount_);
        Reserve(text_.lineHeight + Millimetres(gapMm));
        DrawRule();
        DrawLine(QStringLiteral("%1: %2").arg(layout_->totalLabel, ReportValueText::CountText(count_)),
                 bold_);
    }
    FinishPage();
}

void TReportPagePainter::StartPage() {
    y_ = 0;
    // Every page's heading is the first page's, which a canvas may have kept.
    if (canvas_.BeginSamePart(TReportCanvas::TSamePart::Heading)) {
        for (qsizetype i = 0; i < heading_.titles.size(); ++i)
            DrawLine(heading_.titles[i], i == 0 ? title_ : subtitle_);
        for (const QString& line : heading_.lines)
            DrawLine(line, text_);
        y_ += Millimetres(gapMm);

        for (qsizetype column = 0; column < columns_.size(); ++column)
            DrawCell(columns_[column], columnHeadings_[column], bold_, columnAlignments_[column]);
        y_ += bold_.lineHeight;
        DrawRule();
        canvas_.EndSamePart();
        sameHeadingBottom_ = y_;
    } else {
        y_ = sameHeadingBottom_;
    }
    headingBottom_ = y_;
    if (!groupHeading_.isEmpty())
        DrawLine(groupHeading_ + continued, bold_);
    bodyTop_ = y_;
}

void TReportPagePainter::FinishPage() {
    const double footTop = device_.height() - text_.lineHeight;
    canvas_.DrawLine(QPointF(0, footTop), QPointF(device_.width(), footTop), Millimetres(0.2));
    y_ = footTop;
    const TSpan line{0, double(device_.width())};
    QString number = QStringLiteral("Página %1").arg(page_);
    if (heading_.pageCount > 0) {
        DrawCell(line, QStringLiteral("%1 de %2").arg(number).arg(heading_.pageCount), text_, Qt::AlignLeft);
    } else if (text_.glyphs && canvas_.DefersPageCount()) {
        // The count is known only once the last page is done; the canvas puts it in afterwards.
        number += QStringLiteral(" de");
        DrawCell(line, number, text_, Qt::AlignLeft);
        const double after = text_.metrics.horizontalAdvance(number + QLatin1Char(' '));
        canvas_.DrawPageCount(*text_.glyphs, QPointF(cellPadding_ + after, y_ + text_.baseline));
    } else {
        DrawCell(line, number, text_, Qt::AlignLeft);
    }
    if (heading_.issued.isValid() && canvas_.BeginSamePart(TReportCanvas::TSamePart::Issued)) {
        DrawCell(line,
                 QStringLiteral("Emitido em %1")
                     .arg(heading_.issued.toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm"))),
                 text_, Qt::AlignRight);
        canvas_.EndSamePart();
    }
    y_ += text_.lineHeight;
}

// A page that already has rows below its heading goes on to the next when the height does not
// fit; an empty body takes whatever comes, so that no height can make pages without end.
void TReportPagePainter::Reserve(double height) {
    if (y_ + height <= bodyBottom_ || y_ <= bodyTop_)
        return;
    FinishPage();
    if (!canvas_.NewPage())
        throw Exception(QStringLiteral("Não foi possível começar a página %1 do relatório.").arg(page_ + 1));
    ++page_;
    if (PageStarted)
        PageStarted(rowStart_);
    StartPage();
}

void TReportPagePainter::DrawLine(const QString& text, const TTextStyle& style, Qt::Alignment alignment) {
    DrawCell(TSpan{0, double(device_.width())}, text, style, alignment);
    y_ += style.lineHeight;
}

// One line of text (a column's heading, a line across the page), cut short with "…" when it
// does not fit. Drawn at its baseline: text in a rectangle would go through line breaking, which
// a single line does not need.
void TReportPagePainter::DrawCell(const TSpan& span, const QString& text, const TTextStyle& style,
                                  Qt::Alignment alignment) {
    const double padding = cellPadding_;
    const double width = std::max(0.0, span.width - 2 * padding);
    const double baseline = y_ + style.baseline;
    if (style.glyphs && style.glyphs->Lay(text, line_) &&
        (line_.width <= width || style.glyphs->Elide(line_, width))) {
        canvas_.DrawGlyphs(*style.glyphs, line_,
                           QPointF(Aligned(span.x + padding, width, line_.width, alignment), baseline));
        return;
    }
    QString shown = text.simplified();
    double x = span.x + padding;
    // Measuring is a good part of the cost of a cell: a left-aligned text that fits even in
    // its widest glyphs is not measured.
    const bool surelyFits = shown.size() * style.metrics.maxWidth() <= width;
    if (!surelyFits || !(alignment & Qt::AlignLeft)) {
        double advance = style.metrics.horizontalAdvance(shown);
        if (advance > width) {
            shown = style.metrics.elidedText(shown, Qt::ElideRight, width);
            advance = style.metrics.horizontalAdvance(shown);
        }
        x = Aligned(x, width, advance, alignment);
    }
    canvas_.DrawText(style.font, QPointF(x, baseline), shown);
}

int TReportPagePainter::LayRow(const QStringList& texts) {
    int lines = 1;
    for (qsizetype column = 0; column < columns_.size(); ++column) {
        TCell& cell = cells_[column];
        LayCell(cell, columns_[column], texts[column], columnAlignments_[column]);
        lines = std::max(lines, cell.LineCount());
    }
    return lines;
}

// Most cells fit their column and are laid once, as one line; only a text that does not fit
// is broken into lines.
void TReportPagePainter::LayCell(TCell& cell, const TSpan& span, const QString& text,
                                 Qt::Alignment alignment) {
    const double width = std::max(0.0, span.width - 2 * cellPadding_);
    cell.lines.clear();
    cell.advance = -1;
    cell.asGlyphs = text_.glyphs && text_.glyphs->Lay(text, cell.glyphs);
    if (cell.asGlyphs) {
        // The glyphs are the characters of the text with its white space collapsed, one each.
        if (cell.glyphs.width > width) {
            cell.text = text.simplified();
            cell.lines = Wrapped(PiecesOf(cell.text, cell.glyphs), width);
        }
        return;
    }
    cell.text = text.simplified();
    // Measuring is a good part of the cost of a cell: a left-aligned text that fits even in
    // its widest glyphs is not measured.
    if (cell.text.size() * text_.metrics.maxWidth() <= width && (alignment & Qt::AlignLeft))
        return;
    cell.advance = text_.metrics.horizontalAdvance(cell.text);
    if (cell.advance > width)
        cell.lines = Wrapped(PiecesOf(cell.text), width);
}

// Breaks between words, the space at a break on neither line, and within a word only when the
// word alone is wider than the line, after as much of it as fits (a character at least). The
// same for both ways of drawing, so that a printed page breaks its texts where the PDF's does.
// Qt's line breaking (QTextLayout) would take more time than the rest of the row, and breaks at
// hyphens and signs too, which the glyphs' lines would then have to follow.
QList<TReportPagePainter::TStretch> TReportPagePainter::Wrapped(const QList<TPiece>& pieces, double width) {
    QList<TStretch> lines;
    const qsizetype count = pieces.size();
    qsizetype first = 0;
    while (first < count) {
        double used = 0;
        qsizetype end = first;
        qsizetype lastSpace = -1;
        while (end < count && used + pieces[end].advance <= width) {
            if (pieces[end].space)
                lastSpace = end;
            used += pieces[end].advance;
            ++end;
        }
        qsizetype next = end;
        if (end < count && pieces[end].space) {
            next = end + 1;
        } else if (end < count && lastSpace > first) {
            end = lastSpace;
            next = lastSpace + 1;
        } else if (end == first) {
            next = end = first + 1;
        }
        const qsizetype start = pieces[first].stretch.start;
        const TStretch& last = pieces[end - 1].stretch;
        lines << TStretch{start, last.start + last.length - start};
        first = next;
    }
    return lines;
}

// A glyph for each character, as TReportGlyphs lays them.
QList<TReportPagePainter::TPiece> TReportPagePainter::PiecesOf(const QString& text,
                                                               const TGlyphLine& glyphs) {
    const qsizetype count = std::min(text.size(), glyphs.advances.size());
    QList<TPiece> pieces;
    pieces.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        pieces << TPiece{{i, 1}, glyphs.advances[i], text[i] == u' '};
    return pieces;
}

// The text's characters with their marks, each measured as drawText draws it.
QList<TReportPagePainter::TPiece> TReportPagePainter::PiecesOf(const QString& text) const {
    QList<TPiece> pieces;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        const QStringView piece = QStringView(text).mid(start, end - start);
        pieces << TPiece{{start, end - start},
                         text_.metrics.horizontalAdvance(piece.toString()),
                         piece.size() == 1 && piece[0] == u' '};
        start = end;
    }
    return pieces;
}

void TReportPagePainter::DrawRowLine(int line) {
    for (qsizetype column = 0; column < columns_.size(); ++column)
        DrawCellLine(cells_[column], columns_[column], line, columnAlignments_[column]);
}

void TReportPagePainter::DrawCellLine(const TCell& cell, const TSpan& span, int line,
                                      Qt::Alignment alignment) {
    if (line >= cell.LineCount())
        return;
    const double width = std::max(0.0, span.width - 2 * cellPadding_);
    const double x = span.x + cellPadding_;
    const double baseline = y_ + text_.baseline;
    const TStretch* stretch = cell.lines.isEmpty() ? nullptr : &cell.lines[line];
    if (cell.asGlyphs) {
        const TGlyphLine* glyphs = &cell.glyphs;
        if (stretch) {
            CopyGlyphs(cell.glyphs, stretch->start, stretch->length, line_);
            glyphs = &line_;
        }
        canvas_.DrawGlyphs(*text_.glyphs, *glyphs,
                           QPointF(Aligned(x, width, glyphs->width, alignment), baseline));
        return;
    }
    const QString shown = stretch ? cell.text.mid(stretch->start, stretch->length) : cell.text;
    double start = x;
    if (!(alignment & Qt::AlignLeft)) {
        const double advance =
            stretch || cell.advance < 0 ? text_.metrics.horizontalAdvance(shown) : cell.advance;
        start = Aligned(x, width, advance, alignment);
    }
    canvas_.DrawText(text_.font, QPointF(start, baseline), shown);
}

// Below the headings of a page that a group goes on on, with the line that says so.
double TReportPagePainter::BodyHeight() const {
    return bodyBottom_ - headingBottom_ - (grouped_ ? bold_.lineHeight : 0);
}

void TReportPagePainter::DrawRule() {
    canvas_.DrawLine(QPointF(0, y_), QPointF(device_.width(), y_), Millimetres(0.2));
    y_ += Millimetres(0.5);
}

void TReportPagePainter::OpenGroup(const QString& heading, double firstRowHeight) {
    Reserve(Millimetres(gapMm / 2) + bold_.lineHeight + firstRowHeight);
    y_ += Millimetres(gapMm / 2);
    DrawLine(heading, bold_);
    groupHeading_ = heading;
}

void TReportPagePainter::CloseGroup(const QString& countLabel, int count) {
    Reserve(bold_.lineHeight);
    DrawLine(QStringLiteral("%1: %2").arg(countLabel, ReportValueText::CountText(count)), bold_,
             Qt::AlignRight);
    groupHeading_.clear();
}
