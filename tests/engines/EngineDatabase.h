#pragma once

#include "_ger/SqlCommand.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

// The kinds of engine the suite's database runs on here.
enum class TEngineKind { SQLite, FirebirdEmbedded, FirebirdServer, MariaDB };

// The engine's name in the tests' names.
QString EngineName(TEngineKind kind);
// The dialect whose texts run on the engine: MariaDB runs in its Oracle mode.
TSqlDialect EngineDialect(TEngineKind kind);

// A small suite database on one engine, created for a test in a folder of its own, with the
// installation's settings file that makes the data module connect to it.
//
// Firebird databases are created through isql (Qt's driver cannot create one), with the
// default character set WIN1252 and the suite's routines PARAM and INSTR. Embedded ones run
// on a private Firebird root; the server is the one that FIREBIRD_TEST_PORT names, reached
// as SYSDBA with the password in FIREBIRD_TEST_PASSWORD. A MariaDB database is one of its own
// on the server in Oracle mode that MARIADB_TEST_PORT names, reached as MARIADB_TEST_USER
// (default retaguarda) with the password in MARIADB_TEST_PASSWORD.
class TEngineDatabase {
public:
    explicit TEngineDatabase(TEngineKind kind);
    ~TEngineDatabase();

    // True when this kind of engine can run here; else `why` says what is missing.
    static bool Available(TEngineKind kind, QString* why);
    // Makes every embedded Firebird database of this process use a private root; call before
    // the first Firebird connection.
    static void UsePrivateFirebirdRoot();

    // Creates the database with `statements` (tables and rows) and names it in the settings
    // file; raises nothing, failures are test failures.
    void Create(const QStringList& statements);
    // Runs `statements` on a connection of its own, as another user of the database would.
    void Execute(const QStringList& statements);
    // The first column of the rows of `query`, run likewise.
    QVariantList Values(const QString& query);

    QString SettingsPath() const { return settingsPath_; }
    QString DatabasePath() const;
    TEngineKind Kind() const { return kind_; }

    // A server variant (Firebird's or MariaDB's) on a server of its own, started here and
    // stopped by StopServer; StartServerAgain starts it again on the same port, with the same
    // databases and users.
    void UseOwnServer(const QString& password);
    void StopServer();
    void StartServerAgain();
    QString Port() const { return port_; }

private:
    QString ConnectionTarget() const;
    QString Login() const;
    void RunIsql(const QString& script);
    // Runs `statements` on a connection of the fixture's own to `databaseName` (empty: none,
    // as a server's user with no database chosen).
    void ExecuteOn(const QString& databaseName, const QStringList& statements,
                   QVariantList* values = nullptr);
    void WriteSettings();
    void StartOwnServer(const QString& port);
    QString ServerScript() const;

    TEngineKind kind_;
    QTemporaryDir folder_;
    QString settingsPath_;
    QString password_;
    QString port_;
    QString mariaDatabase_;
    QString ownServerPid_;
    bool ownServer_ = false;
};
