#pragma once

#include "_db/CompactRows.h"
#include <QSqlError>

#include <QByteArrayView>
#include <QSqlQuery>
#include <QVariant>
#include <string>
#include <vector>

struct sqlite3_stmt;

// Reads forward the rows of a query that SqlCommand::Open has run. On SQLite it reads the
// statement through the driver's own handle: Qt's driver has SQLite convert every text to
// UTF-16 and copies each row into a cache before handing it out, which is most of the time
// of a long list. The values are those that the driver gives. On other engines the rows come
// through the query itself. Once a query is read through this class, read it through nothing
// else.
//
// A text of a fixed-width column (CHAR) comes without the blanks that pad it to the column's
// width: they belong to the column, not to the value. Firebird pads a CHAR(4) code to 16
// characters on a UTF-8 connection, and a code read that way would be stored, compared and
// printed with its blanks.
class TQueryRows {
public:
    explicit TQueryRows(QSqlQuery& query);

    // Moves to the next row; false after the last, or when the engine failed on the way.
    bool Next();
    // The current row's value in the result's column `column`.
    QVariant Value(int column) const;
    // On SQLite, when the current row's value in `column` is a text: true, with its UTF-8 bytes
    // (without the padding that Value drops), valid until the next row; a null comes as a null
    // view. False otherwise: Value gives the value. Spares making a QString for a value that is
    // kept as UTF-8 anyway.
    bool Utf8Text(int column, QByteArrayView& text) const;
    // Reads the rows that are left into a compact store, the result's columns `columns` in that
    // order, texts as they come from SQLite. Raises the engine's error as CheckFetched does.
    TCompactRows ReadCompact(const std::vector<int>& columns);
    // Raises the engine's error (as SqlCommand does) when reading stopped on one instead of
    // at the end.
    void CheckFetched() const;

private:
    struct TLastText {
        std::string bytes;
        QString text;
    };
    QString Text(int column) const;

    QSqlQuery& query_;
    sqlite3_stmt* statement_ = nullptr;
    // Per column of the result: whether it is of a fixed width, its texts padded with blanks.
    std::vector<bool> padded_;
    bool started_ = false;
    QSqlError failure_;
    mutable std::vector<TLastText> lastTexts_;
};
