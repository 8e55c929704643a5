#include "SqlCommand.h"

#include "DBGeral.h"
#include "_rtl/Exceptions.h"

#include <QSqlDriver>
#include <QSqlError>

namespace SqlCommand {
namespace {

const TdtmDBGeral& connectedDataModule() {
    if (!dtmDBGeral || !dtmDBGeral->Connected())
        throw Exception(QStringLiteral("Não há conexão com o banco de dados."));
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
    throw Exception(scrub(
        QStringLiteral("O banco de dados recusou a consulta: %1").arg(TADOConnection::EngineReason(error))));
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
    QSqlQuery query(databaseOf(connectedDataModule()));
    query.setForwardOnly(forwardOnly);
    const TPositionalSql positional = TParams::ToPositional(sql);
    if (!query.prepare(positional.text))
        raiseEngineError(query.lastError());
    for (const QString& name : positional.names) {
        const TParam* param = params.FindParam(name);
        query.addBindValue(param && !param->IsNull() ? param->Value() : QVariant());
    }
    if (!query.exec())
        raiseEngineError(query.lastError());
    return query;
}

void CheckFetched(const QSqlError& error) {
    if (error.isValid())
        raiseEngineError(error);
}

} // namespace SqlCommand
