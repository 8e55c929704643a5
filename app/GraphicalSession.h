#pragma once

#include <QString>

// Watches the start of Qt's platform: where no graphical session can be had (no display, or
// one that refuses the connection), Qt would end the program with "Reinstalling the
// application may fix this problem"; the program says instead, in the user's words, that it
// needs a graphical session and that the batch report runs without one, and exits with 1.
// While the guard lives, Qt's messages are held; they are passed on when it ends.
class TGraphicalSessionGuard {
public:
    TGraphicalSessionGuard();
    ~TGraphicalSessionGuard();
    TGraphicalSessionGuard(const TGraphicalSessionGuard&) = delete;
    TGraphicalSessionGuard& operator=(const TGraphicalSessionGuard&) = delete;

    // What the program says when it cannot start without a graphical session.
    static QString NoSessionMessage();
};
