// The batch run of the access-control log writing a spreadsheet beside the CSV of the same
// rows: `retaguarda --relatorio Acl471 --layout 1` over a generated SQLite log of 1,000,000 rows
// (unless the first argument says otherwise) and of a quarter of it, the whole log in the
// period. Each run is the real program in a process of its own, whose time and peak of memory
// the system measures; the .xlsx and the .csv runs go in turns, three of each at each size, and
// the medians are kept. Prints the times, the peaks, the spreadsheet's time over the CSV's and
// how the spreadsheet's peak grows from a quarter of the rows to all of them.
//
//   BatchSpreadsheetBench [rows] [folder]
//       the folder keeps the databases and the files (default: a temporary folder)

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int turns = 3;
const QDate firstDay(2025, 1, 1);
// One row every 30 seconds: a million rows take a little under a year.
constexpr int secondsBetweenRows = 30;

struct TMeasure {
    double seconds = 0;
    double peakMegabytes = 0;
    qint64 bytes = 0;
};

[[noreturn]] void Fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

QDate LastDay(int rows) {
    return QDateTime(firstDay, QTime(0, 0)).addSecs(qint64(rows) * secondsBetweenRows).date();
}

TMeasure RunProgram(const QStringList& arguments, const QString& output);

// The demonstration database's branches and registers, its log replaced by `rows` rows made
// by the engine itself: every register in turn, a dozen operations, a note on every third row.
void WriteDatabase(const QString& path, int rows) {
    QFile::remove(path);
    // The program writes it, with what its packages add (the log's table among them).
    RunProgram({QStringLiteral("--demo-db"), path}, path);
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gerar"));
        database.setDatabaseName(path);
        if (!database.open())
            Fail(database.lastError().text());
        QSqlQuery query(database);
        const QString fill =
            QStringLiteral(
                "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1),"
                " C AS (SELECT CDFILIAL, CDCAIXA, ROW_NUMBER() OVER (ORDER BY CDFILIAL, CDCAIXA) - 1"
                " AS K, COUNT(*) OVER () AS T FROM CAIXA)"
                " INSERT INTO LOGCTRLACES SELECT I, C.CDFILIAL, C.CDCAIXA,"
                " CASE I % 12 WHEN 0 THEN 'TRO_OPE' WHEN 1 THEN 'DEV_ITE' WHEN 2 THEN 'CAN_CUP'"
                " WHEN 3 THEN 'CAN_ULT' WHEN 4 THEN 'SAN_CXA' WHEN 5 THEN 'SUP_CXA' WHEN 6 THEN 'LEI_X'"
                " WHEN 7 THEN 'RED_Z' WHEN 8 THEN 'ABR_GAV' WHEN 9 THEN 'FEC_CXA' WHEN 10 THEN 'ABE_CXA'"
                " ELSE 'DES_GEN' END,"
                " datetime('%2', '+' || (I * %3) || ' seconds'),"
                " 100 + I % 40, 'Operador ' || (I % 40),"
                " CASE WHEN I % 4 = 0 THEN '900' END, CASE WHEN I % 4 = 0 THEN 'Supervisora Ana' END,"
                " CASE WHEN I % 3 = 0 THEN 'Valor R$ ' || (I % 500) || ',00; conferido' END"
                " FROM N JOIN C ON C.K = I % C.T")
                .arg(rows)
                .arg(firstDay.toString(Qt::ISODate))
                .arg(secondsBetweenRows);
        // A log of its own, no longer the demonstration's.
        if (!query.exec(QStringLiteral("PRAGMA application_id = 0")) ||
            !query.exec(QStringLiteral("DELETE FROM LOGCTRLACES")) || !query.exec(fill))
            Fail(query.lastError().text());
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gerar"));
}

// The program in a process of its own; its time on the clock and its peak of resident memory.
TMeasure RunProgram(const QStringList& arguments, const QString& output) {
    std::vector<QByteArray> texts;
    texts.push_back(QByteArray(RETAGUARDA_PROGRAM));
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    pid_t child = 0;
    // What the program says on standard output is no part of the figures.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        Fail(QStringLiteral("não foi possível iniciar %1").arg(RETAGUARDA_PROGRAM));
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail(QStringLiteral("o lote terminou com erro: %1").arg(arguments.join(' ')));
    return {clock.nsecsElapsed() / 1e9, usage.ru_maxrss / 1024.0, QFileInfo(output).size()};
}

TMeasure Median(std::vector<TMeasure> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const TMeasure& a, const TMeasure& b) { return a.seconds < b.seconds; });
    return runs[runs.size() / 2];
}

struct TSizeResult {
    int rows;
    TMeasure csv;
    TMeasure xlsx;
};

TSizeResult MeasureSize(const QString& folder, int rows) {
    const QString database = QDir(folder).filePath(QStringLiteral("log-%1.db").arg(rows));
    WriteDatabase(database, rows);
    const QString settings = QDir(folder).filePath(QStringLiteral("retaguarda-%1.ini").arg(rows));
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly))
        Fail(file.errorString());
    file.write(QStringLiteral("[database]\ndatabase=%1\n").arg(database).toUtf8());
    file.close();
    const auto arguments = [&](const QString& output) {
        return QStringList{
            QStringLiteral("--config"),    settings,
            QStringLiteral("--relatorio"), QStringLiteral("Acl471"),
            QStringLiteral("--layout"),    QStringLiteral("1"),
            QStringLiteral("--de"),        firstDay.toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("--ate"),       LastDay(rows).toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("--saida"),     output};
    };
    const QString csv = QDir(folder).filePath(QStringLiteral("log-%1.csv").arg(rows));
    const QString xlsx = QDir(folder).filePath(QStringLiteral("log-%1.xlsx").arg(rows));
    std::vector<TMeasure> csvRuns, xlsxRuns;
    const auto run = [&](const QString& output) {
        QFile::remove(output);
        return RunProgram(arguments(output), output);
    };
    for (int turn = 0; turn < turns; ++turn) {
        // Which goes first changes from turn to turn, so that neither always finds the caches
        // warmed by the other.
        if (turn % 2 == 0) {
            csvRuns.push_back(run(csv));
            xlsxRuns.push_back(run(xlsx));
        } else {
            xlsxRuns.push_back(run(xlsx));
            csvRuns.push_back(run(csv));
        }
    }
    // Every row of the log is in the files.
    QFile written(csv);
    if (!written.open(QIODevice::ReadOnly))
        Fail(written.errorString());
    qint64 lines = 0;
    while (!written.atEnd()) {
        written.readLine();
        ++lines;
    }
    if (lines != rows + 1)
        Fail(QStringLiteral("o CSV tem %1 linhas de dados, e não %2").arg(lines - 1).arg(rows));
    return {rows, Median(csvRuns), Median(xlsxRuns)};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int rows = arguments.size() > 1 ? arguments[1].toInt() : 1000000;
    QTemporaryDir temporary;
    const QString folder = arguments.size() > 2 ? arguments[2] : temporary.path();
    QDir().mkpath(folder);
    QTextStream out(stdout);
    try {
        std::vector<TSizeResult> results;
        for (const int size : {rows / 4, rows}) {
            results.push_back(MeasureSize(folder, size));
            const TSizeResult& r = results.back();
            out << QStringLiteral(
                       "%1 linhas  CSV %2 s, %3 MB de pico, %4 MB  |  XLSX %5 s, %6 MB de pico, %7 MB"
                       "  |  XLSX/CSV %8x\n")
                       .arg(r.rows)
                       .arg(r.csv.seconds, 0, 'f', 2)
                       .arg(r.csv.peakMegabytes, 0, 'f', 1)
                       .arg(r.csv.bytes / 1e6, 0, 'f', 1)
                       .arg(r.xlsx.seconds, 0, 'f', 2)
                       .arg(r.xlsx.peakMegabytes, 0, 'f', 1)
                       .arg(r.xlsx.bytes / 1e6, 0, 'f', 1)
                       .arg(r.xlsx.seconds / r.csv.seconds, 0, 'f', 2);
            out.flush();
        }
        out << QStringLiteral("pico da planilha: %1 MB com %2 linhas, %3 MB com %4 (x%5 para 4x as linhas)\n")
                   .arg(results[0].xlsx.peakMegabytes, 0, 'f', 1)
                   .arg(results[0].rows)
                   .arg(results[1].xlsx.peakMegabytes, 0, 'f', 1)
                   .arg(results[1].rows)
                   .arg(results[1].xlsx.peakMegabytes / results[0].xlsx.peakMegabytes, 0, 'f', 2);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "BatchSpreadsheetBench: %s\n", e.what());
        return 1;
    }
    return 0;
}
