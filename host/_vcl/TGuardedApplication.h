#pragma once

#include <QApplication>

// The host's QApplication. Handlers bound through Events run inside the event boundary
// already; this is the last stop for a failure raised by an event override of a widget
// that did not guard itself: it is shown once and the program goes on.
class TGuardedApplication : public QApplication {
    Q_OBJECT
public:
    TGuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
