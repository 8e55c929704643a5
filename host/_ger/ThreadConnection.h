#pragma once

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>

#include <mutex>
#include <thread>

struct sqlite3;

// What a TThreadConnection is made from, taken on the data module's thread.
struct TThreadConnectionSource {
    QString connectionName;
    // SQLite: how long a statement waits on a database that another program holds.
    int lockWaitMs = 10000;
};

// A connection of its own to the data module's database, for a command that runs on another
// thread than the data module's (a Qt connection serves only the thread that made it). It has
// the data module's settings and password and lasts as long as the object, on the thread that
// made it.
class TThreadConnection {
public:
    // On the data module's thread. Raises Exception when the data module is not connected.
    static TThreadConnectionSource Source();

    // On the thread that uses it. Raises Exception, with the engine's reason and never the
    // password, when it cannot connect.
    explicit TThreadConnection(const TThreadConnectionSource& source);
    ~TThreadConnection();
    TThreadConnection(const TThreadConnection&) = delete;
    TThreadConnection& operator=(const TThreadConnection&) = delete;

    QSqlDatabase Database() const;

    // From any thread, while the object lives: the statement under way stops with an error, on
    // the engines that can stop one (SQLite, Firebird, MariaDB); elsewhere nothing happens. A
    // statement that is not yet under way is not stopped: call it again until the command has
    // ended. MariaDB's stop goes on a connection of its own, on a thread of its own, one at a
    // time and no more than once in killEveryMs however often it is called; the caller does not
    // wait for it.
    void Interrupt();

    static constexpr int killEveryMs = 100;

private:
    void KillMariaDbQuery();

    const QString name_;
    sqlite3* sqlite_ = nullptr;
    bool firebird_ = false;
    unsigned int firebirdHandle_ = 0;
    // The server's id of the connection, which KILL QUERY names; 0 off MariaDB.
    quint64 mariaDbId_ = 0;
    std::mutex killMutex_;
    QElapsedTimer lastKill_;
    std::thread killer_;
    bool killing_ = false;
};
