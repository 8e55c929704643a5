#pragma once

#include "_rtl/Clock.h"
#include "_vcl/TApplication.h"

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QString>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Readable QString values in test failures.
inline std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << text.toStdString();
}
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace TestSupport {

// The suite's clock stands at `moment` while this lives, and is the machine's again after.
class TFixedClock {
public:
    explicit TFixedClock(const QDateTime& moment) { Clock::Fix(moment); }
    ~TFixedClock() { Clock::Fix(QDateTime()); }
    TFixedClock(const TFixedClock&) = delete;
    TFixedClock& operator=(const TFixedClock&) = delete;
};

// The host's multiple-document main window, shown and active, with the application object
// that creates the screens inside it. The forms go before the frame.
struct TMdiHost {
    TMdiHost();
    QMainWindow window;
    QMdiArea* area;
    TApplication application;
};

// The bands of a page's pixel rows that hold ink, from top to bottom, each as its middle: where
// its lines of text are, which two renderers of one page agree on within a pixel or two, however
// each draws a letter. Rules are left out: a line thinner than a pixel comes out dark in one and
// light grey in another.
QList<int> InkedLines(const QImage& page);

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

// Answers the next save dialog (Qt's own QFileDialog) as a user would: `path` in its name box
// and a click on its save button (typing would open the name box's completion list). Any
// other modal widget is closed. `answered`, when given, tells whether a save dialog came.
void AnswerNextSaveDialog(const QString& path, bool* answered = nullptr);

// Every text a dialog shows: its title, its buttons' and labels' texts and its actions'.
QStringList TextsOf(QWidget* widget);

// Asks for the window to be activated. With `insist`, on a desktop, the request comes as a
// user's (xdotool windowactivate): a window manager may refuse a program's own request, as a
// user then clicks on the window.
void RequestActivation(QWidget* window, bool insist);
// Activates the window and waits until it is the active window, insisting when it does not
// come at once; returns whether it is.
bool Activate(QWidget* window, int timeoutMs = 20000);

// Processes events until `condition` holds or the time runs out; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

// Whether this run is the continuous-integration run (CI=true), where every tool a test needs
// has been installed and a missing one is a fault of the set-up, not a reason to skip.
bool RunningInCI();

// Whether the program runs on a real windowing system (X11: the desktop of
// tools/desktop-session.sh), where a window manager activates and focuses the windows.
bool OnDesktop();

} // namespace TestSupport

// Ends the test when a tool or service it needs is not there: a skip on a developer's machine,
// a failure in the CI run, so that a run never passes by leaving its checks out.
#define REQUIRE_OR_SKIP(available, why)                                                                      \
    do {                                                                                                     \
        if (!(available)) {                                                                                  \
            if (TestSupport::RunningInCI())                                                                  \
                FAIL() << "required by this test and missing in the CI run: " << (why);                      \
            else                                                                                             \
                GTEST_SKIP() << (why);                                                                       \
        }                                                                                                    \
    } while (false)
