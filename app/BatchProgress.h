#pragma once

#include "_qr/ReportRunWatch.h"

// The batch run's progress, on standard error when that is a terminal (a person watching): one
// line, written over in place, with the rows read and the pages made, taken away at the end.
// Nothing at all goes to a file or a pipe, where the lines would only pile up in a log.
class TBatchProgress : public TReportRunWatch {
public:
    // Writes to the file descriptor `fd` (standard error's by default) when it is a terminal.
    explicit TBatchProgress(int fd = 2);

    void Begin(const TReportProgress& progress, std::function<void()> cancel) override;
    void Tick(const TReportProgress& progress, qint64 elapsedMs) override;
    void End() override;

    // The line for a run at that point.
    static QString Line(int rows, int pages, qint64 elapsedMs);

private:
    void Write(const QByteArray& bytes) const;

    const int fd_;
    const bool terminal_;
    bool written_ = false;
    qint64 lastWrittenMs_ = 0;
};
