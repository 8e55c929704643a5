#pragma once

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>

// For the tests that read a database back; they link Qt's Sql module themselves.
namespace TestSupport {

// Every row of the statement on `database`, its columns joined by "|".
inline QStringList RowsOf(const QSqlDatabase& database, const QString& statement) {
    QSqlQuery query(database);
    EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
    QStringList rows;
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns << query.value(i).toString();
        rows << columns.join('|');
    }
    return rows;
}

// Every value matches the whole pattern.
inline void ExpectAllMatch(const QStringList& values, const QString& pattern) {
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    for (const QString& value : values)
        EXPECT_TRUE(expression.match(value).hasMatch())
            << value.toStdString() << " !~ " << pattern.toStdString();
}

} // namespace TestSupport
