#include "QueryRows.h"

#include "SqlCommand.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <sqlite3.h>

namespace {

sqlite3_stmt* SqliteStatementOf(const QSqlQuery& query) {
    if (!query.driver() || query.driver()->dbmsType() != QSqlDriver::SQLite || !query.result())
        return nullptr;
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

} // namespace

TQueryRows::TQueryRows(QSqlQuery& query)
    : query_(query)
    , statement_(SqliteStatementOf(query)) {}

bool TQueryRows::Next() {
    if (!statement_)
        return query_.next();
    if (failure_.isValid())
        return false;
    // The driver steps to the first row when it runs the query, to learn the columns; that
    // row is still the statement's current one.
    const bool firstRowWaiting =
        !started_ && sqlite3_stmt_busy(statement_) && sqlite3_data_count(statement_) > 0;
    started_ = true;
    if (firstRowWaiting)
        return true;
    switch (sqlite3_step(statement_)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        failure_ = QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement_))),
                             QSqlError::StatementError);
        return false;
    }
}

QVariant TQueryRows::Value(int column) const {
    if (!statement_)
        return query_.value(column);
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement_, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement_, column)),
                                   sqlite3_column_bytes(statement_, column)));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
                              sqlite3_column_bytes(statement_, column)));
    }
}

void TQueryRows::CheckFetched() const {
    SqlCommand::CheckFetched(statement_ ? failure_ : query_.lastError());
}
