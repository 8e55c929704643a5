#include "EventBoundary.h"

#include "ErrorMessages.h"
#include "TApplication.h"

#include "_rtl/Exceptions.h"

#include <QApplication>
#include <QThread>

#include <vector>

namespace EventBoundary {
namespace {
// The handlers and Calls under way. A frame belongs to the event loop it runs in: a handler
// is nested only inside a frame of the same loop. One that runs inside a dialog's own loop,
// opened by the handler under way, is the outermost of that loop and reports its failure
// while the dialog is open.
struct Frame {
    int loopLevel;
    // The first failure of a handler nested in this frame, waiting for our code to be back
    // in control.
    std::exception_ptr pending;
};
std::vector<Frame> frames;

int currentLoopLevel() {
    return QThread::currentThread()->loopLevel();
}

bool insideFrameOfThisLoop() {
    return !frames.empty() && frames.back().loopLevel == currentLoopLevel();
}

// Runs `body` in a new frame; returns its failure, or else the first failure nested in it.
std::exception_ptr runInFrame(const std::function<void()>& body) {
    frames.push_back({currentLoopLevel(), nullptr});
    std::exception_ptr failure;
    try {
        body();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        failure = frames.back().pending;
    frames.pop_back();
    return failure;
}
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
        ErrorMessages::Show(ErrorMessages::TKind::Failure, QApplication::activeWindow(), ApplicationTitle(),
                            message);
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on.
    }
}

bool Handle(const std::function<void()>& handler) noexcept {
    const bool nested = insideFrameOfThisLoop();
    const std::exception_ptr failure = runInFrame(handler);
    if (!failure)
        return true;
    if (nested) {
        if (!frames.back().pending)
            frames.back().pending = failure;
    } else {
        Report(failure);
    }
    return false;
}

void Call(const std::function<void()>& action) {
    if (const std::exception_ptr failure = runInFrame(action))
        std::rethrow_exception(failure);
}

} // namespace EventBoundary
