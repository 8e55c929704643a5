/*
 * Builds a small test database on SQLite, embedded Firebird, a Firebird server or MariaDB, and
 * writes the settings file through which the program finds it. Create makes the database, runs the
 * statements and writes the settings last; Execute and Values then work through a short-lived Qt
 * connection. External tools go through one helper that turns a bad exit, a timeout or any error
 * output into a test failure. With a server of its own, UseOwnServer has to come before Create,
 * because it sets the port and password that both the connections and the settings use.
 */
#include "EngineDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// The suite's routines as a Firebird 3 database holds them.
const char* const firebirdRoutines = R"(SET TERM ^ ;
CREATE PROCEDURE PARAM (VALOR VARCHAR(8000)) RETURNS (PARAM VARCHAR(8000)) AS
BEGIN
  PARAM = VALOR;
  SUSPEND;
END^
CREATE FUNCTION INSTR (TEXTO VARCHAR(8000), PROCURADO VARCHAR(8000)) RETURNS INTEGER AS
BEGIN
  RETURN COALESCE(POSITION(PROCURADO IN TEXTO), 0);
END^
SET TERM ; ^
COMMIT;
)";

// Makes an SQL string literal: a'b becomes 'a''b'. The copy is needed because replace changes the
// string it is called on.
QString Quoted(const QString& text) {
    return '\'' + QString(text).replace('\'', QStringLiteral("''")) + '\'';
}

// The join puts separators only between statements, so the last one gets its semicolon here: A and
// B become A; B; COMMIT; on separate lines.
QString Script(const QStringList& statements) {
    return statements.join(QStringLiteral(";\n")) + QStringLiteral(";\nCOMMIT;\n");
}

QString Tool(const char* name) {
    return QString::fromLatin1(RETAGUARDA_TOOLS_DIR) + '/' + QLatin1String(name);
}

// Runs a tool with `input` on its standard input; returns its standard output.
QString Run(const QString& program, const QStringList& arguments, const QString& input = QString(),
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.write(input.toUtf8());
    // Ends the tool's input. A tool that reads until end of file, as isql does, would otherwise
    // wait for more until the timeout.
    process.closeWriteChannel();
    // False after 60 seconds or when the program could not start; either way the check below fails
    // the test, and the output read so far is still returned.
    const bool finished = process.waitForFinished(60000);
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << ": " << errors.toStdString() << output.toStdString();
    // isql reports a failed statement on its error output and still ends with 0.
    EXPECT_TRUE(errors.trimmed().isEmpty()) << program.toStdString() << ": " << errors.toStdString();
    return output;
}

QString MariaUser() {
    const QString user = qEnvironmentVariable("MARIADB_TEST_USER");
    return user.isEmpty() ? QStringLiteral("retaguarda") : user;
}

// Reads one name=value line from a script's output, so X_PORT=3307 gives 3307 for X_PORT. The
// equals sign is part of the match, which keeps a longer name with the same beginning from
// answering. Without such a line the result is empty.
QString ValueOf(const QString& output, const QString& name) {
    for (const QString& line : output.split('\n'))
        if (line.startsWith(name + '='))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

} // namespace

QString EngineName(TEngineKind kind) {
    switch (kind) {
    case TEngineKind::SQLite:
        return QStringLiteral("SQLite");
    case TEngineKind::FirebirdEmbedded:
        return QStringLiteral("FirebirdEmbedded");
    case TEngineKind::FirebirdServer:
        return QStringLiteral("FirebirdServer");
    case TEngineKind::MariaDB:
        return QStringLiteral("MariaDBOracleMode");
    }
    return {};
}

// Both Firebird kinds share one dialect, since embedded and server differ in how they are reached
// and not in their SQL.
TSqlDialect EngineDialect(TEngineKind kind) {
    switch (kind) {
    case TEngineKind::SQLite:
        return TSqlDialect::Default;
    case TEngineKind::FirebirdEmbedded:
    case TEngineKind::FirebirdServer:
        return TSqlDialect::InterBase;
    case TEngineKind::MariaDB:
        return TSqlDialect::Oracle;
    }
    return TSqlDialect::Default;
}

// The kind decides which pair of environment variables gives password and port. UseOwnServer later
// replaces both values.
TEngineDatabase::TEngineDatabase(TEngineKind kind)
    : kind_(kind)
    , password_(qEnvironmentVariable(kind == TEngineKind::MariaDB ? "MARIADB_TEST_PASSWORD"
                                                                  : "FIREBIRD_TEST_PASSWORD"))
    , port_(qEnvironmentVariable(kind == TEngineKind::MariaDB ? "MARIADB_TEST_PORT" : "FIREBIRD_TEST_PORT")) {
    // The Id128 form is 32 hexadecimal digits without braces or hyphens, so the name needs no
    // quoting in SQL. With its prefix it has 43 characters, within MariaDB's limit of 64.
    if (kind == TEngineKind::MariaDB) {
        // One server serves every test of the run, in parallel: each gets a database of its own.
        mariaDatabase_ = QStringLiteral("retaguarda_") + QUuid::createUuid().toString(QUuid::Id128);
    }
}

// This body runs before the members are destroyed, so an own server is stopped while its folder
// still exists. On a shared server the database is dropped only if the settings path is set, which
// Create does at its end; IF EXISTS covers a creation that failed.
TEngineDatabase::~TEngineDatabase() {
    // A server of its own takes its databases with its folder.
    if (ownServer_) {
        StopServer();
        return;
    }
    if (kind_ == TEngineKind::MariaDB && !settingsPath_.isEmpty())
        ExecuteOn(QString(), {QStringLiteral("DROP DATABASE IF EXISTS ") + mariaDatabase_});
}

// Writes to why only when it returns false. Embedded Firebird needs isql-fb and the QIBASE driver;
// the server kind needs these and also its port and password variables.
bool TEngineDatabase::Available(TEngineKind kind, QString* why) {
    if (kind == TEngineKind::SQLite)
        return true;
    if (kind == TEngineKind::MariaDB) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))) {
            *why = QStringLiteral("o driver QMYSQL do Qt não está instalado (tools/install-deps.sh)");
            return false;
        }
        if (qEnvironmentVariableIsEmpty("MARIADB_TEST_PORT") ||
            qEnvironmentVariableIsEmpty("MARIADB_TEST_PASSWORD")) {
            *why = QStringLiteral("MARIADB_TEST_PORT e MARIADB_TEST_PASSWORD não nomeiam um servidor");
            return false;
        }
        return true;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty()) {
        *why = QStringLiteral("isql-fb não está instalado (tools/install-deps.sh)");
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"))) {
        *why = QStringLiteral("o driver QIBASE do Qt não está instalado");
        return false;
    }
    if (kind == TEngineKind::FirebirdServer && (qEnvironmentVariableIsEmpty("FIREBIRD_TEST_PORT") ||
                                                qEnvironmentVariableIsEmpty("FIREBIRD_TEST_PASSWORD"))) {
        *why = QStringLiteral("FIREBIRD_TEST_PORT e FIREBIRD_TEST_PASSWORD não nomeiam um servidor");
        return false;
    }
    return true;
}

// The static folder lasts until the process ends, and the comparison makes later calls return at
// once. Both variables are set in this process's environment, so the Firebird client here and the
// tools started by Run see the same root.
void TEngineDatabase::UsePrivateFirebirdRoot() {
    static QTemporaryDir root;
    if (qEnvironmentVariable("FIREBIRD") == root.filePath(QStringLiteral("root")))
        return;
    Run(QStringLiteral("bash"), {Tool("firebird-root.sh"), root.filePath(QStringLiteral("root"))});
    qputenv("FIREBIRD", root.filePath(QStringLiteral("root")).toLocal8Bit());
    qputenv("FIREBIRD_LOCK", root.filePath(QStringLiteral("root/lock")).toLocal8Bit());
}

QString TEngineDatabase::DatabasePath() const {
    if (kind_ == TEngineKind::MariaDB)
        return mariaDatabase_;
    return folder_.filePath(kind_ == TEngineKind::SQLite ? QStringLiteral("retaguarda.db")
                                                         : QStringLiteral("RETAGUARDA.FDB"));
}

QString TEngineDatabase::ConnectionTarget() const {
    if (kind_ == TEngineKind::MariaDB)
        return mariaDatabase_;
    return kind_ == TEngineKind::FirebirdServer ? QStringLiteral("127.0.0.1/%1:%2").arg(port_, DatabasePath())
                                                : DatabasePath();
}

// Starts with a space because it is appended directly to the quoted target in CREATE DATABASE.
QString TEngineDatabase::Login() const {
    return kind_ == TEngineKind::FirebirdServer
               ? QStringLiteral(" USER 'SYSDBA' PASSWORD %1").arg(Quoted(password_))
               : QStringLiteral(" USER 'SYSDBA'");
}

void TEngineDatabase::RunIsql(const QString& script) {
    // The password goes on the standard input, never on a command line.
    Run(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8")},
        script);
}

void TEngineDatabase::Create(const QStringList& statements) {
    if (kind_ == TEngineKind::SQLite) {
        Execute(statements);
    } else if (kind_ == TEngineKind::MariaDB) {
        // The empty name connects to the server without choosing a database, since the new one
        // does not exist yet.
        ExecuteOn(QString(), {QStringLiteral("CREATE DATABASE ") + mariaDatabase_});
        Execute(statements);
    } else {
        // The four texts go into a single arg call, which fills all the places in one pass.
        // Chained calls would take a percent sign and digit inside a statement for another place.
        // The routines come before the caller's statements, so these may use them.
        RunIsql(QStringLiteral("CREATE DATABASE %1%2 DEFAULT CHARACTER SET WIN1252;\n%3%4")
                    .arg(Quoted(ConnectionTarget()), Login(), QString::fromLatin1(firebirdRoutines),
                         Script(statements)));
    }
    WriteSettings();
}

void TEngineDatabase::Execute(const QStringList& statements) {
    ExecuteOn(ConnectionTarget(), statements);
}

QVariantList TEngineDatabase::Values(const QString& query) {
    QVariantList values;
    ExecuteOn(ConnectionTarget(), {query}, &values);
    return values;
}

// Uses the named connection "fixture", so the program's own connections are left alone. Failures
// are recorded as test failures and the remaining statements still run.
void TEngineDatabase::ExecuteOn(const QString& databaseName, const QStringList& statements,
                                QVariantList* values) {
    // In-process, as another user of the database: an embedded Firebird database is open in
    // this process's engine, which no other process may share.
    {
        const QString driver = kind_ == TEngineKind::SQLite    ? QStringLiteral("QSQLITE")
                               : kind_ == TEngineKind::MariaDB ? QStringLiteral("QMYSQL")
                                                               : QStringLiteral("QIBASE");
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, QStringLiteral("fixture"));
        db.setDatabaseName(databaseName);
        if (kind_ == TEngineKind::MariaDB) {
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(port_.toInt());
            db.setUserName(MariaUser());
        } else if (kind_ != TEngineKind::SQLite) {
            db.setUserName(QStringLiteral("SYSDBA"));
        }
        db.setPassword(password_);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
            // Without a values list the rows are not fetched. With one, the first column of each
            // row is appended in the order of the result.
            while (values && query.next())
                values->append(query.value(0));
        }
        db.close();
    }
    // Qt requires that no connection object or query still uses a connection when it is removed,
    // which is why the block above ends first.
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

void TEngineDatabase::WriteSettings() {
    // The bare path or name, not the connection target: for a server, host and port are separate
    // keys further down.
    QString settings = QStringLiteral("[database]\ndatabase=%1\n").arg(DatabasePath());
    // The settings name a file that holds the password, never the password; the program reads a
    // password variable once and takes it out of the environment, and the tests open the data
    // module many times over.
    const QString passwordFile = folder_.filePath(QStringLiteral("senha"));
    if (kind_ == TEngineKind::MariaDB || kind_ == TEngineKind::FirebirdServer) {
        QFile file(passwordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Access is narrowed to the owner while the file is still empty, before the password goes
        // in.
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        file.write(password_.toUtf8() + '\n');
    }
    if (kind_ == TEngineKind::MariaDB) {
        settings += QStringLiteral("engine=mariadb\nhost=127.0.0.1\nport=%1\nuser=%2\npassword_file=%3\n")
                        .arg(port_, MariaUser(), passwordFile);
    } else if (kind_ != TEngineKind::SQLite) {
        settings += QStringLiteral("engine=firebird\nuser=SYSDBA\n");
    }
    if (kind_ == TEngineKind::FirebirdServer)
        settings += QStringLiteral("host=127.0.0.1\nport=%1\npassword_file=%2\n").arg(port_, passwordFile);
    // Setting this path also tells the destructor that a MariaDB database may exist and has to be
    // dropped.
    settingsPath_ = folder_.filePath(QStringLiteral("retaguarda.ini"));
    QFile file(settingsPath_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(settings.toUtf8());
}

// The flag stays set after StopServer, so the destructor never tries to drop a database on a
// server that is down.
void TEngineDatabase::UseOwnServer(const QString& password) {
    password_ = password;
    ownServer_ = true;
    StartOwnServer(QString());
}

// Needs a StopServer before it. The port is the one kept from the first start, so settings already
// written stay valid.
void TEngineDatabase::StartServerAgain() {
    ASSERT_TRUE(ownServerPid_.isEmpty()) << "the server is still running";
    StartOwnServer(port_);
}

QString TEngineDatabase::ServerScript() const {
    return Tool(kind_ == TEngineKind::MariaDB ? "mariadb-server.sh" : "firebird-server.sh");
}

// The password reaches the script through the environment and not as an argument. Without a port
// the argument is left out; either way the port and process id in use are read back from what the
// script prints. The server folder is the same at each start, which is how the databases survive a
// restart.
void TEngineDatabase::StartOwnServer(const QString& port) {
    const QString prefix =
        kind_ == TEngineKind::MariaDB ? QStringLiteral("MARIADB") : QStringLiteral("FIREBIRD");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(prefix + QStringLiteral("_TEST_PASSWORD"), password_);
    QStringList arguments = {ServerScript(), QStringLiteral("start"), folder_.filePath("server")};
    if (!port.isEmpty())
        arguments << port;
    const QString started = Run(QStringLiteral("bash"), arguments, QString(), environment);
    port_ = ValueOf(started, prefix + QStringLiteral("_TEST_PORT"));
    ownServerPid_ = ValueOf(started, prefix + QStringLiteral("_TEST_PID"));
    ASSERT_FALSE(port_.isEmpty()) << started.toStdString();
}

// Clearing the process id makes a second call do nothing, so the destructor can call this after a
// test has already stopped the server. The port is kept for StartServerAgain.
void TEngineDatabase::StopServer() {
    if (ownServerPid_.isEmpty())
        return;
    Run(QStringLiteral("bash"), {ServerScript(), QStringLiteral("stop"), ownServerPid_});
    ownServerPid_.clear();
}
