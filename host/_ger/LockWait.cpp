#include "LockWait.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <algorithm>
#include <sqlite3.h>

namespace {
std::function<void(int)>& pauseObserver() {
    static std::function<void(int)> observer;
    return observer;
}

// Short pauses: the command goes on soon after the other program lets go.
constexpr int pauseMs = 25;
} // namespace

TLockWait::TLockWait(int timeoutMs)
    : timeoutMs_(timeoutMs) {}

TLockWait::~TLockWait() {
    End();
}

void TLockWait::Attach(sqlite3* database) {
    sqlite3_busy_handler(database, &TLockWait::OnBusy, this);
}

void TLockWait::End() {
    if (!cursorShown_)
        return;
    cursorShown_ = false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

void TLockWait::SetPauseObserver(std::function<void(int waitedMs)> observer) {
    pauseObserver() = std::move(observer);
}

int TLockWait::OnBusy(void* self, int attempt) {
    return static_cast<TLockWait*>(self)->Pause(attempt) ? 1 : 0;
}

// SQLite counts the attempts of one wait from 0.
bool TLockWait::Pause(int attempt) {
    if (attempt == 0) {
        waited_.start();
        // Only the thread of the windows may touch the cursor; a wait on another thread (a
        // report's rows) goes on without it.
        if (!cursorShown_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
            QThread::currentThread() == QCoreApplication::instance()->thread()) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            cursorShown_ = true;
        }
    }
    const qint64 waited = waited_.elapsed();
    if (waited >= timeoutMs_) {
        End();
        return false;
    }
    if (pauseObserver())
        pauseObserver()(int(waited));
    QThread::msleep(std::min<qint64>(pauseMs, timeoutMs_ - waited));
    return true;
}
