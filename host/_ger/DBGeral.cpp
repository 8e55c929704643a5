/*
 * Opens, closes and remakes the suite's one database connection, on whichever engine the settings
 * name. Open closes what was there, stores the settings and lets OpenConnection pick the engine's
 * own opening method; Reconnect goes through OpenConnection again with the stored settings. The
 * flags about the connection are set while opening and reset by Close. A command that fails is
 * expected to ask ConnectionLost and then call Reconnect, which leaves reconnectPending_ set until
 * an attempt succeeds.
 */
#include "DBGeral.h"

#include "ConnectionSettings.h"
#include "DemoDatabase.h"
#include "EngineReason.h"
#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QStandardPaths>

// Null until a module is constructed and again once that module is destroyed.
TdtmDBGeral* dtmDBGeral = nullptr;

TdtmDBGeral::TdtmDBGeral(QObject* parent)
    : QObject(parent)
    , adcGeral(new TADOConnection(this))
    , dtbGeral(new TIBDatabase(this))
    , ibtGeral(new TIBTransaction(this)) {
    ibtGeral->SetDefaultDatabase(dtbGeral);
    dtmDBGeral = this;
}

TdtmDBGeral::~TdtmDBGeral() {
    // A destructor cannot raise: a rollback refused at exit leaves the engine to drop the
    // transaction with the connection.
    try {
        Close();
    } catch (const Exception&) {
    }
    // Cleared only if it still points here, so destroying one module does not wipe the pointer to
    // another constructed later.
    if (dtmDBGeral == this)
        dtmDBGeral = nullptr;
}

QString TdtmDBGeral::DefaultDatabasePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/retaguarda/retaguarda.db");
}

void TdtmDBGeral::OpenFromSettings() {
    Open(TConnectionSettings::FromHostSettings());
}

void TdtmDBGeral::Open(const TConnectionSettings& settings) {
    // If the rollback inside Close fails, this raises before the new settings are stored: the old
    // connection is closed and the new one is not opened.
    Close();
    // Stored before connecting, because Reconnect, ReachesServer and ServerDescription all work
    // from this copy. It stays in place even when opening fails.
    settings_ = settings;
    OpenConnection();
}

// Shared by Open and Reconnect. It does not reset the connection flags: Open has Close do that,
// and Reconnect repeats the same settings, so the engine cannot change between the two attempts.
void TdtmDBGeral::OpenConnection() {
    const TConnectionSettings& settings = settings_;
    switch (settings.Engine()) {
    case TDatabaseEngine::SQLite:
        OpenSQLite(settings);
        break;
    case TDatabaseEngine::Firebird:
        OpenFirebird(settings);
        break;
    case TDatabaseEngine::ODBC:
        OpenODBC(settings);
        break;
    case TDatabaseEngine::MariaDB:
        OpenMariaDB(settings);
        break;
    }
}

void TdtmDBGeral::OpenSQLite(const TConnectionSettings& settings) {
    QString path = settings.Database();
    // FromHostSettings leaves the path empty only when there is no settings file; that is the one
    // case in which a missing file is created.
    if (path.isEmpty()) {
        path = DefaultDatabasePath();
        if (!QFileInfo::exists(path))
            TDemoDatabase::Write(path);
    } else if (!QFileInfo::exists(path)) {
        // Never a fresh demonstration where the user's own data was expected.
        throw Exception(
            QStringLiteral("Não foi possível abrir o banco de dados \"%1\" (SQLite): o arquivo não "
                           "existe. Confira a chave database da seção [database] do arquivo de "
                           "configuração \"%2\".")
                .arg(path, THostSettings::Path()));
    }
    // SQLite creates a missing file when it opens one, so the path must be known to exist by this
    // point.
    TConnectionParams params;
    params.driverName = QStringLiteral("QSQLITE");
    params.databaseName = path;
    // Seconds to milliseconds: the default of 10 becomes 10000.
    params.lockWaitMs = settings.LockWaitSeconds() * 1000;
    adcGeral->Open(params);
    try {
        CheckSuiteTables(path);
    } catch (const Exception&) {
        // Without this, Connected would report true for a file that was just refused.
        adcGeral->Close();
        throw;
    }
    // Read from the file itself, so a demonstration database is recognised under a configured path
    // as well as under the default one.
    demonstration_ = TDemoDatabase::IsDemonstration(*adcGeral);
}

// SQLite takes an empty file, or any database at all, for one to work on: the lookups would
// only fail later, one by one, on tables that are not there.
void TdtmDBGeral::CheckSuiteTables(const QString& path) {
    const QStringList suiteTables = {QStringLiteral("FILIAL"), QStringLiteral("CAIXA")};
    // Starts with every required table and strikes out each one found; whatever is left is
    // missing. Names are compared in upper case because sqlite_master keeps them as they were
    // written, so a table created as "filial" counts.
    QStringList missing = suiteTables;
    {
        // The inner block ends the query's life before OpenSQLite closes the connection on a
        // refusal; Qt expects no query to be in use at that point.
        QSqlQuery query(adcGeral->Database());
        const bool read = query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        if (read)
            while (query.next())
                missing.removeAll(query.value(0).toString().toUpper());
        // Must run whether or not the read worked, which is why the outcome is kept in a variable
        // and the exception raised only afterwards.
        adcGeral->EndLockWait();
        if (!read)
            throw Exception(QStringLiteral("Não foi possível abrir o banco de dados \"%1\" (SQLite): %2.")
                                .arg(path, TADOConnection::EngineReason(query.lastError())));
    }
    if (missing.isEmpty())
        return;
    // A file of 0 bytes gets its own reason; otherwise the missing names are listed, as in "FILIAL
    // e CAIXA".
    const QString problem =
        QFileInfo(path).size() == 0
            ? QStringLiteral("o arquivo está vazio (0 bytes)")
            : QStringLiteral("faltam as tabelas %1").arg(missing.join(QStringLiteral(" e ")));
    throw Exception(QStringLiteral("O arquivo \"%1\" não é um banco de dados da retaguarda: %2. Ele não foi "
                                   "alterado. Confira a chave database da seção [database] do arquivo de "
                                   "configuração \"%3\".")
                        .arg(path, problem, THostSettings::Path()));
}

void TdtmDBGeral::OpenFirebird(const TConnectionSettings& settings) {
    // With no host the setting is the path of a local database file; with one, the host, port and
    // path are joined into a single server name.
    dtbGeral->SetDatabaseName(
        settings.Host().isEmpty()
            ? settings.Database()
            : TIBDatabase::ServerDatabaseName(settings.Host(), settings.Port(), settings.Database()));
    dtbGeral->SetUserName(settings.User());
    dtbGeral->SetPassword(settings.Password());
    dtbGeral->Open();
    // Set only after Open returned, so a first attempt that fails does not send callers to
    // dtbGeral.
    usesInterBase_ = true;
}

void TdtmDBGeral::OpenODBC(const TConnectionSettings& settings) {
    OpenServer(QStringLiteral("QODBC"), settings);
}

void TdtmDBGeral::OpenMariaDB(const TConnectionSettings& settings) {
    OpenServer(QStringLiteral("QMYSQL"), settings);
    // The mode belongs to the server's configuration (--sql-mode) and is read once here, so
    // that every lookup afterwards picks its text without a round trip.
    QString sqlMode;
    QString failure;
    {
        QSqlQuery query(adcGeral->Database());
        if (query.exec(QStringLiteral("SELECT @@SESSION.sql_mode")) && query.next())
            sqlMode = query.value(0).toString();
        else
            failure = adcGeral->Scrub(TADOConnection::EngineReason(query.lastError()));
    }
    // An empty sql_mode is a valid answer, so success is judged by the failure text and not by
    // sqlMode. The query above is already destroyed here, which lets the connection be closed.
    if (!failure.isNull()) {
        adcGeral->Close();
        throw Exception(QStringLiteral("Não foi possível ler o modo SQL do servidor do banco de dados \"%1\" "
                                       "(MariaDB): %2")
                            .arg(settings.Database(), failure));
    }
    // Compares whole entries of the comma-separated list: "PIPES_AS_CONCAT,ORACLE" matches, while
    // a longer name that merely contains the word would not.
    serverInOracleMode_ = sqlMode.split(',').contains(QLatin1String("ORACLE"));
}

bool TdtmDBGeral::ReachesServer() const {
    switch (settings_.Engine()) {
    case TDatabaseEngine::SQLite:
        return false;
    case TDatabaseEngine::Firebird:
        // Firebird without a host is treated as a local file. ODBC always counts as a server,
        // whatever the data source leads to.
        return !settings_.Host().isEmpty();
    case TDatabaseEngine::ODBC:
    case TDatabaseEngine::MariaDB:
        break;
    }
    return true;
}

bool TdtmDBGeral::ConnectionLost() {
    if (!ReachesServer())
        return false;
    // Answered before the Connected test: Reconnect has closed both connections, so that test
    // would say false and the next command would not try again.
    if (reconnectPending_)
        return true;
    // A connection that was never opened, or was closed on purpose, is not a lost one.
    if (!Connected())
        return false;
    // The drivers keep a dropped connection open: only a round trip tells.
    QSqlQuery probe(usesInterBase_ ? dtbGeral->Database() : adcGeral->Database());
    // Firebird needs a FROM clause, and RDB$DATABASE is its system table with a single row. Any
    // failure of the probe counts as a lost connection.
    return !probe.exec(usesInterBase_ ? QStringLiteral("SELECT 1 FROM RDB$DATABASE")
                                      : QStringLiteral("SELECT 1"));
}

QString TdtmDBGeral::ServerDescription() const {
    switch (settings_.Engine()) {
    case TDatabaseEngine::SQLite:
        return QStringLiteral("SQLite");
    case TDatabaseEngine::ODBC:
        return QStringLiteral("fonte de dados ODBC %1").arg(settings_.Database());
    case TDatabaseEngine::Firebird:
    case TDatabaseEngine::MariaDB:
        break;
    }
    const bool firebird = settings_.Engine() == TDatabaseEngine::Firebird;
    // The usual ports of the two engines, filled in for the message only; the connection itself is
    // opened with the port from the settings.
    const int port = settings_.Port() > 0 ? settings_.Port() : firebird ? 3050 : 3306;
    return QStringLiteral("%1 em %2, porta %3")
        .arg(firebird ? QStringLiteral("Firebird") : QStringLiteral("MariaDB"), settings_.Host())
        .arg(port);
}

void TdtmDBGeral::Reconnect() {
    // What the old connection had under way is gone with it; closing it only tidies up.
    if (ibtGeral->InTransaction()) {
        try {
            ibtGeral->Rollback();
        } catch (const Exception&) {
        }
    }
    // Close is not used here: it would raise on a failed rollback and clear the flags,
    // usesInterBase_ among them.
    dtbGeral->Close();
    adcGeral->Close();
    // Set before the attempt, so any exception below leaves it true and HasDatabase keeps saying
    // there is a database to return to.
    reconnectPending_ = true;
    try {
        OpenConnection();
    } catch (const Exception& failure) {
        // The error comes from the connection object that this engine uses; its kind decides
        // between the two messages below. Both pass through Scrub, since they carry text from the
        // engine.
        const QSqlError error =
            (settings_.Engine() == TDatabaseEngine::Firebird ? dtbGeral->LastConnectError()
                                                             : adcGeral->LastConnectError());
        const QString engineText = EngineReason::EngineText(error);
        if (EngineReason::FaultOf(error) != EngineReason::TFault::ServerNotAnswering)
            throw Exception(settings_.Scrub(
                QStringLiteral(
                    "A conexão com o servidor do banco de dados (%1) caiu e não pôde ser refeita: %2")
                    .arg(ServerDescription(), failure.Message())));
        throw Exception(settings_.Scrub(
            QStringLiteral("O servidor do banco de dados (%1) não está respondendo. Tente de novo daqui a "
                           "pouco; se continuar assim, avise o administrador.%2")
                .arg(ServerDescription(),
                     engineText.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(engineText))));
    }
    // Reached only when OpenConnection returned normally.
    reconnectPending_ = false;
}

void TdtmDBGeral::OpenServer(const QString& driverName, const TConnectionSettings& settings) {
    TConnectionParams params;
    params.driverName = driverName;
    params.hostName = settings.Host();
    // QSqlDatabase uses -1 for a port that was not set, which leaves the choice to the driver; the
    // settings use 0 for the same thing.
    params.port = settings.Port() > 0 ? settings.Port() : -1;
    params.databaseName = settings.Database();
    params.userName = settings.User();
    params.password = settings.Password();
    adcGeral->Open(params);
}

// Firebird refuses to detach a connection with a transaction still open, so the
// transaction is ended first; the connections close even when that fails.
void TdtmDBGeral::Close() {
    QString rollbackFailure;
    if (ibtGeral->InTransaction()) {
        try {
            ibtGeral->Rollback();
        } catch (const Exception& failure) {
            rollbackFailure = failure.Message();
        }
    }
    dtbGeral->Close();
    adcGeral->Close();
    reconnectPending_ = false;
    usesInterBase_ = false;
    serverInOracleMode_ = false;
    demonstration_ = false;
    // Raised last, once both connections are closed and the flags reset, so a caller that catches
    // it finds the module ready to open again.
    if (!rollbackFailure.isNull())
        throw Exception(rollbackFailure);
}

bool TdtmDBGeral::Connected() const {
    return adcGeral->Connected() || dtbGeral->Connected();
}
