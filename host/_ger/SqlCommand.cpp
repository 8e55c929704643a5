#include "SqlCommand.h"

#include "DBGeral.h"
#include "EngineReason.h"
#include "_rtl/Exceptions.h"

#include <QSqlDriver>
#include <QSqlError>
#include <optional>

namespace SqlCommand {
namespace {

// The data module, connected: a connection that a server dropped and that could not be made
// again at the last command is tried again here, first.
TdtmDBGeral& connectedDataModule() {
    if (!dtmDBGeral || !dtmDBGeral->HasDatabase())
        throw Exception(QStringLiteral("Não há conexão com o banco de dados."));
    if (dtmDBGeral->ReconnectPending())
        dtmDBGeral->Reconnect();
    return *dtmDBGeral;
}

QSqlDatabase databaseOf(const TdtmDBGeral& dataModule) {
    return dataModule.UsesInterBase() ? dataModule.dtbGeral->Database() : dataModule.adcGeral->Database();
}

QString scrub(const QString& text) {
    if (!dtmDBGeral)
        return text;
    return dtmDBGeral->UsesInterBase() ? dtmDBGeral->dtbGeral->Scrub(text)
                                       : dtmDBGeral->adcGeral->Scrub(text);
}

[[noreturn]] void raiseEngineError(const QSqlError& error) {
    if (EngineReason::FaultOf(error) == EngineReason::TFault::Locked)
        throw Exception(scrub(QStringLiteral("Outro programa está usando o banco de dados e o mantém "
                                             "bloqueado; a consulta esperou e não pôde ser feita. Espere "
                                             "um pouco e tente de novo. (%1)")
                                  .arg(EngineReason::EngineText(error))));
    throw Exception(scrub(
        QStringLiteral("O banco de dados recusou a consulta: %1").arg(TADOConnection::EngineReason(error))));
}

// Prepares and runs the query; on a refusal, `failure` holds the engine's error and the query
// is gone, so that nothing holds on to the connection.
std::optional<QSqlQuery> runOn(const QSqlDatabase& database, const QString& sql, const TParams& params,
                               bool forwardOnly, QSqlError& failure) {
    QSqlQuery query(database);
    query.setForwardOnly(forwardOnly);
    const TPositionalSql positional = TParams::ToPositional(sql);
    const bool ran = [&] {
        if (!query.prepare(positional.text))
            return false;
        for (const QString& name : positional.names) {
            const TParam* param = params.FindParam(name);
            query.addBindValue(param && !param->IsNull() ? param->Value() : QVariant());
        }
        return query.exec();
    }();
    if (ran)
        return query;
    failure = query.lastError();
    return std::nullopt;
}

std::optional<QSqlQuery> run(const TdtmDBGeral& dataModule, const QString& sql, const TParams& params,
                             bool forwardOnly, QSqlError& failure) {
    std::optional<QSqlQuery> query = runOn(databaseOf(dataModule), sql, params, forwardOnly, failure);
    dataModule.adcGeral->EndLockWait();
    return query;
}

} // namespace

TSqlDialect Dialect() {
    const TdtmDBGeral& dataModule = connectedDataModule();
    if (dataModule.UsesInterBase())
        return TSqlDialect::InterBase;
    const QSqlDatabase database = dataModule.adcGeral->Database();
    if (database.driverName() == QLatin1String("QOCI") || dataModule.ServerInOracleMode())
        return TSqlDialect::Oracle;
    if (database.driverName() == QLatin1String("QODBC") &&
        database.driver()->dbmsType() == QSqlDriver::MSSqlServer)
        return TSqlDialect::MSSQL;
    return TSqlDialect::Default;
}

QSqlQuery Open(const QString& sql, const TParams& params, bool forwardOnly) {
    TdtmDBGeral& dataModule = connectedDataModule();
    QSqlError failure;
    if (std::optional<QSqlQuery> query = run(dataModule, sql, params, forwardOnly, failure))
        return std::move(*query);
    // A server that dropped the connection (restarted, say) is connected to again and the
    // query runs once more: no row of it has been read yet. Not so inside a transaction,
    // whose earlier work went with the connection.
    if (dataModule.ConnectionLost()) {
        const bool inTransaction = dataModule.ibtGeral->InTransaction();
        dataModule.Reconnect();
        if (inTransaction)
            throw Exception(QStringLiteral("A conexão com o servidor do banco de dados (%1) caiu no meio de "
                                           "uma transação, e o que ela fazia não foi gravado. A conexão "
                                           "foi refeita: faça a operação de novo.")
                                .arg(dataModule.ServerDescription()));
        if (std::optional<QSqlQuery> query = run(dataModule, sql, params, forwardOnly, failure))
            return std::move(*query);
    }
    raiseEngineError(failure);
}

QSqlQuery OpenOn(const QSqlDatabase& database, const QString& sql, const TParams& params, bool forwardOnly) {
    QSqlError failure;
    if (std::optional<QSqlQuery> query = runOn(database, sql, params, forwardOnly, failure))
        return std::move(*query);
    raiseEngineError(failure);
}

QString Scrub(const QString& text) {
    return scrub(text);
}

QString ConnectionName() {
    return databaseOf(connectedDataModule()).connectionName();
}

void CheckFetched(const QSqlError& error) {
    if (error.isValid())
        raiseEngineError(error);
}

} // namespace SqlCommand
