// The access-control log report over a generated SQLite log (1,000,000 rows unless the first
// argument says otherwise, and a quarter of it): the detailed layout saved as CSV and as PDF
// by the runner, bound as the screen binds it with every filter on all and the period over the
// whole log, beside the sqlite3 shell writing the same rows as CSV; the summary layout beside
// the shell running its query. Each save runs in a process of its own, so that every peak of
// memory is its own; the shell and the CSV saves take the median of three runs. Prints a table
// of the times, peaks and ratios.
//
//   ReportLogBench [rows] [folder] [--sem-pdf-completo]
//                                   the folder keeps the databases and the files (default: a
//                                   temporary folder, removed at the end); with
//                                   --sem-pdf-completo the PDF runs at a quarter of the rows only

#include "_db/Params.h"
#include "_ger/DBGeral.h"
#include "_ger/SqlCommand.h"
#include "_qr/ReportDesignerDialog.h"
#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace {

const QString reportCode = QStringLiteral("Acl471");
constexpr int detailedLayout = 0;
constexpr int summaryLayout = 4;
const QDate firstDay(2025, 1, 1);
// One log row every 30 seconds: a million rows take a little under a year.
constexpr int secondsBetweenRows = 30;

const QStringList operations = {"TRO_OPE", "DEV_ITE", "CAN_CUP", "CAN_ULT", "SAN_CXA", "SUP_CXA",
                                "LEI_X",   "RED_Z",   "ABR_GAV", "FEC_CXA", "ABE_CXA", "DES_GEN"};

void Exec(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql))
        throw Exception(query.lastError().text());
}

QDate LastDay(int rows) {
    return QDateTime(firstDay, QTime(0, 0)).addSecs(qint64(rows) * secondsBetweenRows).date();
}

// Five branches of four registers; the log in one transaction through one prepared insert.
void WriteDatabase(const QString& path, int rows) {
    QFile::remove(path);
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gerar"));
        database.setDatabaseName(path);
        if (!database.open())
            throw Exception(database.lastError().text());
        QSqlQuery query(database);
        Exec(query,
             "CREATE TABLE FILIAL (CDFILIAL CHAR(4) NOT NULL PRIMARY KEY, NMFILIAL VARCHAR(30) NOT NULL)");
        Exec(query, "CREATE TABLE CAIXA (CDFILIAL CHAR(4) NOT NULL, CDCAIXA CHAR(3) NOT NULL,"
                    " NMCAIXA VARCHAR(30) NOT NULL, PRIMARY KEY (CDFILIAL, CDCAIXA))");
        Exec(query, "CREATE TABLE LOGCTRLACES (IDLOGCTRLACES INTEGER NOT NULL PRIMARY KEY,"
                    " CDFILIAL CHAR(4) NOT NULL, CDCAIXA CHAR(3) NOT NULL, IDCTRLACES VARCHAR(15) NOT NULL,"
                    " DTCTRLACES TIMESTAMP NOT NULL, CDOPERADOR VARCHAR(10), NMOPERADOR VARCHAR(30),"
                    " CDSUPERVISOR VARCHAR(10), NMSUPERVISOR VARCHAR(30), DSOBSERVACAO VARCHAR(100))");
        for (int branch = 1; branch <= 5; ++branch) {
            Exec(query, QStringLiteral("INSERT INTO FILIAL VALUES ('%1', 'Filial %2')")
                            .arg(branch, 4, 10, QLatin1Char('0'))
                            .arg(branch));
            for (int cashRegister = 1; cashRegister <= 4; ++cashRegister)
                Exec(query, QStringLiteral("INSERT INTO CAIXA VALUES ('%1', '%2', 'Caixa %3')")
                                .arg(branch, 4, 10, QLatin1Char('0'))
                                .arg(cashRegister, 3, 10, QLatin1Char('0'))
                                .arg(cashRegister));
        }
        if (!database.transaction())
            throw Exception(database.lastError().text());
        QSqlQuery insert(database);
        if (!insert.prepare("INSERT INTO LOGCTRLACES VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
            throw Exception(insert.lastError().text());
        const QDateTime start(firstDay, QTime(0, 0));
        for (int row = 1; row <= rows; ++row) {
            const int operatorNumber = row % 40;
            const bool supervised = row % 4 == 0;
            insert.bindValue(0, row);
            insert.bindValue(1, QStringLiteral("%1").arg(1 + row % 5, 4, 10, QLatin1Char('0')));
            insert.bindValue(2, QStringLiteral("%1").arg(1 + row / 5 % 4, 3, 10, QLatin1Char('0')));
            insert.bindValue(3, operations[row % operations.size()]);
            insert.bindValue(4, start.addSecs(qint64(row) * secondsBetweenRows)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            insert.bindValue(5, QString::number(100 + operatorNumber));
            insert.bindValue(6, QStringLiteral("Operador %1").arg(operatorNumber));
            insert.bindValue(7, supervised ? QVariant(QStringLiteral("900")) : QVariant());
            insert.bindValue(8, supervised ? QVariant(QStringLiteral("Supervisora Ana")) : QVariant());
            insert.bindValue(9, row % 3 == 0
                                    ? QVariant(QStringLiteral("Valor R$ %1,00; conferido").arg(row % 500))
                                    : QVariant());
            if (!insert.exec())
                throw Exception(insert.lastError().text());
        }
        if (!database.commit())
            throw Exception(database.lastError().text());
        Exec(query, "CREATE INDEX IX_LOGCTRLACES_DATA ON LOGCTRLACES (DTCTRLACES)");
        Exec(query, "CREATE INDEX IX_LOGCTRLACES_FILIAL ON LOGCTRLACES (CDFILIAL, CDCAIXA)");
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gerar"));
}

// The settings of one database, with the package's layouts in a folder of their own.
QString WriteSettings(const QString& folder, const QString& database, const QString& name) {
    const QString layouts = folder + QStringLiteral("/reports/") + reportCode;
    QDir().mkpath(layouts);
    for (const QFileInfo& layout : QDir(QStringLiteral(RETAGUARDA_LAYOUTS_DIR)).entryInfoList({"*.json"})) {
        QFile::remove(layouts + '/' + layout.fileName());
        QFile::copy(layout.filePath(), layouts + '/' + layout.fileName());
    }
    const QString path = folder + '/' + name;
    QFile settings(path);
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Não foi possível gravar %1.").arg(path));
    settings.write(QStringLiteral("[database]\ndatabase=%1\n[reports]\nfolder=%2/reports\n")
                       .arg(database, folder)
                       .toUtf8());
    return path;
}

// The values the screen binds with every filter on all: each pair whole, the dates as dates.
void BindAsTheScreen(TParams& params, const QDate& last) {
    for (const auto& [list, all] :
         {std::pair{"P_CDFILIAL", "P_TCDFILIAL"}, std::pair{"P_CDCAIXA", "P_TCDCAIXA"},
          std::pair{"P_IDOPERFOS", "P_TIDOPERFOS"}}) {
        if (!params.FindParam(QString::fromLatin1(list)) || !params.FindParam(QString::fromLatin1(all)))
            continue;
        params.ParamByName(QString::fromLatin1(list)).setAsString(QString());
        params.ParamByName(QString::fromLatin1(all)).setAsString(QStringLiteral("T"));
    }
    params.ParamByName(QStringLiteral("P_DATAINI")).setAsDate(firstDay);
    params.ParamByName(QStringLiteral("P_DATAFIN")).setAsDate(last);
}

// The layout's text with the same values written in, for the shell.
QString ShellQuery(const TReportLayout& layout, const QDate& last) {
    QString sql = layout.QueryFor(TSqlDialect::Default);
    const QList<std::pair<const char*, QString>> values = {
        {"P_CDFILIAL", "''"},
        {"P_TCDFILIAL", "'T'"},
        {"P_CDCAIXA", "''"},
        {"P_TCDCAIXA", "'T'"},
        {"P_IDOPERFOS", "''"},
        {"P_TIDOPERFOS", "'T'"},
        {"P_DATAINI", '\'' + firstDay.toString(Qt::ISODate) + '\''},
        {"P_DATAFIN", '\'' + last.toString(Qt::ISODate) + '\''}};
    for (const auto& [name, value] : values)
        sql.replace(QRegularExpression(QStringLiteral(":%1\\b").arg(QString::fromLatin1(name))), value);
    return sql;
}

double CpuSeconds(const rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One save in this process; prints "seconds cpu-seconds peak-MB".
int MeasureOne(const QString& settings, int layout, const QString& output, const QDate& last) {
    THostSettings::SetPath(settings);
    TdtmDBGeral dataModule;
    dataModule.OpenFromSettings();
    TReportDesignerDialog runner;
    runner.SetReportCode(reportCode);
    runner.SetTitle(QStringLiteral("Log Controle de Acesso"));
    runner.SetHeadingLines({QStringLiteral("Período: %1 a %2")
                                .arg(firstDay.toString(QStringLiteral("dd/MM/yyyy")),
                                     last.toString(QStringLiteral("dd/MM/yyyy"))),
                            QStringLiteral("Filial: todas"), QStringLiteral("Caixa: todos"),
                            QStringLiteral("Função: todas")});
    runner.BeforeGetQueryParams = [last](TParams& params, bool&) {
        BindAsTheScreen(params, last);
    };
    QElapsedTimer timer;
    timer.start();
    runner.SaveAs(layout, output);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    QTextStream(stdout) << seconds << ' ' << CpuSeconds(usage) << ' ' << usage.ru_maxrss / 1024.0 << '\n';
    return 0;
}

struct Measure {
    QString name;
    int rows = 0;
    double seconds = -1;
    double peakMegabytes = -1;
    qint64 outputBytes = 0;
};

class Bench {
public:
    Bench(QString program, QString folder)
        : program_(std::move(program))
        , folder_(std::move(folder)) {}

    struct Log {
        int rows;
        QString database;
        QString settings;
    };

    Log Prepare(int rows) {
        QElapsedTimer timer;
        timer.start();
        Log log{rows, folder_ + QStringLiteral("/log%1.db").arg(rows), QString()};
        WriteDatabase(log.database, rows);
        log.settings = WriteSettings(folder_, log.database, QStringLiteral("retaguarda%1.ini").arg(rows));
        QTextStream(stdout) << QStringLiteral("%1 linhas geradas em %2 s\n")
                                   .arg(rows)
                                   .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1);
        return log;
    }

    Measure Report(const Log& log, int layout, const QString& format) {
        Measure measure{QStringLiteral("relatório %1 %2").arg(layout + 1).arg(format.toUpper()), log.rows};
        const QString output =
            folder_ + QStringLiteral("/relatorio%1-%2.%3").arg(layout + 1).arg(log.rows).arg(format);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program_, {QStringLiteral("--medir"), log.settings, QString::number(layout), output,
                               LastDay(log.rows).toString(Qt::ISODate)});
        if (child.waitForFinished(-1) && child.exitCode() == 0) {
            const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).split(' ');
            measure.seconds = figures.value(0).toDouble();
            measure.peakMegabytes = figures.value(2).toDouble();
            measure.outputBytes = QFileInfo(output).size();
        }
        Print(measure);
        return measure;
    }

    Measure Shell(const Log& log, int layout) {
        Measure measure{QStringLiteral("sqlite3 -csv, consulta %1").arg(layout + 1), log.rows};
        THostSettings::SetPath(log.settings);
        TReportDesignerDialog runner;
        runner.SetReportCode(reportCode);
        const QString sql = ShellQuery(runner.Layout(layout), LastDay(log.rows));
        const QString output = folder_ + QStringLiteral("/sqlite3-%1-%2.csv").arg(layout + 1).arg(log.rows);
        QProcess shell;
        shell.setStandardOutputFile(output);
        QElapsedTimer timer;
        timer.start();
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), log.database, sql});
        if (shell.waitForFinished(-1) && shell.exitCode() == 0) {
            measure.seconds = double(timer.nsecsElapsed()) / 1e9;
            measure.outputBytes = QFileInfo(output).size();
        }
        Print(measure);
        return measure;
    }

private:
    static void Print(const Measure& measure) {
        QTextStream(stdout) << QStringLiteral("  %1 %2 linhas: %3 s, pico %4 MB, arquivo %5 MB\n")
                                   .arg(measure.name, -32)
                                   .arg(measure.rows, 8)
                                   .arg(measure.seconds, 0, 'f', 2)
                                   .arg(measure.peakMegabytes < 0
                                            ? QStringLiteral("-")
                                            : QString::number(measure.peakMegabytes, 'f', 1))
                                   .arg(double(measure.outputBytes) / 1048576.0, 0, 'f', 1);
    }

    QString program_;
    QString folder_;
};

// The shell and the CSV saves take a few seconds and vary from run to run with the machine's
// load: each is measured three times and its median run kept.
Measure MedianOfThree(const std::function<Measure()>& measure) {
    std::vector<Measure> runs{measure(), measure(), measure()};
    std::sort(runs.begin(), runs.end(),
              [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
    return runs[1];
}

double Ratio(const Measure& a, const Measure& b) {
    return a.seconds > 0 && b.seconds > 0 ? a.seconds / b.seconds : -1;
}

void PrintRow(const QString& name, const Measure& measure, const QString& ratioName, double ratio) {
    QTextStream(stdout) << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                               .arg(name, -30)
                               .arg(measure.rows, 9)
                               .arg(measure.seconds, 9, 'f', 2)
                               .arg(measure.peakMegabytes < 0
                                        ? QStringLiteral("-")
                                        : QString::number(measure.peakMegabytes, 'f', 1),
                                    9)
                               .arg(double(measure.outputBytes) / 1048576.0, 9, 'f', 1)
                               .arg(ratio < 0 ? QString()
                                              : QStringLiteral("%1 %2").arg(ratio, 0, 'f', 2).arg(ratioName));
}

int MeasureAll(const QString& program, int rows, QString folder, bool withFullPdf) {
    QTemporaryDir temporary;
    if (folder.isEmpty())
        folder = temporary.path();
    QDir().mkpath(folder);
    Bench bench(program, folder);
    const Bench::Log quarter = bench.Prepare(rows / 4);
    const Bench::Log whole = bench.Prepare(rows);

    const Measure shellQuarter = MedianOfThree([&] { return bench.Shell(quarter, detailedLayout); });
    const Measure shellWhole = MedianOfThree([&] { return bench.Shell(whole, detailedLayout); });
    const Measure csvQuarter =
        MedianOfThree([&] { return bench.Report(quarter, detailedLayout, QStringLiteral("csv")); });
    const Measure csvWhole =
        MedianOfThree([&] { return bench.Report(whole, detailedLayout, QStringLiteral("csv")); });
    const Measure shellSummary = MedianOfThree([&] { return bench.Shell(whole, summaryLayout); });
    const Measure summary =
        MedianOfThree([&] { return bench.Report(whole, summaryLayout, QStringLiteral("csv")); });
    const Measure pdfQuarter = bench.Report(quarter, detailedLayout, QStringLiteral("pdf"));
    const Measure pdfWhole =
        withFullPdf ? bench.Report(whole, detailedLayout, QStringLiteral("pdf")) : Measure{};

    QTextStream(stdout) << QStringLiteral("\n%1 %2 %3 %4 %5 %6\n")
                               .arg(QStringLiteral("medição"), -30)
                               .arg(QStringLiteral("linhas"), 9)
                               .arg(QStringLiteral("tempo s"), 9)
                               .arg(QStringLiteral("pico MB"), 9)
                               .arg(QStringLiteral("arq. MB"), 9)
                               .arg(QStringLiteral("razão"));
    PrintRow(QStringLiteral("sqlite3 -csv detalhado"), shellQuarter, QString(), -1);
    PrintRow(QStringLiteral("sqlite3 -csv detalhado"), shellWhole, QString(), -1);
    PrintRow(QStringLiteral("CSV detalhado"), csvQuarter, QStringLiteral("× sqlite3"),
             Ratio(csvQuarter, shellQuarter));
    PrintRow(QStringLiteral("CSV detalhado"), csvWhole, QStringLiteral("× sqlite3"),
             Ratio(csvWhole, shellWhole));
    PrintRow(QStringLiteral("PDF detalhado"), pdfQuarter, QStringLiteral("× sqlite3 CSV"),
             Ratio(pdfQuarter, shellQuarter));
    if (withFullPdf) {
        PrintRow(QStringLiteral("PDF detalhado"), pdfWhole, QStringLiteral("× sqlite3 CSV"),
                 Ratio(pdfWhole, shellWhole));
        QTextStream(stdout) << QStringLiteral("PDF %1 / %2 linhas: %3 (linear: 4,00)\n")
                                   .arg(rows)
                                   .arg(rows / 4)
                                   .arg(Ratio(pdfWhole, pdfQuarter), 0, 'f', 2);
    }
    PrintRow(QStringLiteral("sqlite3 resumo (05)"), shellSummary, QString(), -1);
    PrintRow(QStringLiteral("CSV resumo (05)"), summary, QStringLiteral("× sqlite3"),
             Ratio(summary, shellSummary));
    return 0;
}

// A child measures one save; the parent prepares the logs and runs every measure.
int Dispatch(QStringList args, const QString& program) {
    if (args.size() == 6 && args[1] == QLatin1String("--medir"))
        return MeasureOne(args[2], args[3].toInt(), args[4], QDate::fromString(args[5], Qt::ISODate));
    const bool withFullPdf = !args.removeAll(QStringLiteral("--sem-pdf-completo"));
    const int rows = args.value(1).toInt();
    return MeasureAll(program, rows > 0 ? rows : 1000000, args.value(2), withFullPdf);
}

} // namespace

int main(int argc, char** argv) {
    // The runner paints its pages without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication app(argc, argv);
    try {
        return Dispatch(QApplication::arguments(), QApplication::applicationFilePath());
    } catch (const Exception& failure) {
        QTextStream(stderr) << failure.Message() << '\n';
        return 1;
    }
}
