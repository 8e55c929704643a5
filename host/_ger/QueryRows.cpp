#include "QueryRows.h"

#include "SqlCommand.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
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

// Whether a column of the driver's type is of a fixed width: the type codes are each engine's
// own, as its driver reports them (Firebird's SQL_TEXT with or without its null flag,
// MariaDB's MYSQL_TYPE_STRING, Oracle's SQLT_AFC, ODBC's SQL_CHAR and SQL_WCHAR).
bool FixedWidthType(QSqlDriver::DbmsType engine, int type) {
    switch (engine) {
    case QSqlDriver::Interbase:
        return (type & ~1) == 452;
    case QSqlDriver::MySqlServer:
        return type == 254;
    case QSqlDriver::Oracle:
        return type == 96;
    case QSqlDriver::MSSqlServer:
    case QSqlDriver::Sybase:
        return type == 1 || type == -8;
    default:
        return false;
    }
}

// SQLite keeps a text as it was written whatever the column's type; a CHAR column is one of a
// fixed width all the same, as on the engines that pad it.
bool FixedWidthDeclaration(const char* declared) {
    const QByteArray type = QByteArray(declared).trimmed().toUpper();
    return (type.startsWith("CHAR") || type.startsWith("NCHAR")) && !type.contains("VARYING");
}

std::vector<bool> PaddedColumns(const QSqlQuery& query, sqlite3_stmt* statement) {
    const QSqlRecord record = query.record();
    std::vector<bool> padded(static_cast<size_t>(record.count()));
    const QSqlDriver::DbmsType engine = query.driver() ? query.driver()->dbmsType() : QSqlDriver::UnknownDbms;
    for (int column = 0; column < record.count(); ++column)
        padded[static_cast<size_t>(column)] =
            statement ? FixedWidthDeclaration(sqlite3_column_decltype(statement, column))
                      : FixedWidthType(engine, record.field(column).typeID());
    return padded;
}

void DropPadding(QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    text.truncate(end);
}

} // namespace

TQueryRows::TQueryRows(QSqlQuery& query)
    : query_(query)
    , statement_(SqliteStatementOf(query))
    , padded_(PaddedColumns(query, statement_)) {}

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
    const bool padded =
        column >= 0 && static_cast<size_t>(column) < padded_.size() && padded_[static_cast<size_t>(column)];
    if (!statement_) {
        QVariant value = query_.value(column);
        if (padded && value.typeId() == QMetaType::QString && !value.isNull()) {
            QString text = value.toString();
            DropPadding(text);
            value = text;
        }
        return value;
    }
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
    default: {
        QString text =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
                              sqlite3_column_bytes(statement_, column));
        if (padded)
            DropPadding(text);
        return QVariant(text);
    }
    }
}

bool TQueryRows::Utf8Text(int column, QByteArrayView& text) const {
    if (!statement_)
        return false;
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_TEXT: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        qsizetype size = sqlite3_column_bytes(statement_, column);
        if (column >= 0 && static_cast<size_t>(column) < padded_.size() &&
            padded_[static_cast<size_t>(column)])
            while (size > 0 && bytes[size - 1] == ' ')
                --size;
        text = QByteArrayView(bytes, size);
        return true;
    }
    case SQLITE_NULL:
        text = QByteArrayView();
        return true;
    default:
        return false;
    }
}

TCompactRows TQueryRows::ReadCompact(const std::vector<int>& columns) {
    TCompactRows rows(static_cast<int>(columns.size()));
    QByteArrayView text;
    while (Next()) {
        for (const int column : columns) {
            if (Utf8Text(column, text))
                rows.AddText(text);
            else
                rows.AddValue(Value(column));
        }
        rows.EndRow();
    }
    // An engine that fails half-way through the rows must not pass for a short list.
    CheckFetched();
    rows.Squeeze();
    return rows;
}

void TQueryRows::CheckFetched() const {
    SqlCommand::CheckFetched(statement_ ? failure_ : query_.lastError());
}
