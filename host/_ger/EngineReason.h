#pragma once

#include <QSqlError>
#include <QString>

// What a database engine said when it failed, in the program's own words. The user reads
// Portuguese; the engine's own text follows in parentheses for the administrator, who looks it
// up. Qt's own words about the failure ("Unable to fetch row") are never shown: they say
// nothing the engine's text does not.
namespace EngineReason {

enum class TFault {
    Other,
    Locked,             // another program holds the database
    ServerNotAnswering, // the server cannot be reached, or dropped the connection
    NotADatabase,
    Corrupt,
    DiskFull,
    ReadOnly,
    CannotOpen,
    DiskError,
    Login,
    MissingTable,
    UnknownDatabase,
};

TFault FaultOf(const QSqlError& error);

// The engine's reason as the user reads it, never empty.
QString Described(const QSqlError& error);

// The engine's own text of the failure: the engine's words when it gave any, else empty.
QString EngineText(const QSqlError& error);

} // namespace EngineReason
