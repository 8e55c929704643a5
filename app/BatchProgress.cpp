/*
 * Shows a running report's progress as one terminal line that each update clears and writes again.
 * Begin resets the state, Tick writes at most once per interval, and End clears what was written.
 * Whether the descriptor is a terminal is asked once, at construction, and Tick's test of it keeps
 * both Tick and End silent elsewhere.
 */
#include "BatchProgress.h"

#include "_qr/ReportValueText.h"

#include <QByteArray>
#include <QString>

#include <unistd.h>

namespace {
// A terminal is updated a few times a second: more is only noise on a slow connection.
constexpr qint64 updateEveryMs = 250;
// Back to the line's start, and the line cleared.
const QByteArray clearLine = "\r\033[K";
} // namespace

TBatchProgress::TBatchProgress(int fd)
    : fd_(fd)
    , terminal_(isatty(fd) == 1) {}

// Minutes are not carried into hours: 83500 ms gives 83 seconds and "(1:23)", and 65 minutes gives
// "(65:00)". The page count is left out while it is zero.
QString TBatchProgress::Line(int rows, int pages, qint64 elapsedMs) {
    const qint64 seconds = elapsedMs / 1000;
    QString line = QStringLiteral("retaguarda: %1 linhas lidas").arg(ReportValueText::CountText(rows));
    if (pages > 0)
        line +=
            QStringLiteral(", %1 %2").arg(ReportValueText::CountText(pages),
                                          pages == 1 ? QStringLiteral("página") : QStringLiteral("páginas"));
    return line + QStringLiteral(" (%1:%2)").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void TBatchProgress::Begin(const TReportProgress&, std::function<void()>) {
    written_ = false;
    lastWrittenMs_ = 0;
}

// With 250 ms between updates, ticks at 250, 400 and 500 write at 250 and 500. The counters are
// read relaxed because they are only displayed: rows and pages may be a moment apart.
void TBatchProgress::Tick(const TReportProgress& progress, qint64 elapsedMs) {
    if (!terminal_ || elapsedMs - lastWrittenMs_ < updateEveryMs)
        return;
    lastWrittenMs_ = elapsedMs;
    written_ = true;
    Write(clearLine + Line(progress.rowsRead.load(std::memory_order_relaxed),
                           progress.pages.load(std::memory_order_relaxed), elapsedMs)
                          .toUtf8());
}

void TBatchProgress::End() {
    if (written_)
        Write(clearLine);
    written_ = false;
}

// write() may take only part of the bytes, so the loop goes on from where it stopped. On an error
// the rest is dropped, and the report's run hears nothing of it.
void TBatchProgress::Write(const QByteArray& bytes) const {
    qsizetype from = 0;
    while (from < bytes.size()) {
        const ssize_t written = ::write(fd_, bytes.constData() + from, size_t(bytes.size() - from));
        if (written <= 0)
            return;
        from += written;
    }
}
