/*
 * Wraps Qt's event dispatch so that an exception escaping a handler is reported instead of
 * unwinding through Qt's event loop.
 */
#include "TGuardedApplication.h"

#include "EventBoundary.h"

TGuardedApplication::TGuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        EventBoundary::Report(std::current_exception());
        return false;
    }
}
