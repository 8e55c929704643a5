#pragma once

#include <QString>
#include <exception>
#include <functional>

// Where failures stop. Qt must never see a C++ exception, so every handler bound to a
// widget's event runs through Handle, and code of ours that calls into Qt where Qt may run
// handlers on the spot (checking a radio button, showing a form) runs through Call.
//
// A failure in a handler reached from the event loop ends there: a silent failure (EAbort)
// quietly, anything else shown once as an error. A failure in a handler that Qt ran from
// inside another handler or from inside Call is held and raised again once Qt has returned,
// so it goes on to our caller just as if the handler had been called directly.
namespace EventBoundary {

// Runs a handler. Returns false when the handler failed.
bool Handle(const std::function<void()>& handler) noexcept;

// Runs code that calls into Qt; raises again the first failure a handler left meanwhile.
void Call(const std::function<void()>& action);

// Shows a failure that has reached the boundary: nothing for a silent failure, otherwise
// its message in an error box.
void Report(std::exception_ptr failure) noexcept;

// The text shown for a failure (empty for a silent one).
QString MessageOf(std::exception_ptr failure);

} // namespace EventBoundary
