#pragma once

#include <functional>

// SIGTERM and SIGINT, as a session's logout, a service manager or Ctrl+C send them, ask the
// program to end instead of killing it on the spot: open screens close, connections close and
// a file being written is finished or left untouched.
//
// The Firebird client library puts handlers of its own in place on its first connection, which
// take the signals and never end the process; the data module calls Reinstall after every
// connection attempt, so that ours come back in front.
namespace TerminationSignals {

// From now on the signals are noted (Requested) and `onRequest` runs, with the signal, on the
// thread that called Install, from its event loop (a dialog's own loop included). A further
// signal while the first is being handled ends the process at once. Call once, on the thread
// of the event loop, after the application object exists.
void Install(std::function<void(int signal)> onRequest);

// Puts the handlers back in front of any that a library installed since; nothing when Install
// was not called.
void Reinstall();

// The signal that asked the program to end, or 0. Code that runs long without coming back to
// the event loop (a batch report) asks this between its steps.
int Requested();

// The exit code of a program that ended on `signal`, as the shell reports one: 128 + signal.
int ExitCode(int signal);

// Back to the system's handling; the notice goes.
void Uninstall();

} // namespace TerminationSignals
