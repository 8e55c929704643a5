#pragma once

#include <QString>

enum class TDatabaseEngine { SQLite, Firebird, ODBC, MariaDB };

// Where the suite's database is, as the installation's settings file says (section
// [database]):
//   engine         sqlite (the default), firebird, odbc or mariadb (a MariaDB or MySQL server)
//   host, port     the server (firebird: a server instead of a local file when host is set)
//   database       required: sqlite: the file; firebird: the database file; odbc: the data
//                  source name; mariadb: the database on the server
//   user           the user to connect as
//   password_env   the environment variable that holds the password, or
//   password_file  a file, readable by its owner only, whose first line is the password
//   lock_wait      sqlite: how many seconds a command waits, under the busy cursor, while
//                  another program holds the database, before it says so (0 to 300, default 10)
// The password itself never sits in the settings file; the variable that held it is taken
// out of the environment once read. With no settings file at all, the default SQLite file:
// the demonstration database.
class TConnectionSettings {
public:
    // Raises Exception, naming the file, the setting and the reason, when the settings cannot
    // be used (THostSettings::Check first).
    static TConnectionSettings FromHostSettings();

    TDatabaseEngine Engine() const { return engine_; }
    QString Host() const { return host_; }
    // 0 when the settings name none (the engine's default port).
    int Port() const { return port_; }
    QString Database() const { return database_; }
    QString User() const { return user_; }
    QString Password() const { return password_; }
    int LockWaitSeconds() const { return lockWaitSeconds_; }

    static constexpr int defaultLockWaitSeconds = 10;
    static constexpr int maxLockWaitSeconds = 300;

    // The text with the password taken out; every message built from an engine's error
    // passes through here or through the connection's own scrub.
    QString Scrub(const QString& text) const;

private:
    TDatabaseEngine engine_ = TDatabaseEngine::SQLite;
    QString host_;
    int port_ = 0;
    QString database_;
    QString user_;
    QString password_;
    int lockWaitSeconds_ = defaultLockWaitSeconds;
};
