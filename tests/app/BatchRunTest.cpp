// The batch run of the access-control log report, through the real program run as a
// subprocess: its refusals are the screen's, in the screen's words, and its files hold what
// the screen's save-as writes for the same choices.
#include "ReportReadBack.h"
#include "ReportScreenFixture.h"
#include "TestSupport.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include "_ger/DemoDatabase.h"
#include "_mrv/TBtnPesquisa.h"
#include "_rtl/HostSettings.h"
#include "_vcl/TSaveDialog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Cli_acl47100;
using LogScreenTest::AnswerNextLookup;
using LogScreenTest::Pick;

namespace {

struct TBatchResult {
    int exitCode = -1;
    QString out;
    QString err;
};

const QString dateFormat = QStringLiteral("dd/MM/yyyy");

// The program run in a home of its own, with the settings file given.
TBatchResult RunProgram(const QString& home, const QString& settings, const QStringList& arguments,
                        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
    environment.insert("HOME", home);
    environment.insert("XDG_DATA_HOME", home + "/data");
    environment.insert("XDG_CONFIG_HOME", home + "/config");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(RETAGUARDA_PROGRAM, QStringList{"--config", settings} + arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << arguments.join(' ');
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program alone, on a demonstration database of its own.
struct BatchProgram : ::testing::Test {
    QTemporaryDir folder;
    QString settings;
    const QDate lastDay = QDate::currentDate().addDays(-1);
    // A period that the log covers.
    QString start = lastDay.addDays(-10).toString(dateFormat);
    QString end = lastDay.toString(dateFormat);

    void SetUp() override {
        TDemoDatabase::Write(folder.filePath("demo.db"));
        // A shop's own database, no longer marked as the demonstration's.
        {
            QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "desmarcar");
            database.setDatabaseName(folder.filePath("demo.db"));
            ASSERT_TRUE(database.open());
            ASSERT_TRUE(QSqlQuery(database).exec("PRAGMA application_id = 0"));
        }
        QSqlDatabase::removeDatabase("desmarcar");
        settings = LogScreenTest::WriteSettings(
            folder.path(), "retaguarda.ini",
            QString("[database]\ndatabase=%1\n").arg(folder.filePath("demo.db")));
    }

    TBatchResult Run(const QStringList& arguments) { return RunProgram(folder.path(), settings, arguments); }

    // A run that must be refused with `message`, exactly and alone, leaving no file where
    // there was none and an existing file as it was.
    void ExpectRefused(const QStringList& arguments, const QString& output, int exitCode,
                       const QString& message) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const QString path = folder.filePath(output);
        QFile::remove(path);
        const TBatchResult fresh = Run(arguments + QStringList{"--saida", path});
        EXPECT_EQ(fresh.exitCode, exitCode);
        EXPECT_EQ(fresh.err, message + "\n");
        EXPECT_EQ(fresh.out, "");
        EXPECT_FALSE(QFile::exists(path));

        const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        const QByteArray before = "um relatório de ontem, que fica\n";
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(before);
        existing.close();
        const TBatchResult again = Run(arguments + QStringList{"--saida", path});
        EXPECT_EQ(again.exitCode, exitCode);
        EXPECT_EQ(again.err, message + "\n");
        EXPECT_EQ(ReadAll(path), before);
        QStringList filesAfter = filesBefore + QStringList{output};
        filesAfter.sort();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), filesAfter)
            << "nothing left beside the file";
    }
};

// Every refusal of the list checks and of the period checks, reached through the options: the
// screen's message, exactly as it shows it, and exit code 1. The list checks come first, in
// their order, then the period checks, as for the screen's save-as.
TEST_F(BatchProgram, EveryRefusalOfTheListsAndThePeriodIsTheScreensOneMessage) {
    const QStringList period{"--de", start, "--ate", end};
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {QStringList{"--filial", ""} + period, "Filial deve ser informada."},
        {QStringList{"--caixa", ""} + period, "Caixa deve ser informado."},
        {QStringList{"--funcao", ""} + period, "Permisão deve ser informada."},
        {QStringList{"--filial", "", "--caixa", "", "--funcao", ""} + period, "Filial deve ser informada."},
        {QStringList{"--caixa", "", "--funcao", ""}, "Caixa deve ser informado."},
        {QStringList{"--funcao", ""}, "Permisão deve ser informada."},
        // The register filter switched off by the fifth layout after its list was chosen empty.
        {QStringList{"--layout", "5", "--caixa", ""} + period, "Caixa deve ser informado."},
        // The register lookup refuses while the branch list is empty, as on the screen.
        {QStringList{"--filial", "", "--caixa", "0001001"} + period, "Filial deve ser informada."},
        {QStringList{}, "Período inicial deve ser informado."},
        {QStringList{"--ate", end}, "Período inicial deve ser informado."},
        {QStringList{"--de", start}, "Período final deve ser informado."},
        {QStringList{"--de", "31/02/2026", "--ate", end}, "'31/02/2026'  não é um período válido."},
        {QStringList{"--de", start, "--ate", "31/04/2026"}, "'31/04/2026'  não é um período válido."},
        // Typed into the date edit's mask as a user types it.
        {QStringList{"--de", "1/2/2026", "--ate", end}, "'1_/2_/2026'  não é um período válido."},
        {QStringList{"--de", "2026-02-01", "--ate", end}, "'20/26/0201'  não é um período válido."},
        {QStringList{"--de", end, "--ate", start},
         "Período inicial deve ser menor ou igual ao período final."},
    };
    for (const auto& c : cases)
        ExpectRefused(QStringList{"--relatorio", "Acl471"} + c.arguments, "log.csv", 1,
                      QString::fromUtf8(c.message));
}

// What the options ask that no user could ask of the screen is refused before anything runs,
// naming the option and the value; exit code 2. A run that fails on the way says why; exit 3.
TEST_F(BatchProgram, OptionsThatCannotRunAreRefusedByNameAndValue) {
    const QStringList good{"--de", start, "--ate", end};
    const struct {
        QStringList arguments;
        const char* output;
        int exitCode;
        const char* message;
    } cases[] = {
        {QStringList{"--relatorio", "Acl999"} + good, "log.csv", 2,
         "retaguarda: Opção --relatorio: não há relatório \"Acl999\" que rode em lote (há: Acl471)."},
        {QStringList{"--relatorio", "Acl471", "--layout", "6"} + good, "log.csv", 2,
         "retaguarda: Opção --layout: \"6\" não é um layout do relatório Acl471, que tem os layouts de 1 a 5 "
         "(--layouts os lista)."},
        {QStringList{"--relatorio", "Acl471", "--layout", "0"} + good, "log.csv", 2,
         "retaguarda: Opção --layout: \"0\" não é um layout do relatório Acl471, que tem os layouts de 1 a 5 "
         "(--layouts os lista)."},
        {QStringList{"--relatorio", "Acl471", "--layout", "um"} + good, "log.csv", 2,
         "retaguarda: Opção --layout: \"um\" não é um layout do relatório Acl471, que tem os layouts de 1 a "
         "5 "
         "(--layouts os lista)."},
        {QStringList{"--relatorio", "Acl471", "--filial", "0001,0009"} + good, "log.csv", 2,
         "retaguarda: Opção --filial: \"0009\" não é uma filial cadastrada."},
        {QStringList{"--relatorio", "Acl471", "--caixa", "0001009, 0009001,0001001"} + good, "log.csv", 2,
         "retaguarda: Opção --caixa: \"0001009\", \"0009001\" não são caixas cadastrados."},
        // A register of a branch that was not chosen is not one the lookup offers.
        {QStringList{"--relatorio", "Acl471", "--filial", "0001", "--caixa", "0002001"} + good, "log.csv", 2,
         "retaguarda: Opção --caixa: \"0002001\" não é um caixa cadastrado nas filiais de --filial."},
        {QStringList{"--relatorio", "Acl471", "--funcao", "TRO_OPE,tro_ope"} + good, "log.csv", 2,
         "retaguarda: Opção --funcao: \"tro_ope\" não é o código de uma das funções."},
        {QStringList{"--relatorio", "Acl471"} + good, "log.txt", 2,
         "retaguarda: Opção --saida: o relatório não é gravado como \"%1\": use um arquivo .pdf, .csv ou "
         ".xlsx."},
        {QStringList{"--relatorio", "Acl471", "--layout", "1", "--layout", "2"} + good, "log.csv", 2,
         "retaguarda: A opção --layout foi dada mais de uma vez.\nUse --help para ver as opções."},
        {QStringList{"--relatorio", "Acl471", "--abrir", "Pkg_acl47100"} + good, "log.csv", 2,
         "retaguarda: A opção --relatorio não vai junto com --abrir.\nUse --help para ver as opções."},
        {QStringList{"--relatorio", "", "--layout", "1"} + good, "log.csv", 2,
         "retaguarda: A opção --relatorio precisa do código do relatório (por exemplo, Acl471).\nUse --help "
         "para "
         "ver as opções."},
        {QStringList{"--relatorio", "Acl471"} + good, "nao-existe/log.csv", 3,
         "Não foi possível gravar o arquivo \"%1\": o arquivo ou a pasta não existe (No such file or "
         "directory)."},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(c.output);
        const QString message = QString::fromUtf8(c.message).replace("%1", path);
        if (QString(c.output).contains('/')) {
            const TBatchResult result = Run(c.arguments + QStringList{"--saida", path});
            EXPECT_EQ(result.exitCode, c.exitCode);
            EXPECT_EQ(result.err, message + "\n");
            EXPECT_FALSE(QDir(folder.filePath("nao-existe")).exists());
        } else {
            ExpectRefused(c.arguments, c.output, c.exitCode, message);
        }
    }

    QFile::remove(folder.filePath("log.csv"));
    const struct {
        QStringList arguments;
        const char* message;
    } incomplete[] = {
        {QStringList{"--relatorio", "Acl471"} + good, "retaguarda: Falta a opção --saida ARQUIVO: o arquivo "
                                                      ".pdf, .csv ou .xlsx em que o relatório é gravado."},
        {QStringList{"--layout", "1", "--saida", folder.filePath("log.csv")},
         "retaguarda: A opção --layout só vale com --relatorio.\nUse --help para ver as opções."},
    };
    for (const auto& c : incomplete) {
        const TBatchResult result = Run(c.arguments);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_EQ(result.err, QString::fromUtf8(c.message) + "\n");
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("log.csv")));
}

TEST_F(BatchProgram, LayoutsAreListedWithTheNumbersThatLayoutTakes) {
    const TBatchResult listing = Run({"--relatorio", "Acl471", "--layouts"});
    EXPECT_EQ(listing.exitCode, 0);
    EXPECT_EQ(listing.err, "");
    EXPECT_EQ(listing.out, "1  Log detalhado\n2  Log por filial\n3  Log por caixa\n4  Log por função\n"
                           "5  Resumo por filial e função\n");
}

// A scheduled job on a server has no display: no X server, no Wayland, no platform named.
TEST_F(BatchProgram, RunsWithNoDisplayAtAll) {
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XAUTHORITY"})
        bare.remove(name);
    for (const QString output : {"log.pdf", "log.csv", "log.xlsx"}) {
        const QString path = folder.filePath(output);
        const TBatchResult run = RunProgram(
            folder.path(), settings,
            {"--relatorio", "acl471", "--layout", "2", "--de", start, "--ate", end, "--saida", path}, bare);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "") << "nothing on standard error but what the run has to say";
        EXPECT_GT(QFileInfo(path).size(), 1000) << output;
    }
    EXPECT_TRUE(ReadAll(folder.filePath("log.pdf")).startsWith("%PDF-"));
}

// As on a workstation just installed: no settings file at all. The run writes the demonstration
// database first, with the log that the module's package brings, reports from it, and says so
// on standard error and in the report's heading.
TEST_F(BatchProgram, WithNoSettingsFileItReportsFromTheDemonstrationAndSaysSo) {
    REQUIRE_OR_SKIP(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext não está instalado");
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("RETAGUARDA_CONFIG");
    environment.insert("HOME", home.path());
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    QProcess process;
    process.setProcessEnvironment(environment);
    const QString path = home.filePath("log.pdf");
    process.start(RETAGUARDA_PROGRAM,
                  {"--relatorio", "Acl471", "--layout", "1", "--de", start, "--ate", end, "--saida", path});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
              QString("retaguarda: BANCO DE DEMONSTRAÇÃO: o relatório sai do banco de demonstração, de dados "
                      "inventados.\n"));
    EXPECT_TRUE(QFile::exists(home.filePath("data/retaguarda/retaguarda.db")));
    const QString text = PdfText(path);
    EXPECT_TRUE(text.contains("BANCO DE DEMONSTRAÇÃO")) << text.left(400);
    EXPECT_TRUE(text.contains("Total de registros")) << text.left(400);
}

// The settings of the folder's database with a layout of the test's own in place of the
// package's first: the rows N and T of `query`.
QString SettingsWithFirstLayout(const QTemporaryDir& folder, const QString& query) {
    const QString reports = folder.filePath("relatorios");
    EXPECT_TRUE(QDir().mkpath(reports + "/Acl471"));
    QFile layout(reports + "/Acl471/01-log-detalhado.json");
    EXPECT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write(QString(R"({"name": "Numeradas", "query": {"default": "%1"},
        "columns": [{"field": "N", "heading": "N"}, {"field": "T", "heading": "Texto"}], "total": "Total"})")
                     .arg(query)
                     .toUtf8());
    return LogScreenTest::WriteSettings(
        folder.path(), "lento.ini",
        QString("[database]\ndatabase=%1\n[reports]\nfolder=%2\n").arg(folder.filePath("demo.db"), reports));
}

// The program's environment, in a home of its own in the folder.
QProcessEnvironment HomeIn(const QTemporaryDir& folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", folder.path());
    environment.insert("XDG_DATA_HOME", folder.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    return environment;
}

// Asked to end (a service manager's SIGTERM) half-way through a long report, the run stops within
// a few seconds with the signal's exit code; the file it was writing is left out and the report
// of the day before stays as it was.
TEST_F(BatchProgram, ASignalHalfWayEndsTheRunAndLeavesTheFileAsItWas) {
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "aumentar");
        database.setDatabaseName(folder.filePath("demo.db"));
        ASSERT_TRUE(database.open());
        for (int doubling = 0; doubling < 6; ++doubling)
            ASSERT_TRUE(QSqlQuery(database).exec(
                "INSERT INTO LOGCTRLACES (CDFILIAL, CDCAIXA, IDCTRLACES, DTCTRLACES, CDOPERADOR, NMOPERADOR, "
                "CDSUPERVISOR, NMSUPERVISOR, DSOBSERVACAO) SELECT CDFILIAL, CDCAIXA, IDCTRLACES, DTCTRLACES, "
                "CDOPERADOR, NMOPERADOR, CDSUPERVISOR, NMSUPERVISOR, DSOBSERVACAO FROM LOGCTRLACES"));
    }
    QSqlDatabase::removeDatabase("aumentar");
    const QString path = folder.filePath("log.pdf");
    const QByteArray before = "o relatório de ontem\n";
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write(before);
    existing.close();
    const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    QProcess process;
    process.setProcessEnvironment(HomeIn(folder));
    process.start(RETAGUARDA_PROGRAM,
                  {"--config", settings, "--relatorio", "acl471", "--layout", "1", "--de",
                   lastDay.addDays(-120).toString(dateFormat), "--ate", end, "--saida", path});
    // Once the program writes the new file (unnamed until it is complete, beside the old one), the
    // signal comes.
    const auto writing = [&] {
        const QString fds = QStringLiteral("/proc/%1/fd").arg(process.processId());
        for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (QFile::symLinkTarget(fds + '/' + fd).startsWith(folder.filePath("#")))
                return true;
        return false;
    };
    ASSERT_TRUE(
        TestSupport::WaitFor([&] { return writing() || process.state() == QProcess::NotRunning; }, 60000));
    ASSERT_TRUE(writing()) << process.readAllStandardError().toStdString();
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(5000)) << "still running 5 s after SIGTERM";
    EXPECT_EQ(process.exitCode(), 128 + 15);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("não foi gravado"));
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), filesBefore)
        << "nothing left beside the file";
}

// How many of the process's open files are `path`.
int OpenedTimes(qint64 pid, const QString& path) {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    int times = 0;
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        times += QFile::symLinkTarget(fds + '/' + fd) == path;
    return times;
}

// On a terminal the run tells its rows and pages on one line, written over in place and taken
// away at the end; into a pipe or a file it tells nothing of the kind.
TEST_F(BatchProgram, ProgressGoesToStandardErrorOnlyWhenThatIsATerminal) {
    ASSERT_FALSE(QStandardPaths::findExecutable("script").isEmpty());
    // A second or so of rows: long enough for the line to be written a few times.
    const QString slowSettings = SettingsWithFirstLayout(
        folder,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500000) SELECT i AS N, "
        "'x' AS T FROM n WHERE i % 1000 = 0");
    const QStringList arguments{"--relatorio", "acl471", "--layout", "1",      "--de",
                                start,         "--ate",  end,        "--saida"};

    const TBatchResult piped =
        RunProgram(folder.path(), slowSettings, arguments + QStringList{folder.filePath("a.pdf")});
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_FALSE(piped.err.contains("linhas lidas")) << piped.err.toStdString();

    QStringList command{RETAGUARDA_PROGRAM, "--config", slowSettings};
    for (const QString& argument : arguments + QStringList{folder.filePath("b.pdf")})
        command << argument;
    for (QString& word : command)
        word = "'" + word + "'";
    QProcess terminal;
    terminal.setProcessEnvironment(HomeIn(folder));
    terminal.start("script", {"-qfec", command.join(' '), "/dev/null"});
    ASSERT_TRUE(terminal.waitForFinished(60000));
    const QString shown = QString::fromUtf8(terminal.readAllStandardOutput());
    EXPECT_EQ(terminal.exitCode(), 0) << shown.toStdString();
    EXPECT_TRUE(shown.contains(
        QRegularExpression("\r\x1b\\[Kretaguarda: [0-9.]+ linhas lidas(, [0-9.]+ páginas?)? \\(0:0[0-9]\\)")))
        << shown.toStdString();
    // Taken away once the run is over.
    EXPECT_GT(shown.lastIndexOf("\r\x1b[K"), shown.lastIndexOf("linhas lidas")) << shown.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("b.pdf")));
}

// SIGINT (Ctrl+C) while the engine still computes the first row ends the run at once, with the
// signal's exit code, and leaves the file there before as it was.
TEST_F(BatchProgram, ASignalBeforeTheFirstRowEndsTheRunAtOnce) {
    const QString slowSettings = SettingsWithFirstLayout(
        folder,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000000000) SELECT i "
        "AS N, 'x' AS T FROM n WHERE i = 4000000000");
    const QString path = folder.filePath("log.csv");
    const QByteArray before = "o relatório de ontem\n";
    {
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(before);
    }
    const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QProcess process;
    process.setProcessEnvironment(HomeIn(folder));
    process.start(RETAGUARDA_PROGRAM, {"--config", slowSettings, "--relatorio", "acl471", "--layout", "1",
                                       "--de", start, "--ate", end, "--saida", path});
    // The run reads on a connection of its own: the database opened a second time.
    const QString database = QFileInfo(folder.filePath("demo.db")).canonicalFilePath();
    ASSERT_TRUE(TestSupport::WaitFor(
        [&] {
            return OpenedTimes(process.processId(), database) >= 2 || process.state() == QProcess::NotRunning;
        },
        30000));
    ASSERT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
    QTest::qWait(300);
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ::kill(pid_t(process.processId()), SIGINT);
    EXPECT_TRUE(process.waitForFinished(5000)) << "still running 5 s after SIGINT";
    EXPECT_LT(sinceSignal.elapsed(), 1000);
    EXPECT_EQ(process.exitCode(), 128 + SIGINT);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("não foi gravado"));
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), filesBefore);
}

// The screen's save-as of a set of choices beside the batch run of the same choices.
struct BatchAgainstScreen : ReportScreen {
    const QString branch = QStringLiteral("0003");
    const QStringList registers{QStringLiteral("0003001"), QStringLiteral("0003003")};
    const QStringList operations{QStringLiteral("SAN_CXA"), QStringLiteral("FEC_CXA"),
                                 QStringLiteral("ABE_CXA")};
    QDate start = lastDay.addDays(-20);
    QDate end = lastDay.addDays(-3);

    QStringList BatchArguments(int layout, const QString& output) const {
        return {"--relatorio", "Acl471",
                "--layout",    QString::number(layout + 1),
                "--filial",    branch,
                "--caixa",     registers.join(','),
                "--funcao",    operations.join(','),
                "--de",        start.toString(dateFormat),
                "--ate",       end.toString(dateFormat),
                "--saida",     output};
    }

    // On the screen as a user makes them: the layout, then the filters; for the fifth layout,
    // which switches the register filter off, the registers first on the first layout.
    void ChooseOnScreen(int layout) {
        if (layout != 4)
            ChooseLayout(layout);
        Pick(screen->rbtListaFilial);
        QStringList listed;
        AnswerNextLookup(&listed, [&](int, const QString& code) { return code == branch; });
        Click(screen->btnFilial);
        Reactivate();
        Pick(screen->rbtListaCaixa);
        AnswerNextLookup(
            &listed, [](int row, const QString&) { return row == 0 || row == 2; }, 2);
        Click(screen->btnCaixa);
        Reactivate();
        ASSERT_EQ(stCaixa, registers.join(','));
        if (layout == 4)
            ChooseLayout(4);
        Pick(screen->rbtListaPermissao);
        // SAN_CXA, FEC_CXA, ABE_CXA: the 13th, 19th and 36th operations.
        PickOperations({12, 18, 35});
        ASSERT_EQ(stPermissao, "SAN_CXA,FEC_CXA,ABE_CXA");
        EnterPeriod(start, end);
    }

    // The save-as command, its dialog answered through the seam that a run without a user
    // answers it by (Qt's own dialog, typed into a second time, opens its completion list over
    // the save button).
    bool SaveOnScreen(const QString& path) {
        TSaveDialog::SetNextFileName(path);
        Click(screen->sbtSalvarComo);
        return QFile::exists(path);
    }

    // The screen's save and the batch run's are a moment apart and may fall in different
    // minutes: the moment of issue is left out of what is compared.
    static QString WithoutTheMomentOfIssue(QString text) {
        static const QRegularExpression moment(
            QStringLiteral("Emitido em \\d\\d/\\d\\d/\\d{4} às \\d\\d:\\d\\d"));
        return text.replace(moment, QStringLiteral("Emitido em …"));
    }
    static QString SheetsText(const QJsonArray& sheets) {
        return WithoutTheMomentOfIssue(QString::fromUtf8(QJsonDocument(sheets).toJson()));
    }

    QString PdfText(const QString& path) {
        QProcess process;
        process.start("pdftotext", {"-layout", path, "-"});
        EXPECT_TRUE(process.waitForFinished(60000));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // What a run on the demonstration database says of it, on standard error.
    const QString demonstrationNote = QStringLiteral("retaguarda: BANCO DE DEMONSTRAÇÃO: o relatório sai do "
                                                     "banco de demonstração, de dados inventados.\n");

    TBatchResult RunBatch(const QStringList& arguments) {
        return RunProgram(folder.path(), THostSettings::Path(), arguments);
    }
};

TEST_F(BatchAgainstScreen, EachLayoutInEachFormatHoldsWhatTheScreenSaves) {
    REQUIRE_OR_SKIP(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext não está instalado");
    REQUIRE_OR_SKIP(ReportReadBack::Available(), "python3 não está instalado");
    for (int layout = 0; layout < 5; ++layout) {
        SCOPED_TRACE(layout + 1);
        if (layout > 0) {
            TearDown();
            Open();
        }
        ChooseOnScreen(layout);
        ASSERT_FALSE(HasFatalFailure());
        for (const QString format : {"csv", "xlsx", "pdf"}) {
            SCOPED_TRACE(format.toStdString());
            const QString saves = folder.filePath(QString("layout-%1-%2").arg(layout + 1).arg(format));
            ASSERT_TRUE(QDir().mkpath(saves));
            const QString onScreen = saves + "/tela." + format;
            const QString batch = saves + "/lote." + format;
            ASSERT_TRUE(SaveOnScreen(onScreen));
            const TBatchResult run = RunBatch(BatchArguments(layout, batch));
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err, demonstrationNote);
            if (format == "csv") {
                EXPECT_EQ(ReadAll(batch), ReadAll(onScreen));
                EXPECT_GT(ReportReadBack::CsvRows(batch).size(), 2);
            } else if (format == "xlsx") {
                const QJsonArray sheets = ReportReadBack::XlsxSheets(batch);
                EXPECT_EQ(SheetsText(sheets), SheetsText(ReportReadBack::XlsxSheets(onScreen)));
                // The workbook's rows are the CSV's.
                const QList<QStringList> csv = ReportReadBack::CsvRows(
                    folder.filePath(QString("layout-%1-csv/tela.csv").arg(layout + 1)));
                const QJsonObject sheet = sheets[0].toObject();
                const QJsonArray rows = sheet["rows"].toArray();
                QList<QStringList> sheetRows;
                for (int row = sheet["frozen"].toString().mid(1).toInt() - 2; row < rows.size(); ++row)
                    sheetRows << ReportReadBack::RowAsCsvFields(rows[row].toArray(), int(csv[0].size()));
                EXPECT_EQ(sheetRows, csv);
            } else {
                const QString text = PdfText(batch);
                EXPECT_EQ(WithoutTheMomentOfIssue(text), WithoutTheMomentOfIssue(PdfText(onScreen)));
                EXPECT_TRUE(text.contains("Período: " + start.toString(dateFormat) + " a " +
                                          end.toString(dateFormat)))
                    << text.left(600);
            }
        }
    }
}

// Under the branch lock the screen lets no one choose the branch: neither does the batch run,
// whose report, like the screen's, holds the installation's branch alone.
TEST_F(BatchAgainstScreen, UnderTheBranchLockTheBranchIsTheInstallations) {
    TearDown();
    Open("[installation]\none_branch=true\nbranch=0002\n");
    ASSERT_FALSE(screen->rbtListaFilial->isEnabled());
    const QString refused = folder.filePath("outra.csv");
    TBatchResult run =
        RunBatch({"--relatorio", "Acl471", "--filial", "0001", "--de", start.toString(dateFormat), "--ate",
                  end.toString(dateFormat), "--saida", refused});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              demonstrationNote +
                  "retaguarda: Opção --filial: esta instalação trabalha com uma filial só (a filial 0002, "
                  "[installation] one_branch), e a tela não deixa escolher outra.\n");
    EXPECT_FALSE(QFile::exists(refused));

    EnterPeriod(start, end);
    const QString onScreen = folder.filePath("tela.csv");
    ASSERT_TRUE(SaveOnScreen(onScreen));
    const QString batch = folder.filePath("lote.csv");
    run = RunBatch({"--relatorio", "Acl471", "--de", start.toString(dateFormat), "--ate",
                    end.toString(dateFormat), "--saida", batch});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, demonstrationNote);
    EXPECT_EQ(ReadAll(batch), ReadAll(onScreen));
    const QList<QStringList> rows = ReportReadBack::CsvRows(batch);
    ASSERT_GT(rows.size(), 2);
    for (qsizetype row = 1; row < rows.size(); ++row)
        ASSERT_EQ(rows[row].value(1), "0002") << rows[row].join(';');
}

} // namespace
