#pragma once

#include "ReportRows.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>

// One row's texts as a page shows them.
struct TRowTexts {
    QStringList cells;
    // Set on the first row of a group, with the group's heading.
    bool opensGroup = false;
    QString groupHeading;
};

// The rows of a report on their way from the thread that reads them (the one of the query's
// connection) to the one that paints them, so that reading and painting go on side by side. Rows
// go in blocks, and at most a few blocks wait: memory does not grow with the rows.
class TReportRowQueue {
public:
    // Reads every row into the queue, waiting while it is full. Stops early, with no error, when
    // the painting side gave up.
    void Feed(TReportRows& rows);
    // No more rows: all were read (complete) or reading failed.
    void Close(bool complete);
    // The painting side gives up: Feed stops.
    void GiveUp();

    // Takes the next block of rows, waiting for it, and gives back the block painted before; false
    // when no more come. Raises EAbort when reading failed, as the rows are then not all there.
    bool Take(QList<TRowTexts>& block);

private:
    // Hands the block over, leaving it empty; false when the painting side gave up.
    bool Put(QList<TRowTexts>& block);

    std::mutex mutex_;
    std::condition_variable changed_;
    QList<QList<TRowTexts>> blocks_;
    // Painted blocks, to be filled again.
    QList<QList<TRowTexts>> spare_;
    bool closed_ = false;
    bool complete_ = false;
    bool givenUp_ = false;
};
