/*
 * Finds the page breaks by running the report's painter over a canvas that only measures, and
 * keeps the rows as UTF-8 and, for each page after the first, the painter's state just before the
 * row or closing lines that turned to it. PaintPage puts a new painter in that state and feeds it
 * stored rows until it leaves the page. mutex_ guards rows, starts and the complete flag, since
 * Build fills them while another thread draws.
 */
#include "ReportPageIndex.h"

#include "ReportOnePageCanvas.h"
#include "_rtl/Exceptions.h"

TReportPageIndex::TReportPageIndex(const TReportLayout& layout, TReportHeading heading, QPaintDevice& device)
    : layout_(layout)
    , heading_(std::move(heading))
    , device_(device)
    , columns_(int(layout.columns.size()))
    , rows_(columns_ + 2) {}

void TReportPageIndex::Build(TReportRowQueue& rows, TReportProgress* progress) {
    TReportOnePageCanvas measuring(device_);
    TReportPagePainter painter(measuring, heading_);
    int pages = 0;
    // Takes the lock itself, so the painter's AddRow and End must run without it: mutex_ is not
    // recursive.
    painter.PageStarted = [&](const TReportPageStart& start) {
        const std::lock_guard lock(mutex_);
        starts_.push_back(start);
    };
    painter.Begin(layout_);
    QList<TRowTexts> block;
    while (rows.Take(block)) {
        {
            // Rows go in before they are painted: the row that ends a page must be there once that
            // page is known, or PaintPage would run out of rows and draw the report's total.
            const std::lock_guard lock(mutex_);
            for (const TRowTexts& row : std::as_const(block))
                Store(row);
        }
        for (const TRowTexts& row : std::as_const(block))
            painter.AddRow(row);
        if (stopped_.load(std::memory_order_relaxed))
            Abort();
        if (progress) {
            progress->rows.store(painter.Rows(), std::memory_order_relaxed);
            progress->pages.store(painter.Page(), std::memory_order_relaxed);
            if (progress->stopRequested.load(std::memory_order_relaxed))
                Abort();
        }
        // At most once a block, and with the lock free, so that the callback may call KnownPages.
        if (painter.Page() != pages && Changed) {
            pages = painter.Page();
            Changed();
        }
    }
    // The closing lines may themselves turn a page, so the count is final only after this.
    painter.End();
    {
        const std::lock_guard lock(mutex_);
        rows_.Squeeze();
        complete_ = true;
    }
    if (progress)
        progress->pages.store(painter.Page(), std::memory_order_relaxed);
    if (Changed)
        Changed();
}

// RowAt reads this order back by position: with 5 columns, cells at 0 to 4, the flag at 5, the
// heading at 6.
void TReportPageIndex::Store(const TRowTexts& row) {
    for (int column = 0; column < columns_; ++column)
        rows_.AddText(row.cells[column].toUtf8());
    rows_.AddValue(QVariant(qint64(row.opensGroup)));
    rows_.AddText(row.opensGroup ? row.groupHeading.toUtf8() : QByteArray());
    rows_.EndRow();
}

TRowTexts TReportPageIndex::RowAt(int row) const {
    TRowTexts texts;
    texts.cells.reserve(columns_);
    QByteArrayView utf8;
    for (int column = 0; column < columns_; ++column)
        texts.cells << (rows_.Utf8(row, column, utf8) ? QString::fromUtf8(utf8) : QString());
    texts.opensGroup = rows_.Value(row, columns_).toLongLong() != 0;
    if (texts.opensGroup && rows_.Utf8(row, columns_ + 1, utf8))
        texts.groupHeading = QString::fromUtf8(utf8);
    return texts;
}

// A page counts once the next has begun: with three starts kept, pages 1 to 3 are known, and page
// 4 joins them on completion.
int TReportPageIndex::KnownPages() const {
    const std::lock_guard lock(mutex_);
    return int(starts_.size()) + (complete_ ? 1 : 0);
}

int TReportPageIndex::PageCount() const {
    const std::lock_guard lock(mutex_);
    return complete_ ? int(starts_.size()) + 1 : 0;
}

bool TReportPageIndex::Complete() const {
    const std::lock_guard lock(mutex_);
    return complete_;
}

int TReportPageIndex::RowCount() const {
    const std::lock_guard lock(mutex_);
    return rows_.RowCount();
}

// For callers that hold mutex_; calling PageCount here would lock it twice.
TReportHeading TReportPageIndex::HeadingToDraw() const {
    TReportHeading heading = heading_;
    heading.pageCount = complete_ ? int(starts_.size()) + 1 : 0;
    return heading;
}

// A page known ends before the rows that are in: the page after it has begun, or every row is
// in. The rows from where it begins are drawn until the page after it begins.
void TReportPageIndex::PaintPage(int page, TReportCanvas& canvas) const {
    const std::lock_guard lock(mutex_);
    const int known = int(starts_.size()) + (complete_ ? 1 : 0);
    if (page < 1 || page > known)
        throw Exception(QStringLiteral("O relatório não tem a página %1 (há %2).").arg(page).arg(known));
    const TReportPageStart* start = page > 1 ? &starts_[size_t(page - 2)] : nullptr;
    // The start holds the page its row began on, not the one it turned to: if row 40 begins on
    // page 2 and does not fit, page 3 is drawn by resuming on page 2 and letting row 40 turn the
    // page again.
    TReportOnePageCanvas onePage(canvas, page, start ? start->page : 1);
    TReportPagePainter painter(onePage, HeadingToDraw());
    int row = 0;
    if (start) {
        painter.Resume(layout_, *start);
        row = start->row;
    } else {
        painter.Begin(layout_);
    }
    const int rowCount = rows_.RowCount();
    for (; row < rowCount && painter.Page() <= page; ++row)
        painter.AddRow(RowAt(row));
    // Still on the page with no rows left: the closing lines belong here, or turn to this page
    // themselves.
    if (painter.Page() <= page)
        painter.End();
    // While the painter's glyphs are there, which the canvas may still hold to draw.
    canvas.Finish();
}

void TReportPageIndex::PaintAll(TReportCanvas& canvas, TReportProgress* progress) const {
    const std::lock_guard lock(mutex_);
    if (!complete_)
        throw Exception(QStringLiteral("O relatório ainda não foi lido até o fim."));
    TReportPagePainter painter(canvas, HeadingToDraw(), progress);
    painter.Begin(layout_);
    const int rowCount = rows_.RowCount();
    for (int row = 0; row < rowCount; ++row) {
        painter.AddRow(RowAt(row));
        // Looks for a stop after rows 256, 512 and so on; an abort leaves the canvas unfinished.
        if (progress && row % 256 == 255) {
            progress->pages.store(painter.Page(), std::memory_order_relaxed);
            if (progress->stopRequested.load(std::memory_order_relaxed))
                Abort();
        }
    }
    painter.End();
    canvas.Finish();
}
