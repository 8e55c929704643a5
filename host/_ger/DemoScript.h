#pragma once

#include <QDate>
#include <QList>
#include <QString>

class TADOConnection;

// What a package adds to the demonstration database: SQL scripts in its resources, under
// demo/, run in file-name order after the suite's own tables (FILIAL, CAIXA) are written, in
// the same transaction. A package that keeps tables of its own creates and fills them there,
// so that the suite's data package never needs to know them.
//
// A script is SQLite's SQL, any number of statements; wherever :ULTIMO_DIA stands, it takes the
// last day of the demonstration's history (the day before the database is written) as
// 'yyyy-MM-dd', so that dated rows can follow the day they are written on.
struct TDemoScript {
    QString source; // "Pkg_acl47100: demo/20-log.sql", for the messages
    QString text;

    // The scripts of every package attached now, the packages in the order they were attached.
    static QList<TDemoScript> OfAttachedPackages();

    // Runs the script on the SQLite database of `connection`. Raises Exception naming the
    // script and the statement's error.
    void Run(TADOConnection& connection, const QDate& lastDay) const;
};
