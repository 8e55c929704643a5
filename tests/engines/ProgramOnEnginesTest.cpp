#include "EngineDatabase.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QStringList fixture = {
    "CREATE TABLE FILIAL (CDFILIAL VARCHAR(4) NOT NULL PRIMARY KEY, NMFILIAL VARCHAR(30))",
    "CREATE TABLE CAIXA (CDFILIAL VARCHAR(4) NOT NULL, CDCAIXA VARCHAR(3) NOT NULL, NMCAIXA VARCHAR(30), "
    "PRIMARY KEY (CDFILIAL, CDCAIXA))",
    "INSERT INTO FILIAL VALUES ('0001', 'Matriz')",
};

// The host program as a user starts it, on the offscreen platform, with a home of its own.
class TProgram {
public:
    TProgram(const QString& settings, const QStringList& arguments = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", home_.path());
        environment.insert("XDG_DATA_HOME", home_.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", home_.filePath("config"));
        // The test servers' own passwords are the run's, not the program's: it gets its password
        // only through the variable its settings name.
        environment.remove("FIREBIRD_TEST_PASSWORD");
        environment.remove("MARIADB_TEST_PASSWORD");
        process_.setProcessEnvironment(environment);
        process_.start(RETAGUARDA_PROGRAM, QStringList{"--config", settings} + arguments);
        EXPECT_TRUE(process_.waitForStarted(10000));
    }
    ~TProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    qint64 Pid() const { return process_.processId(); }
    QString Errors() {
        errors_ += QString::fromUtf8(process_.readAllStandardError());
        return errors_;
    }

    // Waits, taking in what it writes, until `condition` holds; false when the time runs out or
    // the program ended first.
    bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!condition()) {
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(50);
            Errors();
        }
        return true;
    }

    // Sends `signal` and waits for the end; the milliseconds it took, or -1 when it did not end
    // within `timeoutMs`.
    qint64 EndWith(int signal, int timeoutMs = 5000) {
        QElapsedTimer taken;
        taken.start();
        ::kill(pid_t(Pid()), signal);
        if (!process_.waitForFinished(timeoutMs))
            return -1;
        Errors();
        return taken.elapsed();
    }
    int ExitCode() const { return process_.exitCode(); }
    QProcess::ExitStatus ExitStatus() const { return process_.exitStatus(); }

    // What the system shows of the running program to the user's other programs.
    QByteArray ProcFile(const char* name) const {
        QFile file(QStringLiteral("/proc/%1/%2").arg(Pid()).arg(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // True when the program has `path` open.
    bool HoldsOpen(const QString& path) const {
        const QString folder = QStringLiteral("/proc/%1/fd").arg(Pid());
        for (const QFileInfo& fd : QDir(folder).entryInfoList(QDir::Files | QDir::System))
            if (fd.symLinkTarget() == path)
                return true;
        return false;
    }

private:
    QTemporaryDir home_;
    QProcess process_;
    QString errors_;
};

// The program's connections to the Firebird server of `database`, as the server counts them.
int AttachmentsOf(TEngineDatabase& database, qint64 pid) {
    return database
        .Values(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = %1").arg(pid))
        .value(0)
        .toInt();
}

// A port on which nothing listens: one the system has just handed out and taken back.
int ClosedPort() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                       getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(listener);
    EXPECT_TRUE(bound);
    return ntohs(address.sin_port);
}

struct ProgramOnFirebird : ::testing::Test {
    TEngineDatabase database{TEngineKind::FirebirdServer};

    void SetUp() override {
        QString why;
        REQUIRE_OR_SKIP(TEngineDatabase::Available(TEngineKind::FirebirdServer, &why), why);
        TEngineDatabase::UsePrivateFirebirdRoot();
        database.Create(fixture);
    }
};

// A connection made, with its password from the environment: the program that holds it keeps
// the password out of a core file and out of what the system shows of its environment, and ends
// when asked to, closing the connection.
TEST_F(ProgramOnFirebird, ConnectedItHoldsNoCoreLimitNorPasswordInItsEnvironmentAndEndsOnSIGTERM) {
    const QByteArray password = qgetenv("FIREBIRD_TEST_PASSWORD");
    ASSERT_FALSE(password.isEmpty());
    // The password from a variable of the program's environment, as the settings name it.
    QFile settings(database.SettingsPath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(settings.readAll());
    settings.close();
    text.replace(QRegularExpression("password_file=[^\n]*"), "password_env=RETAGUARDA_TEST_FB_PASSWORD");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(text.toUtf8());
    settings.close();
    qputenv("RETAGUARDA_TEST_FB_PASSWORD", password);
    TProgram program(database.SettingsPath(), {"--abrir", "Pkg_acl47100"});
    qunsetenv("RETAGUARDA_TEST_FB_PASSWORD");
    ASSERT_TRUE(program.WaitUntil([&] { return AttachmentsOf(database, program.Pid()) > 0; }))
        << program.Errors().toStdString();

    const QString limits = QString::fromLatin1(program.ProcFile("limits"));
    static const QRegularExpression coreLimit(QStringLiteral("Max core file size\\s+(\\S+)\\s+(\\S+)"));
    const QRegularExpressionMatch core = coreLimit.match(limits);
    ASSERT_TRUE(core.hasMatch()) << limits.toStdString();
    EXPECT_EQ(core.captured(1), "0");
    EXPECT_EQ(core.captured(2), "0");

    const QByteArray environment = program.ProcFile("environ");
    ASSERT_TRUE(environment.contains("XDG_DATA_HOME=")) << "the environment block was read";
    EXPECT_FALSE(environment.contains("RETAGUARDA_TEST_FB_PASSWORD")) << environment.toStdString();
    EXPECT_FALSE(environment.contains(password));

    const qint64 taken = program.EndWith(SIGTERM);
    EXPECT_GE(taken, 0) << "still running 5 s after SIGTERM";
    EXPECT_EQ(program.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.ExitCode(), 128 + SIGTERM);
    EXPECT_EQ(AttachmentsOf(database, program.Pid()), 0);
}

// A file that is not a database of the suite is refused at start, in a message that names it,
// and the program never writes to it.
TEST(ProgramStart, RefusesAFileThatIsNoSuiteDatabaseNamingItAndLeavesItAsItWas) {
    QTemporaryDir folder;
    const QString path = folder.filePath("loja.db");
    const QString settings = folder.filePath("retaguarda.ini");
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[database]\ndatabase=%1\n").arg(path).toUtf8());
    }
    TEngineDatabase foreign(TEngineKind::SQLite);
    foreign.Create({"CREATE TABLE PEDIDOS (NUMERO INTEGER PRIMARY KEY, CLIENTE TEXT)",
                    "INSERT INTO PEDIDOS VALUES (1, 'Maria')"});
    QFile foreignFile(foreign.DatabasePath());
    ASSERT_TRUE(foreignFile.open(QIODevice::ReadOnly));
    const struct {
        const char* name;
        QByteArray content;
        const char* said;
    } cases[] = {
        {"empty", QByteArray(), "o arquivo está vazio"},
        {"another program's", foreignFile.readAll(), "faltam as tabelas FILIAL e CAIXA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        const QString refusal = QStringLiteral("O arquivo \"%1\" não é um banco de dados da retaguarda: %2")
                                    .arg(path, QString::fromUtf8(c.said));
        TProgram program(settings);
        // It waits behind the refusal box, which the signal closes.
        EXPECT_TRUE(program.WaitUntil([&] { return program.Errors().contains(refusal); }))
            << program.Errors().toStdString();
        EXPECT_GE(program.EndWith(SIGTERM), 0);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.content);
        file.close();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"loja.db", "retaguarda.ini"}));
    }
}

// Whatever engine the program was connected to, or failed to connect to, it ends within a few
// seconds of SIGTERM or SIGINT, with the code a shell gives a program ended by the signal. The
// Firebird client library puts handlers of its own in place, which kept it running before.
TEST(ProgramEnds, OnSIGTERMOrSIGINTWhateverEngineItUsed) {
    QString why;
    REQUIRE_OR_SKIP(TEngineDatabase::Available(TEngineKind::FirebirdServer, &why), why);
    TEngineDatabase::UsePrivateFirebirdRoot();
    TEngineDatabase sqlite(TEngineKind::SQLite), embedded(TEngineKind::FirebirdEmbedded),
        server(TEngineKind::FirebirdServer);
    for (TEngineDatabase* database : {&sqlite, &embedded, &server})
        database->Create(fixture);
    QTemporaryDir folder;
    const QString notAnswering = folder.filePath("retaguarda.ini");
    {
        QFile file(notAnswering);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[database]\nengine=firebird\nhost=127.0.0.1\nport=%1\n"
                                  "database=/dados/retaguarda.fdb\nuser=SYSDBA\n")
                       .arg(ClosedPort())
                       .toUtf8());
    }

    struct Case {
        const char* name;
        QString settings;
        std::function<bool(TProgram&)> ready;
    };
    const Case cases[] = {
        {"SQLite", sqlite.SettingsPath(),
         [&](TProgram& program) {
             return program.HoldsOpen(sqlite.DatabasePath());
         }},
        {"Firebird embedded", embedded.SettingsPath(),
         [&](TProgram& program) {
             return program.HoldsOpen(embedded.DatabasePath());
         }},
        {"Firebird server", server.SettingsPath(),
         [&](TProgram& program) {
             return AttachmentsOf(server, program.Pid()) > 0;
         }},
        // Refused at start: it waits behind the refusal box.
        {"Firebird server not answering", notAnswering,
         [](TProgram& program) {
             return program.Errors().contains("não está respondendo");
         }},
    };
    for (const Case& c : cases) {
        for (int signal : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(c.name) + (signal == SIGTERM ? " SIGTERM" : " SIGINT"));
            TProgram program(c.settings, {"--abrir", "Pkg_acl47100"});
            ASSERT_TRUE(program.WaitUntil([&] { return c.ready(program); }))
                << program.Errors().toStdString();
            const qint64 taken = program.EndWith(signal);
            EXPECT_GE(taken, 0) << "still running 5 s after the signal";
            EXPECT_EQ(program.ExitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.ExitCode(), 128 + signal) << program.Errors().toStdString();
        }
    }
    // This test's own connection is left out: its program's path names the checkout, which is
    // "retaguarda" in a plain clone.
    EXPECT_EQ(server
                  .Values(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PROCESS "
                                         "CONTAINING 'retaguarda' AND MON$REMOTE_PID <> %1")
                              .arg(getpid()))
                  .value(0)
                  .toInt(),
              0)
        << "a connection outlived its program";
}

} // namespace
