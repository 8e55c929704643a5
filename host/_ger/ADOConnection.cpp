/*
 * Opens, probes and closes one named Qt database connection, with extra steps for SQLite. Open
 * clears the previous connection, records the parameters and lets Connect do the work; a non-null
 * reason from Connect is turned into an exception after closing again. The connection itself lives
 * in Qt's registry under connectionName_, and the methods fetch it from there by name instead of
 * keeping a QSqlDatabase member, which would get in the way of removing it.
 */
#include "ADOConnection.h"

#include "EngineReason.h"
#include "LockWait.h"
#include "SecretScrub.h"
#include "_rtl/Exceptions.h"
#include "_rtl/TerminationSignals.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>
#include <sqlite3.h>

namespace {
const QString sqliteDriver = QStringLiteral("QSQLITE");

QString UniqueConnectionName() {
    // Qt's registry is shared by the whole process and adding a name twice replaces the first
    // connection, so the number is never reused; the atomic keeps that true across threads.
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
    // Qt separates connect options with semicolons: "QSQLITE_BUSY_TIMEOUT=5000" becomes
    // "QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_URI".
    return options.isEmpty() ? option : options + ';' + option;
}

sqlite3* SqliteHandleOf(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    // The type name is checked before the cast, because the variant's content is read as a raw
    // sqlite3 pointer; any other handle gives null.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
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
    // Stored before connecting, since the error message needs the names and Scrub needs the
    // password even when the attempt fails.
    driverName_ = params.driverName;
    databaseName_ = params.databaseName;
    password_ = params.password;
    lockWaitMs_ = params.lockWaitMs;
    lastConnectError_ = QSqlError();
    const QString reason = Connect(params);
    // A client library may have put its own signal handlers in place while it connected (the
    // Firebird client does), which would keep the program from ending when asked to.
    TerminationSignals::Reinstall();
    if (reason.isNull())
        return;
    // Connect has returned by now, so its local database and query objects are gone and the
    // connection can be removed from the registry. lastConnectError_ survives the close for the
    // caller to read.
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
    // Without this option SQLite would take the URI for a plain file name.
    db.setConnectOptions(sqlite ? WithOption(params.connectOptions, QStringLiteral("QSQLITE_OPEN_URI"))
                                : params.connectOptions);
    if (!db.open()) {
        lastConnectError_ = db.lastError();
        return EngineReason(lastConnectError_);
    }
    if (sqlite) {
        if (sqlite3* handle = SqliteHandleOf(db)) {
            // Attached before the probe, so that the probe too waits when another program holds
            // the file.
            lockWait_ = std::make_unique<TLockWait>(params.lockWaitMs);
            lockWait_->Attach(handle);
        }
        QSqlQuery probe(db);
        // Opening alone does not read the file; this query makes SQLite read it, which brings out
        // a file that is not a database.
        const bool read = probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        // Ended before the result is looked at, so that the wait is closed on failure as well.
        EndLockWait();
        if (!read) {
            lastConnectError_ = probe.lastError();
            return EngineReason(lastConnectError_);
        }
    }
    return {};
}

void TADOConnection::EndLockWait() {
    // There is a lock wait only for SQLite; for other engines this does nothing.
    if (lockWait_)
        lockWait_->End();
}

void TADOConnection::Close() {
    // Makes a repeated close harmless: Open, a failed Open and the destructor all call it.
    if (!QSqlDatabase::contains(connectionName_))
        return;
    // False keeps Qt from opening the connection just to close it. The temporary object is gone by
    // the end of the statement, as removeDatabase needs no copy left in use.
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
    // The handler goes with the database it served.
    lockWait_.reset();
}

bool TADOConnection::Connected() const {
    // The name is looked up first, since asking Qt for an unregistered one only yields an invalid
    // database.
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
    return ::EngineReason::Described(error);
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
