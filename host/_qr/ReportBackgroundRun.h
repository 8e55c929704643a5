#pragma once

#include "ReportProgress.h"

#include <functional>
#include <mutex>

class TReportRunWatch;

// One run of a report, off the thread that asks for it: the work goes on a thread of its own
// while the asking thread goes on handling its events, so that its windows paint and answer,
// and a stop asked meanwhile (the watch's Cancel, or SIGTERM or SIGINT) reaches the work and
// its engine at once, even while the engine is still computing the first row.
class TReportBackgroundRun {
public:
    // `watch` may be null.
    TReportBackgroundRun(TReportProgress& progress, TReportRunWatch* watch);

    TReportProgress& Progress() { return progress_; }

    // Runs `job` and returns once it has ended, raising here what it raised. A run that was
    // asked to stop ends with EAbort, whatever the job did, so that nothing that it made is
    // kept; one that the program was asked to end on says so (TReportRows::StoppedBySignal).
    void Execute(const std::function<void()>& job);

    // On the job's thread: what stops the statement that its engine has under way, which the
    // waiting thread calls, again and again, once a stop is asked and until the job sets an
    // empty function in its place (before the connection goes).
    void SetInterrupt(std::function<void()> interrupt);

    // On the waiting thread: asks the run to stop.
    void RequestStop();

private:
    void Interrupt();

    TReportProgress& progress_;
    TReportRunWatch* watch_;
    std::mutex interruptMutex_;
    std::function<void()> interrupt_;
};
