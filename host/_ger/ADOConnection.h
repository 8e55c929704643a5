#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QString>
#include <memory>

// What a connection is opened with. `port` -1 leaves the driver's default port; the
// connect options are the Qt driver's own (e.g. "QSQLITE_BUSY_TIMEOUT=5000").
struct TConnectionParams {
    QString driverName;
    QString hostName;
    int port = -1;
    QString databaseName;
    QString userName;
    QString password;
    QString connectOptions;
    // SQLite: how long a command waits while another program holds the database.
    int lockWaitMs = 10000;
};

class TLockWait;

// The general connection: one Qt database connection under a name of its own, so that
// several components can be connected at once without sharing state.
//
// An SQLite file is opened, never created: a missing file is an error and not a new empty
// database, and a file that is not a database is found out at once (SQLite itself only
// notices at the first statement).
class TADOConnection : public QObject {
    Q_OBJECT
public:
    explicit TADOConnection(QObject* parent = nullptr);
    ~TADOConnection() override;

    // Raises Exception, with the database, the engine and the engine's reason, when the
    // connection cannot be made; the connection is then closed.
    void Open(const TConnectionParams& params);
    void Close();
    bool Connected() const;

    QString DriverName() const { return driverName_; }
    QString DatabaseName() const { return databaseName_; }
    QString ConnectionName() const { return connectionName_; }
    // SQLite: how long a command waits on a database that another program holds.
    int LockWaitMs() const { return lockWaitMs_; }
    QSqlDatabase Database() const;
    // The kind of server behind the connection (Oracle, SQL Server over ODBC, ...);
    // UnknownDbms while closed.
    QSqlDriver::DbmsType DbmsType() const;

    // The engine's error when the last Open could not connect; none after a connection.
    QSqlError LastConnectError() const { return lastConnectError_; }
    // A command on an SQLite database is done: a wait on its lock, if any, has ended.
    void EndLockWait();

    // The text with the connection's password taken out.
    QString Scrub(const QString& text) const;
    // The engine's reason for a failure, in Portuguese with the engine's own text after it;
    // never empty.
    static QString EngineReason(const QSqlError& error);
    // The engine as the user knows it: "SQLite", "Firebird", "ODBC", else the driver name.
    static QString EngineLabel(const QString& driverName);

private:
    // The engine's reason when the connection could not be made, else a null text.
    QString Connect(const TConnectionParams& params);

    const QString connectionName_;
    QString driverName_;
    QString databaseName_;
    QString password_;
    int lockWaitMs_ = 10000;
    QSqlError lastConnectError_;
    std::unique_ptr<TLockWait> lockWait_;
};
