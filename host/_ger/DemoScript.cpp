/*
 * Collects the SQL scripts that attached packages carry and runs one of them through the SQLite C
 * API, on the handle that the Qt driver already holds. Each file is read whole before the list is
 * returned, so an unreadable one raises before any script of that list has run. Run opens no
 * transaction itself: statements done before a failure are left for the caller to undo.
 */
#include "DemoScript.h"

#include "ADOConnection.h"
#include "_rtl/Exceptions.h"
#include "_rtl/PackageRegistry.h"
#include "_rtl/SystemReason.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <sqlite3.h>

namespace {
sqlite3* SqliteHandleOf(TADOConnection& connection) {
    const QVariant handle = connection.Database().driver()->handle();
    // The type name is compared first because the cast below would misread the handle of another
    // driver; such a connection gives null.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Finalizes its statement at the end of each round of Run's loop, and also when a failure throws;
// finalizing null does nothing.
class TStatement {
public:
    ~TStatement() { sqlite3_finalize(statement_); }
    sqlite3_stmt*& Handle() { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};
} // namespace

QList<TDemoScript> TDemoScript::OfAttachedPackages() {
    QList<TDemoScript> scripts;
    for (const TLibModule& package : TPackageRegistry::Instance().Modules()) {
        const QDir folder(package.ResourcePath(QStringLiteral("demo")));
        // The order is by characters, not by number: 10-b.sql comes before 5-a.sql, so numbers in
        // file names need equal width.
        for (const QString& name : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                throw Exception(
                    QStringLiteral("O pacote \"%1\" traz o roteiro de demonstração demo/%2, que não pode "
                                   "ser lido: %3.")
                        .arg(package.name, name, SystemReason::Described(file.errorString())));
            scripts.append(
                {QStringLiteral("%1: demo/%2").arg(package.name, name), QString::fromUtf8(file.readAll())});
        }
    }
    return scripts;
}

void TDemoScript::Run(TADOConnection& connection, const QDate& lastDay) const {
    sqlite3* database = SqliteHandleOf(connection);
    if (!database)
        throw Exception(QStringLiteral("O roteiro de demonstração %1 só roda num banco SQLite.").arg(source));
    const auto fail = [&](const char* reason) {
        throw Exception(connection.Scrub(QStringLiteral("Não foi possível gravar os dados de demonstração do "
                                                        "roteiro %1: %2.")
                                             .arg(source, QString::fromUtf8(reason))));
    };
    const QByteArray day = lastDay.toString(Qt::ISODate).toUtf8();
    const QByteArray script = text.toUtf8();
    const char* next = script.constData();
    while (*next) {
        TStatement statement;
        const char* rest = nullptr;
        if (sqlite3_prepare_v2(database, next, -1, &statement.Handle(), &rest) != SQLITE_OK)
            fail(sqlite3_errmsg(database));
        // Moves on before the check for an empty statement, else a trailing comment would be
        // compiled over and over.
        next = rest;
        if (!statement.Handle())
            continue; // blanks or comments only
        // Index 0 means that the statement has no such parameter, which is no error.
        if (const int position = sqlite3_bind_parameter_index(statement.Handle(), ":ULTIMO_DIA"))
            sqlite3_bind_text(statement.Handle(), position, day.constData(), int(day.size()),
                              SQLITE_TRANSIENT);
        // Rows that a SELECT yields are stepped over and dropped; only SQLITE_DONE counts as
        // success.
        int step = SQLITE_ROW;
        while (step == SQLITE_ROW)
            step = sqlite3_step(statement.Handle());
        if (step != SQLITE_DONE)
            fail(sqlite3_errmsg(database));
    }
}
