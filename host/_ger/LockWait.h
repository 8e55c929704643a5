#pragma once

#include <QElapsedTimer>
#include <functional>

struct sqlite3;

// How a command waits while another program holds an SQLite database: SQLite asks here each
// time it finds the file locked, and the command waits, under the busy cursor, until the lock
// goes or the time the settings give (lock_wait) runs out; then SQLite reports the database
// locked and the command says so. Without a graphical application there is no cursor to show.
class TLockWait {
public:
    explicit TLockWait(int timeoutMs);
    ~TLockWait();
    TLockWait(const TLockWait&) = delete;
    TLockWait& operator=(const TLockWait&) = delete;

    // Becomes the busy handler of `database`, in place of the driver's own timeout.
    void Attach(sqlite3* database);
    // The command is done, whether it got the lock or not: the cursor comes back.
    void End();

    int TimeoutMs() const { return timeoutMs_; }

    // Called on every pause of a wait, with the time waited so far; for tests, which look at
    // the program while it waits. An empty function removes it.
    static void SetPauseObserver(std::function<void(int waitedMs)> observer);

private:
    static int OnBusy(void* self, int attempt);
    bool Pause(int attempt);

    const int timeoutMs_;
    QElapsedTimer waited_;
    bool cursorShown_ = false;
};
