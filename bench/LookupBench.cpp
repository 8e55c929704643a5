// Times the cash-register lookup of the access-control log screen on generated SQLite databases
// of 1,000 branches and 100,000 and 1,000,000 registers: from the click on the register button,
// with the branch all choice, to the lookup dialog ready with every register listed. Beside
// it, the same query in the sqlite3 command-line shell, in the same run: with the click's
// parameters bound through the shell's own, and with their values written into the text. Prints
// the times, their medians over five turns, the ratios of the medians, the memory that the open
// lookup holds (the heap in use with the dialog ready, and once it is closed, with the query's
// rows still open, beyond what it was before the first click) and the peak memory. Each size
// runs in a process of its own.
//
//   LookupBench [registers]     one size only (default: 100,000 and 1,000,000)

#include "_ger/DBGeral.h"
#include "_mrv/TADOIBQuery.h"
#include "_mrv/TBtnPesquisa.h"
#include "_rtl/HostSettings.h"
#include "_vcl/TApplication.h"
#include "_vcl/TGuardedApplication.h"
#include "lookups/LookupSql.h"
#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int branchCount = 1000;
int registersPerBranch = 100;

// The heap in use, in bytes: what the program holds, whatever the system has lent it.
double HeapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1048576.0;
}

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Processor time, user and system, of this process or of its finished children: it moves far
// less than the clock with the machine's other work.
double CpuMilliseconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Milliseconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

bool Generate(const QString& path) {
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generate"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        ok = ok &&
             query.exec("CREATE TABLE FILIAL (CDFILIAL VARCHAR(4) PRIMARY KEY, NMFILIAL VARCHAR(30))") &&
             query.exec("CREATE TABLE CAIXA (CDFILIAL VARCHAR(4), CDCAIXA VARCHAR(3), NMCAIXA VARCHAR(30), "
                        "PRIMARY KEY (CDFILIAL, CDCAIXA))") &&
             db.transaction();
        QSqlQuery branch(db);
        QSqlQuery cashRegister(db);
        ok = ok && branch.prepare("INSERT INTO FILIAL VALUES (?, ?)") &&
             cashRegister.prepare("INSERT INTO CAIXA VALUES (?, ?, ?)");
        for (int b = 1; ok && b <= branchCount; ++b) {
            const QString code = QStringLiteral("%1").arg(b, 4, 10, QLatin1Char('0'));
            branch.addBindValue(code);
            branch.addBindValue(QStringLiteral("Filial %1").arg(b));
            ok = branch.exec();
            for (int r = 1; ok && r <= registersPerBranch; ++r) {
                cashRegister.addBindValue(code);
                cashRegister.addBindValue(QStringLiteral("%1").arg(r % 1000, 3, 10, QLatin1Char('0')));
                cashRegister.addBindValue(QStringLiteral("Caixa %1 da filial %2").arg(r).arg(b));
                ok = cashRegister.exec();
            }
        }
        ok = ok && db.commit();
        if (!ok)
            std::fprintf(stderr, "geração: %s\n", qPrintable(db.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generate"));
    return ok;
}

// The register query's default text as the click sends it, with the branch all choice: bound as
// the click binds it, through the shell's own parameters, or written into the text, which lets
// SQLite fold the all flag away before the first row.
QString ShellQuery(bool bound) {
    const QString text = LookupSql::qryCaixaSQL.join('\n') + ";\n";
    if (bound)
        return QStringLiteral(".param set :P_CDFILIAL ''\n.param set :P_TCDFILIAL 'T'\n") + text;
    return QString(text)
        .replace(QStringLiteral(":P_CDFILIAL"), QStringLiteral("''"))
        .replace(QStringLiteral(":P_TCDFILIAL"), QStringLiteral("'T'"));
}

// The sqlite3 shell running the query and writing every row to a pipe; -1 when it fails.
double ShellMilliseconds(const QString& path, bool bound, qsizetype* rows) {
    QProcess shell;
    QElapsedTimer clock;
    clock.start();
    shell.start(QStringLiteral("sqlite3"), {path});
    shell.write(ShellQuery(bound).toUtf8());
    shell.closeWriteChannel();
    QByteArray output;
    while (shell.state() != QProcess::NotRunning || shell.bytesAvailable() > 0) {
        shell.waitForReadyRead(1000);
        output += shell.readAllStandardOutput();
    }
    const double elapsed = Milliseconds(clock);
    if (shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0)
        return -1;
    *rows = output.count('\n');
    return elapsed;
}

} // namespace

// Both sizes, each in a child process of its own.
int MeasureBothSizes(const QString& program) {
    int failed = 0;
    for (const char* registers : {"100000", "1000000"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, {QString::fromLatin1(registers)});
        failed += !child.waitForFinished(-1) || child.exitCode() != 0;
    }
    return failed == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TGuardedApplication app(argc, argv);
    if (argc < 2)
        return MeasureBothSizes(QApplication::applicationFilePath());
    registersPerBranch = std::max(1, std::atoi(argv[1]) / branchCount);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.db"));
    if (!Generate(path))
        return 1;
    QFile settings(folder.filePath(QStringLiteral("retaguarda.ini")));
    if (!settings.open(QIODevice::WriteOnly))
        return 1;
    settings.write(QStringLiteral("[database]\ndatabase=%1\n").arg(path).toUtf8());
    settings.close();
    THostSettings::SetPath(settings.fileName());

    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    window.resize(900, 700);
    TApplication application;
    application.SetMdiArea(area);
    window.show();
    TdtmDBGeral dataModule;
    dataModule.OpenFromSettings();
    Cli_acl47100::Initialization();
    Cli_acl47100::CriaLogCtrlAces();
    TfrmLogCtrlAces* screen = Cli_acl47100::frmLogCtrlAces;
    screen->rbtListaCaixa->click();
    QApplication::processEvents();
    std::printf("\nConsulta de caixas, %d filiais e %d caixas, todas as filiais\n", branchCount,
                branchCount * registersPerBranch);
    std::printf("%-48s %9s   pico %ld MB\n", "antes do clique", "", PeakMegabytes());
    const double heapBefore = HeapMegabytes();
    std::vector<double> heapOpen;
    std::vector<double> heapAfter;
    std::vector<double> searches;
    std::vector<double> heapSearched;
    int found = -1;

    // Each measure five times, the click and the shell taking turns, so that a moment of load
    // on the machine does not decide the ratio: the medians are compared.
    constexpr int runs = 5;
    std::vector<double> clicks;
    std::vector<double> boundShells;
    std::vector<double> literalShells;
    std::vector<double> clickCpu;
    std::vector<double> boundShellCpu;
    int listed = -1;
    qsizetype boundRows = 0;
    qsizetype literalRows = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        double toDialog = -1;
        double cpuAtClick = 0;
        // Looks for the dialog on every turn of its loop, so that the time is not rounded up to
        // a timer's period.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            auto* view = dialog ? dialog->findChild<QTableView*>() : nullptr;
            if (!view || !view->isVisible())
                return;
            watch.stop();
            toDialog = Milliseconds(clock);
            clickCpu.push_back(CpuMilliseconds(RUSAGE_SELF) - cpuAtClick);
            listed = view->model()->rowCount();
            heapOpen.push_back(HeapMegabytes() - heapBefore);
            // The first letter typed in the search reads every row's visible values.
            if (auto* search = dialog->findChild<QLineEdit*>()) {
                QElapsedTimer typing;
                typing.start();
                QTest::keyClick(search, Qt::Key_9);
                searches.push_back(Milliseconds(typing));
                heapSearched.push_back(HeapMegabytes() - heapBefore);
                found = view->model()->rowCount();
            }
            QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
        });
        watch.start();
        cpuAtClick = CpuMilliseconds(RUSAGE_SELF);
        clock.start();
        QTest::mouseClick(screen->btnCaixa, Qt::LeftButton);
        clicks.push_back(toDialog);
        heapAfter.push_back(HeapMegabytes() - heapBefore);
        const double childrenCpu = CpuMilliseconds(RUSAGE_CHILDREN);
        boundShells.push_back(ShellMilliseconds(path, true, &boundRows));
        boundShellCpu.push_back(CpuMilliseconds(RUSAGE_CHILDREN) - childrenCpu);
        literalShells.push_back(ShellMilliseconds(path, false, &literalRows));
        std::printf("execução %d: clique %7.1f ms   sqlite3 com parâmetros %7.1f ms   com valores no texto "
                    "%7.1f ms\n",
                    run + 1, clicks.back(), boundShells.back(), literalShells.back());
    }
    std::printf("%-52s %9.1f MB com o diálogo pronto, %.1f MB com ele fechado (%.1f bytes por caixa)\n",
                "mediana da memória em uso que a consulta retém", Median(heapOpen), Median(heapAfter),
                Median(heapAfter) * 1048576.0 / (branchCount * registersPerBranch));
    std::printf("%-52s %9.1f ms   %d linhas com \"9\", %.1f MB em uso depois dela\n",
                "mediana, primeira letra na pesquisa", Median(searches), found, Median(heapSearched));
    const double click = Median(clicks);
    const double bound = Median(boundShells);
    const double literal = Median(literalShells);
    std::printf("%-52s %9.1f ms   pico %ld MB   %d linhas\n", "mediana, clique até o diálogo pronto", click,
                PeakMegabytes(), listed);
    std::printf("%-52s %9.1f ms   %lld linhas\n", "mediana, sqlite3 com os parâmetros do clique", bound,
                static_cast<long long>(boundRows));
    std::printf("%-52s %9.1f ms   %lld linhas\n", "mediana, sqlite3 com os valores no texto", literal,
                static_cast<long long>(literalRows));
    std::printf("%-52s %9.1f ms   sqlite3 com parâmetros %7.1f ms   razão %.2f\n",
                "mediana do tempo de processador, clique", Median(clickCpu), Median(boundShellCpu),
                Median(clickCpu) / Median(boundShellCpu));
    if (bound > 0 && literal > 0)
        std::printf(
            "razão das medianas: clique / sqlite3 com parâmetros %.2f, clique / sqlite3 com valores %.2f\n",
            click / bound, click / literal);
    return listed == branchCount * registersPerBranch && boundRows == listed && literalRows == listed ? 0 : 1;
}
