#include "DBGeral.h"

#include "ConnectionSettings.h"
#include "DemoDatabase.h"
#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QStandardPaths>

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
    Close();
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
    TConnectionParams params;
    params.driverName = QStringLiteral("QSQLITE");
    params.databaseName = path;
    adcGeral->Open(params);
    demonstration_ = TDemoDatabase::IsDemonstration(*adcGeral);
}

void TdtmDBGeral::OpenFirebird(const TConnectionSettings& settings) {
    dtbGeral->SetDatabaseName(
        settings.Host().isEmpty()
            ? settings.Database()
            : TIBDatabase::ServerDatabaseName(settings.Host(), settings.Port(), settings.Database()));
    dtbGeral->SetUserName(settings.User());
    dtbGeral->SetPassword(settings.Password());
    dtbGeral->Open();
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
    if (!failure.isNull()) {
        adcGeral->Close();
        throw Exception(QStringLiteral("Não foi possível ler o modo SQL do servidor do banco de dados \"%1\" "
                                       "(MariaDB): %2")
                            .arg(settings.Database(), failure));
    }
    serverInOracleMode_ = sqlMode.split(',').contains(QLatin1String("ORACLE"));
}

void TdtmDBGeral::OpenServer(const QString& driverName, const TConnectionSettings& settings) {
    TConnectionParams params;
    params.driverName = driverName;
    params.hostName = settings.Host();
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
    usesInterBase_ = false;
    serverInOracleMode_ = false;
    demonstration_ = false;
    if (!rollbackFailure.isNull())
        throw Exception(rollbackFailure);
}

bool TdtmDBGeral::Connected() const {
    return adcGeral->Connected() || dtbGeral->Connected();
}
