#include "EventBoundary.h"

#include "_rtl/Exceptions.h"

#include <QApplication>
#include <QMessageBox>

namespace EventBoundary {
namespace {
// How many handlers and Calls are under way; only the outermost one reports.
int depth = 0;
// The first failure of a nested handler, waiting for our code to be back in control.
std::exception_ptr pending;

struct DepthGuard {
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
};
} // namespace

QString MessageOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const EAbort&) {
        return QString();
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Ocorreu um erro inesperado.");
    }
}

void Report(std::exception_ptr failure) noexcept {
    try {
        const QString message = MessageOf(failure);
        if (message.isEmpty())
            return;
        QString title = QApplication::applicationDisplayName();
        QMessageBox::critical(QApplication::activeWindow(), title, message);
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on.
    }
}

bool Handle(const std::function<void()>& handler) noexcept {
    std::exception_ptr failure;
    {
        DepthGuard guard;
        try {
            handler();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (depth > 0) {
        if (failure && !pending)
            pending = failure;
        return !failure;
    }
    if (!failure)
        failure = pending;
    pending = nullptr;
    if (failure)
        Report(failure);
    return !failure;
}

void Call(const std::function<void()>& action) {
    std::exception_ptr outer = pending;
    pending = nullptr;
    {
        DepthGuard guard;
        try {
            action();
        } catch (...) {
            pending = outer;
            throw;
        }
    }
    std::exception_ptr failure = pending;
    pending = outer;
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace EventBoundary
