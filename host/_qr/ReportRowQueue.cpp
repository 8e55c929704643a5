#include "ReportRowQueue.h"

#include "_rtl/Exceptions.h"

namespace {

// Large enough that the threads seldom wait on each other, small enough to hold next to
// nothing.
constexpr qsizetype rowsPerBlock = 256;
constexpr qsizetype waitingBlocks = 8;

} // namespace

// The blocks come back once painted and are filled again: a row's texts then replace those of
// the row before them in place, and every text is made and let go of on this thread, which
// costs the allocator far less than texts freed by another thread.
void TReportRowQueue::Feed(TReportRows& rows) {
    const TReportLayout& layout = rows.Layout();
    const int columnCount = int(layout.columns.size());
    QList<TRowTexts> block;
    qsizetype filled = 0;
    QString groupKey;
    while (rows.Next()) {
        if (filled == block.size())
            block.append(TRowTexts{});
        TRowTexts& row = block[filled++];
        row.opensGroup = false;
        if (layout.Grouped()) {
            const QString key = rows.GroupKey();
            if (rows.Count() == 1 || key != groupKey) {
                groupKey = key;
                row.opensGroup = true;
                row.groupHeading = rows.GroupHeading();
            }
        }
        row.cells.resize(columnCount);
        for (int column = 0; column < columnCount; ++column)
            row.cells[column] = rows.ColumnText(column, ReportValueText::TNumberStyle::Grouped);
        if (filled == rowsPerBlock) {
            if (!Put(block))
                return;
            filled = 0;
        }
    }
    block.resize(filled);
    Put(block);
}

bool TReportRowQueue::Put(QList<TRowTexts>& block) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return blocks_.size() < waitingBlocks || givenUp_; });
    if (!givenUp_ && !block.isEmpty())
        blocks_.append(std::move(block));
    block = spare_.isEmpty() ? QList<TRowTexts>() : spare_.takeLast();
    changed_.notify_all();
    return !givenUp_;
}

void TReportRowQueue::Close(bool complete) {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    complete_ = complete;
    changed_.notify_all();
}

void TReportRowQueue::GiveUp() {
    const std::lock_guard lock(mutex_);
    givenUp_ = true;
    changed_.notify_all();
}

bool TReportRowQueue::Take(QList<TRowTexts>& block) {
    std::unique_lock lock(mutex_);
    if (block.size() == rowsPerBlock && spare_.size() < waitingBlocks)
        spare_.append(std::move(block));
    block = QList<TRowTexts>();
    changed_.wait(lock, [&] { return !blocks_.isEmpty() || closed_; });
    if (!blocks_.isEmpty()) {
        block = blocks_.takeFirst();
        changed_.notify_all();
        return true;
    }
    if (!complete_)
        Abort();
    return false;
}
