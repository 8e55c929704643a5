#include "ReportBackgroundRun.h"

#include "ReportRows.h"
#include "ReportRunWatch.h"
#include "_rtl/Exceptions.h"
#include "_rtl/TerminationSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {
// Often enough that a stop is answered well within a fifth of a second.
constexpr int tickMs = 20;
} // namespace

TReportBackgroundRun::TReportBackgroundRun(TReportProgress& progress, TReportRunWatch* watch)
    : progress_(progress)
    , watch_(watch) {}

void TReportBackgroundRun::SetInterrupt(std::function<void()> interrupt) {
    const std::lock_guard lock(interruptMutex_);
    interrupt_ = std::move(interrupt);
}

void TReportBackgroundRun::Interrupt() {
    const std::lock_guard lock(interruptMutex_);
    if (interrupt_)
        interrupt_();
}

void TReportBackgroundRun::RequestStop() {
    progress_.stopRequested = true;
    Interrupt();
}

void TReportBackgroundRun::Execute(const std::function<void()>& job) {
    std::exception_ptr failure;
    std::atomic<bool> done{false};
    QCoreApplication* const application = QCoreApplication::instance();
    const bool handlesEvents = application && application->thread() == QThread::currentThread();
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        // Wakes the waiting thread at once rather than at its next tick.
        if (handlesEvents)
            QMetaObject::invokeMethod(
                application, [] {}, Qt::QueuedConnection);
    }));
    QElapsedTimer clock;
    clock.start();
    if (watch_)
        watch_->Begin(progress_, [this] { RequestStop(); });
    worker->start();
    QTimer ticker;
    if (handlesEvents)
        ticker.start(tickMs);
    while (!done) {
        // Not an event loop of its own: QCoreApplication::exit, as a signal's handler calls it,
        // ends every loop of the thread, and the run must still be waited for.
        if (handlesEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        else
            worker->wait(QDeadlineTimer(tickMs));
        if (TerminationSignals::Requested())
            progress_.stopRequested = true;
        // Again each time: a statement that was not yet under way at the first call is stopped
        // by a later one.
        if (progress_.stopRequested)
            Interrupt();
        if (watch_ && !done)
            watch_->Tick(progress_, clock.elapsed());
    }
    worker->wait();
    if (watch_)
        watch_->End();
    if (TerminationSignals::Requested() && (failure || progress_.stopRequested))
        throw Exception(TReportRows::StoppedBySignal());
    if (progress_.stopRequested)
        Abort();
    if (failure)
        std::rethrow_exception(failure);
}
