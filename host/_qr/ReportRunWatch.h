#pragma once

#include "ReportProgress.h"

#include <QtGlobal>
#include <functional>

// Who watches a report's run from the thread that waits for it: the window's progress dialog,
// the batch run's line on standard error. Every call comes on the waiting thread.
class TReportRunWatch {
public:
    virtual ~TReportRunWatch() = default;

    // The run has begun; `cancel` asks it to stop.
    virtual void Begin(const TReportProgress& progress, std::function<void()> cancel) = 0;
    // Again and again, every few hundredths of a second, while the run goes on.
    virtual void Tick(const TReportProgress& progress, qint64 elapsedMs) = 0;
    // The run has ended, however it ended.
    virtual void End() = 0;
};
