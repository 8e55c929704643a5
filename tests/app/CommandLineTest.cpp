/*
 * Starts the built host program as a child process and judges it from outside, by exit code,
 * standard output and standard error. A test hands its arguments to the fixture's run(), which
 * puts the fixture's settings file in front and moves the home folders into a temporary directory.
 * That directory is new for each test, so a database written by one is not seen by the next.
 * Expected texts are compared literally, so rewording a message in the program means changing it
 * here too.
 */
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the host program with a settings file of its own and a home of its own.
struct HostCommand : ::testing::Test {
    QTemporaryDir home;
    // Initialized from home, so it must stay declared after it.
    QString settings = home.filePath("retaguarda.ini");

    void SetUp() override {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // TEST_PACKAGES_DIR is joined to the literal at compile time, while %1 takes the database
        // path at run time. The file is closed, and so flushed, when SetUp returns, before a child
        // can read it.
        file.write(QStringLiteral("[database]\ndatabase=%1\n[packages]\nfolder=" TEST_PACKAGES_DIR "\n")
                       .arg(home.filePath("loja.db"))
                       .toUtf8());
    }

    ProgramRun run(QStringList arguments,
                   const QProcessEnvironment& base = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        QProcessEnvironment environment = base;
        // Set after base is copied, so these win over the values of the user running the tests,
        // also when a test passes its own environment.
        environment.insert("HOME", home.path());
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        process.setProcessEnvironment(environment);
        // --config goes before the test's arguments so that a test may end with an option lacking
        // its value: after {"--demo-db"} nothing follows that could be taken for it.
        process.start(RETAGUARDA_PROGRAM, QStringList{"--config", settings} + arguments);
        process.waitForFinished(30000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
};

TEST_F(HostCommand, PackagesListsEachPackageWithItsRequirementsInOrder) {
    const ProgramRun listing = run({"--packages"});
    EXPECT_EQ(listing.exitCode, 0);
    const QString suite = RETAGUARDA_VERSION;
    // The match stops at the comma after Consiste, so further units must follow but their names
    // are not checked.
    EXPECT_TRUE(listing.out.contains(QString("_mrv\n  versão: %1 (compatível desde a %2)\n  requer: _rtl %1, "
                                             "_vcl %1, _db %1, _ger %1\n  units: Morvale, Consiste,")
                                         .arg(suite, RETAGUARDA_COMPAT_VERSION)))
        << listing.out;
    EXPECT_TRUE(
        listing.out.contains("TstTop\n  versão: 1.0 (compatível desde a 1.0)\n  requer: TstMiddle 1.0, "
                             "TstAlpha 1.0\n  units: TstTopUnit\n"))
        << listing.out;
    EXPECT_TRUE(
        listing.out.contains("TstScreen\n  versão: 1.0 (compatível desde a 1.0)\n  requer: TstBase 1.1\n"
                             "  units: TstScreenUnit\n  tela: Tela de TstScreen (IniProc)\n"));
    // A name counts only when it fills the line directly above its version, so a mention under
    // "requer" is not enough. The package printed first has no newline before it, hence the
    // startsWith alternative.
    for (const char* package : {"_rtl", "_vcl", "_db", "_qr", "_lib", "_ger", "_frm", "_mrv"})
        EXPECT_TRUE(listing.out.contains(QString("\n%1\n  versão: %2 ").arg(package, suite)) ||
                    listing.out.startsWith(package))
            << package;
    // A file that is no package is named, and the listing goes on.
    EXPECT_TRUE(listing.err.contains("Não foi possível abrir o pacote \"TstBroken\" (" TEST_PACKAGES_DIR
                                     "/TstBroken.so): o arquivo não pôde ser carregado como biblioteca (file "
                                     "too short)\n"))
        << listing.err;
    // Describing runs nothing of the packages.
    EXPECT_FALSE(listing.out.contains("init "));
}

TEST_F(HostCommand, DemoDatabaseIsWrittenOnceAndNeverOverwritten) {
    // The loja folder does not exist yet, so the first run has to create it along with the file.
    const QString path = home.filePath("loja/demo.db");
    const ProgramRun first = run({"--demo-db", path});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray content = written.readAll();
    // The same QFile is opened again after the second run, and open() fails on a file that is
    // still open.
    written.close();
    EXPECT_TRUE(content.startsWith("SQLite format 3"));
    {
        // The module's log, which its package brings, is there beside the suite's tables.
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "escrito");
        database.setDatabaseName(path);
        ASSERT_TRUE(database.open());
        QSqlQuery count("SELECT (SELECT COUNT(*) FROM FILIAL), (SELECT COUNT(*) FROM LOGCTRLACES)", database);
        ASSERT_TRUE(count.next());
        EXPECT_EQ(count.value(0).toInt(), 5);
        EXPECT_GT(count.value(1).toInt(), 3000);
    }
    // The handle and the query ended with the block above. Qt wants both gone before a connection
    // is removed, or it warns that the connection is still in use.
    QSqlDatabase::removeDatabase("escrito");

    const ProgramRun second = run({"--demo-db", path});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains(path)) << second.err;
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), content);
}

TEST_F(HostCommand, HelpListsTheOptionsAndTheSettingsFile) {
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--packages", "--abrir", "--demo-db", "--config", "--help"})
        EXPECT_TRUE(help.out.contains(option)) << option;
    EXPECT_TRUE(help.out.contains(settings)) << help.out;

    // What is wrong, in Portuguese; never the parser's English.
    const struct {
        QStringList arguments;
        const char* said;
    } wrongs[] = {
        {{"--abir", "x"}, "A opção --abir não é conhecida."},
        {{"-q", "--abir"}, "As opções -q, --abir não são conhecidas."},
        {{"--demo-db"}, "Falta o valor da opção --demo-db (CAMINHO)."},
        {{"--packages=sim"}, "A opção --packages não leva valor."},
    };
    for (const auto& wrong : wrongs) {
        SCOPED_TRACE(wrong.said);
        const ProgramRun refused = run(wrong.arguments);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(wrong.said)) << refused.err;
        EXPECT_TRUE(refused.err.contains("--help"));
        for (const char* english : {"Unknown", "Missing", "Unexpected"})
            EXPECT_FALSE(refused.err.contains(english)) << refused.err;
    }
}

TEST_F(HostCommand, WithoutAGraphicalSessionItSaysSoInPortugueseAndFails) {
    // QT_QPA_PLATFORM has to go as well: a value such as "offscreen" would let the program start
    // without any display, and the refusal would not be reached.
    QProcessEnvironment noSession = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
        noSession.remove(variable);
    const struct {
        // Null leaves DISPLAY unset; ":97" stands for a display that is set but has no server, so
        // nothing may be listening there.
        const char* display;
        const char* said;
    } cases[] = {{nullptr, "a variável DISPLAY está vazia"},
                 {":97", "não foi possível abrir a tela \":97\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        QProcessEnvironment environment = noSession;
        if (c.display)
            environment.insert("DISPLAY", c.display);
        const ProgramRun started = run({}, environment);
        EXPECT_EQ(started.exitCode, 1);
        for (const char* piece : {"precisa de uma sessão gráfica", c.said, "--relatorio"})
            EXPECT_TRUE(started.err.contains(piece)) << started.err;
        // These are pieces of Qt's own English messages about a platform plugin that fails to
        // start.
        EXPECT_FALSE(started.err.contains("Reinstalling")) << started.err;
        EXPECT_FALSE(started.err.contains("could not connect")) << started.err;
    }
}

} // namespace
