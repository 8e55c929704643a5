#pragma once

#include "DemoScript.h"

#include <QList>
#include <QString>

class TADOConnection;

// The demonstration database: a chain of shops and restaurants with its branches and their
// cash registers, and what the packages add to it (TDemoScript), up to the day before it is
// written.
class TDemoDatabase {
public:
    // Writes the demonstration database to the new SQLite file `path`, creating its folder
    // when missing. Raises Exception, and leaves nothing behind, when the path already exists
    // (nothing is ever written over) or the file cannot be written: the database is built in a
    // temporary file beside it and moved into place only once complete.
    static void Write(const QString& path, const QList<TDemoScript>& scripts);
    // With the scripts of every package attached now.
    static void Write(const QString& path);

    // Whether the SQLite database open on `connection` was written by Write: the file carries
    // the suite's mark for a demonstration database in its header (SQLite's application_id),
    // whatever name it has and whatever was done to it afterwards.
    static bool IsDemonstration(TADOConnection& connection);
};
