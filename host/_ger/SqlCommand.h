#pragma once

#include "_db/Params.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// The SQL dialects in which the suite's queries carry their texts.
enum class TSqlDialect { Default, Oracle, MSSQL, InterBase };

// Runs the suite's queries on the connection that the shared data module has open.
namespace SqlCommand {

// The dialect of the data module's connection: the InterBase database speaks InterBase; the
// general connection speaks Oracle on an Oracle driver, SQL Server over ODBC to a SQL Server,
// and the default text otherwise.
TSqlDialect Dialect();

// Prepares and runs a query on the data module's connection. Every parameter that the text
// names is bound from `params` by name, letter case ignored; one that is absent or has no
// value goes as a null. Raises Exception with the engine's reason (and never the
// connection's password) when the data module is not connected or the engine refuses.
QSqlQuery Open(const QString& sql, const TParams& params, bool forwardOnly = true);

// As Open, on a connection of its own (another thread's, TThreadConnection): no connection is
// made again there, and the data module is not touched.
QSqlQuery OpenOn(const QSqlDatabase& database, const QString& sql, const TParams& params, bool forwardOnly);

// The name of the data module's connection in use, which a TThreadConnection copies. Raises as
// Open when there is none.
QString ConnectionName();

// The text with the password of the data module's connection taken out.
QString Scrub(const QString& text);

// Some engines report an error only while the rows are fetched; call this with the error that
// reading the rows ended on, to raise it instead of passing a short list for a whole one.
// TQueryRows does so for the rows it reads.
void CheckFetched(const QSqlError& error);

} // namespace SqlCommand
