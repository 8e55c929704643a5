// Renders a report of many rows (100,000 unless the first argument says otherwise) from a
// SQLite table to PDF and to CSV, and prints the time and the peak memory of each. Each format
// runs in a process of its own, so that one's peak does not hide the other's.
//
//   ReportBench [rows] [folder]     the folder keeps the database and the files (default: a
//                                   temporary folder, removed at the end)

#include "_ger/DBGeral.h"
#include "_qr/ReportDesignerDialog.h"
#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {

// Both the folder WriteSetup creates under reports and the code MeasureOne gives the runner, so
// the two must stay equal.
const QString reportCode = QStringLiteral("Bench");

// The rows are ordered by CDFILIAL first, so that those of one group come together, and NMFILIAL
// is selected only for the group's heading. The fixed widths add up to 105 mm; the two percentages
// add up to 100.
const char* const layoutJson = R"json({
  "name": "Log de acessos",
  "title": "Medição do relatório",
  "orientation": "landscape",
  "query": {"default": [
    "SELECT L.CDFILIAL, F.NMFILIAL, L.CDCAIXA, L.DTCTRLACES, L.IDCTRLACES, L.NMOPERADOR, L.VALOR, L.DSOBSERVACAO",
    "FROM LOGBENCH L JOIN FILIAL F ON F.CDFILIAL = L.CDFILIAL",
    "WHERE ((INSTR(:P_CDFILIAL, L.CDFILIAL) <> 0) OR (:P_TCDFILIAL = 'T'))",
    "ORDER BY L.CDFILIAL, L.DTCTRLACES"]},
  "columns": [
    {"field": "CDCAIXA", "heading": "Caixa", "width": "14mm"},
    {"field": "DTCTRLACES", "heading": "Data/hora", "width": "36mm", "format": "datetime"},
    {"field": "IDCTRLACES", "heading": "Operação", "width": "30mm"},
    {"field": "NMOPERADOR", "heading": "Operador", "width": "30%"},
    {"field": "VALOR", "heading": "Valor", "width": "25mm", "format": "number", "decimals": 2},
    {"field": "DSOBSERVACAO", "heading": "Observação", "width": "70%"}
  ],
  "group": {"field": "CDFILIAL", "heading": "Filial {CDFILIAL} - {NMFILIAL}", "count": "Registros da filial"},
  "total": "Total de registros"
})json";

// ru_maxrss is the highest resident size since the process started and never falls, so two formats
// in one process could not be told apart by it.
rusage Usage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

// User and system time together: 2.5 s of user and 0.25 s of system time give 2.75.
double CpuSeconds(const rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A failed statement throws, which ends the set-up; main prints the message and returns 1.
void Run(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql))
        throw Exception(query.lastError().text());
}

void WriteDatabase(const QString& path, int rows) {
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        database.setDatabaseName(path);
        if (!database.open())
            throw Exception(database.lastError().text());
        QSqlQuery query(database);
        Run(query, "CREATE TABLE FILIAL (CDFILIAL CHAR(4) PRIMARY KEY, NMFILIAL VARCHAR(30))");
        Run(query,
            "INSERT INTO FILIAL VALUES ('0001', 'Matriz Centro'), ('0002', 'Shopping Zona Sul'),"
            " ('0003', 'Restaurante Beira-Mar'), ('0004', 'Quiosque Rodoviária'), ('0005', 'Cantina')");
        Run(query, "CREATE TABLE LOGBENCH (ID INTEGER PRIMARY KEY, CDFILIAL CHAR(4), CDCAIXA CHAR(3),"
                   " DTCTRLACES TIMESTAMP, IDCTRLACES VARCHAR(15), NMOPERADOR VARCHAR(30), VALOR NUMERIC,"
                   " DSOBSERVACAO VARCHAR(100))");
        // Rows are numbered from 1 to `rows`. Row 6 gets branch '0002' (1 + 6 % 5), till '003' (1
        // + 6 % 4), 00:03:42 on the first day (6 * 37 = 222 s), value 0.06 and a note; row 7 has a
        // null note, since 7 % 3 is not 0. The single arg() fills %1, the lowest marker, and
        // leaves printf's %04d and %03d as they are.
        Run(query, QStringLiteral(
                       "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1)"
                       " INSERT INTO LOGBENCH SELECT I, printf('%04d', 1 + I % 5), printf('%03d', 1 + I % 4),"
                       " datetime('2024-01-01', '+' || (I * 37) || ' seconds'), 'OPE_' || (I % 46),"
                       " 'Operador ' || (I % 120), (I % 100000) / 100.0,"
                       " CASE WHEN I % 3 = 0 THEN 'Sangria de R$ ' || (I % 500) || ',00; conferida' END"
                       " FROM N")
                       .arg(rows));
        // Built after the insert, so that the rows do not update it one by one; its columns are
        // those of the layout's ORDER BY.
        Run(query, "CREATE INDEX IX_LOGBENCH ON LOGBENCH (CDFILIAL, DTCTRLACES)");
        database.close();
    }
    // The block above has ended by now, destroying the query and the connection object; Qt warns
    // that the connection is still in use if either is alive here.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

void WriteSetup(const QString& folder, int rows) {
    const QString database = folder + QStringLiteral("/bench.db");
    // In a folder that is kept, the tables of an earlier run would make CREATE TABLE fail.
    QFile::remove(database);
    WriteDatabase(database, rows);
    QDir().mkpath(folder + QStringLiteral("/reports/") + reportCode);
    QFile layout(folder + QStringLiteral("/reports/") + reportCode + QStringLiteral("/01-log.json"));
    QFile settings(folder + QStringLiteral("/retaguarda.ini"));
    if (!layout.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Não foi possível preparar a pasta %1.").arg(folder));
    layout.write(layoutJson);
    // Both paths go in through one arg() call, so that a "%2" inside the first is not taken for a
    // marker. The files are closed on return, before a child reads them.
    settings.write(QStringLiteral("[database]\ndatabase=%1\n[reports]\nfolder=%2/reports\n")
                       .arg(database, folder)
                       .toUtf8());
}

// One format in this process: prints one line with what it measured.
int MeasureOne(const QString& format, const QString& folder) {
    // The path has to be set before OpenFromSettings, which takes the database from it.
    THostSettings::SetPath(folder + QStringLiteral("/retaguarda.ini"));
    TdtmDBGeral dataModule;
    dataModule.OpenFromSettings();
    TReportDesignerDialog runner;
    runner.SetReportCode(reportCode);
    runner.SetTitle(QStringLiteral("Medição"));
    runner.SetHeadingLines({QStringLiteral("Filial: todas")});
    // 'T' makes the second half of the query's OR true for every row, so the value of P_CDFILIAL
    // does not matter and the whole table is reported.
    runner.BeforeGetQueryParams = [](TParams& params, bool&) {
        params.ParamByName(QStringLiteral("P_CDFILIAL")).setAsString(QString());
        params.ParamByName(QStringLiteral("P_TCDFILIAL")).setAsString(QStringLiteral("T"));
    };
    // The extension is all that tells SaveAs which format to write.
    const QString output = folder + QStringLiteral("/relatorio.") + format;
    // Taken after the connection and the runner are ready: processor time is reported as a
    // difference, while the peak, which cannot be subtracted, is printed before and after.
    const rusage before = Usage();
    QElapsedTimer timer;
    timer.start();
    runner.SaveAs(0, output);
    const double seconds = timer.elapsed() / 1000.0;
    const rusage after = Usage();
    QTextStream(stdout) << QStringLiteral("%1: %2 s (%3 s de CPU), pico de memória %4 MB (%5 MB antes do "
                                          "relatório), arquivo %6 MB\n")
                               .arg(format.toUpper())
                               .arg(seconds, 0, 'f', 2)
                               .arg(CpuSeconds(after) - CpuSeconds(before), 0, 'f', 2)
                               .arg(after.ru_maxrss / 1024.0, 0, 'f', 1)
                               .arg(before.ru_maxrss / 1024.0, 0, 'f', 1)
                               .arg(QFileInfo(output).size() / 1048576.0, 0, 'f', 1);
    return 0;
}

// Writes the data once, then starts this same program for each format, in turn. The temporary
// folder lives until this function returns, so the children can still read it.
int MeasureAll(const QString& program, int rows, QString folder) {
    QTemporaryDir temporary;
    if (folder.isEmpty())
        folder = temporary.path();
    QDir().mkpath(folder);
    QElapsedTimer timer;
    timer.start();
    WriteSetup(folder, rows);
    QTextStream(stdout)
        << QStringLiteral("%1 linhas em SQLite (%2 s para gravar)\n").arg(rows).arg(timer.elapsed() / 1000.0);
    for (const QString& format : {QStringLiteral("pdf"), QStringLiteral("csv")}) {
        QProcess child;
        // The child's line of results goes straight to this process's output; nothing is parsed
        // here.
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, {QStringLiteral("--medir"), format, folder});
        // -1 waits without a limit, since a long report may outlast the default 30 seconds. A
        // failed PDF ends the run before the CSV.
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, which is when the platform is chosen; a value
    // already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 4 && args[1] == QLatin1String("--medir"))
            return MeasureOne(args[2], args[3]);
        // Text that is not a number converts to 0 and, like a negative count, falls back to
        // 100,000. Without a second argument, value(2) is empty and MeasureAll uses its temporary
        // folder.
        const int rows = args.size() > 1 ? args[1].toInt() : 100000;
        return MeasureAll(app.applicationFilePath(), rows > 0 ? rows : 100000, args.value(2));
    } catch (const Exception& failure) {
        QTextStream(stderr) << failure.Message() << '\n';
        return 1;
    }
}
