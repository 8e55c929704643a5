#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <ostream>

// Readable QString values in test failures.
inline std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << text.toStdString();
}
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace TestSupport {

// Arranges for `act` to run on the next modal widget that opens (a message box, a dialog),
// from inside that widget's own event loop. Call it before the action that opens the widget.
void OnNextModal(std::function<void(QWidget*)> act, int timeoutMs = 5000);

// The text of the next message box that opens; the box is closed with its default button.
// `text` is filled when the box has opened and closed; `count` counts every box seen.
struct MessageBoxWatch {
    QString text;
    QString title;
    int count = 0;
};
void CloseNextMessageBox(MessageBoxWatch& watch, int timeoutMs = 5000);

// Processes events until `condition` holds or the time runs out; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

} // namespace TestSupport
