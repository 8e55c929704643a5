#pragma once

#include "ADOConnection.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

// The InterBase/Firebird database, reached directly through Qt's QIBASE driver.
// DatabaseName is a file path for an embedded database, or "host/port:path" (or
// "host:path") for one on a server; the client library reads that form itself.
// The driver talks UTF-8 to the server: Qt 6.4's QIBASE ignores a character-set option.
class TIBDatabase : public QObject {
    Q_OBJECT
public:
    explicit TIBDatabase(QObject* parent = nullptr);
    ~TIBDatabase() override;

    QString DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& databaseName) { databaseName_ = databaseName; }
    QString UserName() const { return userName_; }
    void SetUserName(const QString& userName) { userName_ = userName; }
    void SetPassword(const QString& password) { password_ = password; }

    // The DatabaseName of a database on a server; `port` 0 or less leaves the server's default.
    static QString ServerDatabaseName(const QString& host, int port, const QString& path);

    // Raises Exception with the database and the engine's reason when it cannot connect.
    void Open();
    void Close();
    bool Connected() const { return connection_->Connected(); }
    QSqlDatabase Database() const { return connection_->Database(); }
    QString Scrub(const QString& text) const { return connection_->Scrub(text); }
    QSqlError LastConnectError() const { return connection_->LastConnectError(); }

signals:
    // The connection has ended, and with it any transaction under way on it.
    void Disconnected();

private:
    TADOConnection* connection_;
    QString databaseName_;
    QString userName_;
    QString password_;
};
