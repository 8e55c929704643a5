#pragma once

#include <atomic>

// How far a report's run has come, for another thread to watch while it goes on, and that
// thread's request to stop it: the run then ends as cancelled (EAbort) and leaves no file.
struct TReportProgress {
    // Rows read from the query so far.
    std::atomic<int> rowsRead{0};
    // Rows drawn and pages begun so far.
    std::atomic<int> rows{0};
    std::atomic<int> pages{0};
    std::atomic<bool> stopRequested{false};

    // Ready for another run.
    void Reset() {
        rowsRead = 0;
        rows = 0;
        pages = 0;
        stopRequested = false;
    }
};
