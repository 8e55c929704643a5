#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace TerminationSignals {
namespace {

const int handledSignals[] = {SIGTERM, SIGINT};

// Written by the handler, which may do nothing but async-signal-safe calls: the signal's number
// goes through a pipe to the event loop (the self-pipe way), and the flag is there for code that
// does not come back to the loop.
std::atomic<int> requested{0};
int pipeEnds[2] = {-1, -1};

static_assert(std::atomic<int>::is_always_lock_free);

struct TState {
    std::function<void(int)> onRequest;
    std::unique_ptr<QSocketNotifier> notifier;
};
TState* state = nullptr;

extern "C" void OnSignal(int signal) {
    const int savedErrno = errno;
    int expected = 0;
    if (!requested.compare_exchange_strong(expected, signal)) {
        // Asked again while the first request is under way: the user or the service manager
        // does not want to wait.
        _exit(ExitCode(signal));
    }
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

void PutHandlers() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Calls under way go on after the handler: the event loop learns of the signal by the pipe.
    action.sa_flags = SA_RESTART;
    for (int signal : handledSignals)
        sigaction(signal, &action, nullptr);
}

void OnPipeReadable() {
    unsigned char byte = 0;
    while (read(pipeEnds[0], &byte, 1) > 0) {
    }
    const int signal = requested.load();
    if (signal != 0 && state && state->onRequest)
        state->onRequest(signal);
}

} // namespace

void Install(std::function<void(int signal)> onRequest) {
    Uninstall();
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    state = new TState{std::move(onRequest), nullptr};
    state->notifier = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(state->notifier.get(), &QSocketNotifier::activated, state->notifier.get(),
                     [] { OnPipeReadable(); });
    requested = 0;
    PutHandlers();
}

void Reinstall() {
    if (state)
        PutHandlers();
}

int Requested() {
    return requested.load();
}

int ExitCode(int signal) {
    return 128 + signal;
}

void Uninstall() {
    if (!state)
        return;
    for (int signal : handledSignals)
        std::signal(signal, SIG_DFL);
    delete state;
    state = nullptr;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

} // namespace TerminationSignals
