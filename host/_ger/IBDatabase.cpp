/*
 * Opens and closes a Firebird connection by handing the stored name, user and password to a
 * TADOConnection, so changed settings count from the next Open.
 */
#include "IBDatabase.h"

TIBDatabase::TIBDatabase(QObject* parent)
    : QObject(parent)
    , connection_(new TADOConnection(this)) {}

TIBDatabase::~TIBDatabase() = default;

QString TIBDatabase::ServerDatabaseName(const QString& host, int port, const QString& path) {
    // Host "srv", port 3051 and path "/d/a.fdb" give "srv/3051:/d/a.fdb"; port 0 gives
    // "srv:/d/a.fdb".
    const QString server = port > 0 ? QStringLiteral("%1/%2").arg(host).arg(port) : host;
    return server + ':' + path;
}

void TIBDatabase::Open() {
    Close();
    TConnectionParams params;
    params.driverName = QStringLiteral("QIBASE");
    params.databaseName = databaseName_;
    params.userName = userName_;
    params.password = password_;
    connection_->Open(params);
}

void TIBDatabase::Close() {
    // Without this check, closing an unopened database would emit Disconnected too.
    if (!Connected())
        return;
    connection_->Close();
    emit Disconnected();
}
