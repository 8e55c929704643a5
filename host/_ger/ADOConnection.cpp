#include "ADOConnection.h"

#include "SecretScrub.h"
#include "_rtl/Exceptions.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>

namespace {
const QString sqliteDriver = QStringLiteral("QSQLITE");

QString UniqueConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("TADOConnection-%1").arg(++counter);
}

// SQLite's URI form with mode=rw opens an existing file for reading and writing and fails
// on a missing one instead of creating it in its place.
QString SqliteNoCreateUri(const QString& path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=rw");
}

QString WithOption(const QString& options, const QString& option) {
    return options.isEmpty() ? option : options + ';' + option;
}
} // namespace

TADOConnection::TADOConnection(QObject* parent)
    : QObject(parent)
    , connectionName_(UniqueConnectionName()) {}

TADOConnection::~TADOConnection() {
    Close();
}

void TADOConnection::Open(const TConnectionParams& params) {
    Close();
    driverName_ = params.driverName;
    databaseName_ = params.databaseName;
    password_ = params.password;
    const QString reason = Connect(params);
    if (reason.isNull())
        return;
    Close();
    throw Exception(Scrub(QStringLiteral("Não foi possível abrir o banco de dados \"%1\" (%2): %3.")
                              .arg(databaseName_, EngineLabel(driverName_), reason)));
}

QString TADOConnection::Connect(const TConnectionParams& params) {
    if (!QSqlDatabase::isDriverAvailable(params.driverName))
        return QStringLiteral("o driver %1 do Qt não está instalado").arg(params.driverName);

    QSqlDatabase db = QSqlDatabase::addDatabase(params.driverName, connectionName_);
    const bool sqlite = params.driverName == sqliteDriver;
    db.setHostName(params.hostName);
    db.setPort(params.port);
    db.setDatabaseName(sqlite ? SqliteNoCreateUri(params.databaseName) : params.databaseName);
    db.setUserName(params.userName);
    db.setPassword(params.password);
    db.setConnectOptions(sqlite ? WithOption(params.connectOptions, QStringLiteral("QSQLITE_OPEN_URI"))
                                : params.connectOptions);
    if (!db.open())
        return EngineReason(db.lastError());
    if (sqlite) {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
            return EngineReason(probe.lastError());
    }
    return {};
}

void TADOConnection::Close() {
    if (!QSqlDatabase::contains(connectionName_))
        return;
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
}

bool TADOConnection::Connected() const {
    return QSqlDatabase::contains(connectionName_) && Database().isOpen();
}

QSqlDatabase TADOConnection::Database() const {
    return QSqlDatabase::database(connectionName_, false);
}

QSqlDriver::DbmsType TADOConnection::DbmsType() const {
    return Connected() ? Database().driver()->dbmsType() : QSqlDriver::UnknownDbms;
}

QString TADOConnection::Scrub(const QString& text) const {
    return ScrubSecret(text, password_);
}

// Never empty: Connect tells success from failure by a null reason.
QString TADOConnection::EngineReason(const QSqlError& error) {
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("o mecanismo não informou o motivo") : text;
}

QString TADOConnection::EngineLabel(const QString& driverName) {
    if (driverName == sqliteDriver)
        return QStringLiteral("SQLite");
    if (driverName == QLatin1String("QIBASE"))
        return QStringLiteral("Firebird");
    if (driverName == QLatin1String("QODBC"))
        return QStringLiteral("ODBC");
    return driverName;
}
