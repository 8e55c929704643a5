// The access-control log report over generated SQLite logs of a quarter, one and four times the
// rows (1,000,000 unless the first argument says otherwise): the detailed layout saved as PDF and
// as CSV by the runner, bound as the screen binds it with every filter on all and the period over
// the whole log, beside the sqlite3 shell writing the same rows as CSV; the summary layout beside
// the shell running its query. Each save runs in a process of its own, so that every peak of
// memory is its own. Ours and the shell take turns, several times, so that a moment of load on
// the machine falls on both; the medians are compared. The turns run twice: as the system
// schedules them, and pinned with taskset to the same two processors, which moves less. Prints
// every run, then a table of the medians, the peaks and the ratios. A third of the rows have a
// note, which in the detailed layout is two lines long: one that the column does not hold on one
// line. With a reference program (this benchmark built from another version), its PDF takes its
// turn beside ours, over the same logs.
//
//   ReportLogBench [rows] [folder] [--vezes N] [--cpus LIST] [--sem-4x] [--com-qt]
//                  [--notas-curtas] [--referencia PROGRAM]
//   ReportLogBench --progresso [rows] [folder] [--vezes N] [--referencia PROGRAMA]
//       folder      keeps the databases and the files (default: a temporary folder, removed at
//                   the end)
//       --vezes N   turns of each measure (default 5)
//       --cpus LIST the processors of the pinned turns, as taskset takes them (default: the
//                   last two)
//       --sem-4x    without the log of four times the rows
//       --com-qt    also the PDF of a quarter of the rows through Qt's PDF engine, once
//       --notas-curtas  notes that the column holds on one line
//       --referencia PROGRAM  the PDFs of PROGRAM in turns with ours, its time and processor
//                   time beside ours
//       --progresso the detailed PDF and CSV of the rows alone, each saved by a runner that shows
//                   the progress dialog over a screen and by one that shows none, in turns, with
//                   the same saves by PROGRAMA (another build of this benchmark, say the one
//                   before runs had a progress) as a third

#include "LogDatabase.h"

#include "_db/Params.h"
#include "_ger/DBGeral.h"
#include "_ger/SqlCommand.h"
#include "_mrv/TMessages.h"
#include "_qr/ReportDesignerDialog.h"
#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include <sched.h>
#include <sys/resource.h>

namespace {

using LogDatabase::firstDay;
constexpr int detailedLayout = 0;
constexpr int summaryLayout = 4;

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

// One save in this process; prints "seconds cpu-seconds peak-MB". With `progress`, the runner
// belongs to a screen and shows its progress dialog over it, as on the desktop.
int MeasureOne(const QString& settings, int layout, const QString& output, const QDate& last, bool qtEngine,
               bool progress) {
    THostSettings::SetPath(settings);
    TdtmDBGeral dataModule;
    dataModule.OpenFromSettings();
    // A screen already up, painted with the style's fonts, as the user's is before a report runs:
    // what the run's progress costs is the dialog's coming up and its updates, not the first
    // window of the process.
    QWidget screen;
    if (progress) {
        auto* layout = new QVBoxLayout(&screen);
        layout->addWidget(new QLabel(QStringLiteral("Log Controle de Acesso")));
        layout->addWidget(new QPushButton(QStringLiteral("Cancelar")));
        screen.show();
        QDialog warmUp(&screen);
        new QLabel(QStringLiteral("Linhas lidas:"), &warmUp);
        warmUp.show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    TReportDesignerDialog runner(progress ? &screen : nullptr);
    LogDatabase::PrepareRunner(runner, last);
    if (qtEngine)
        runner.SetPdfOutput(TPdfOutput::QtEngine);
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
    double seconds = -1;
    double cpuSeconds = -1;
    double peakMegabytes = -1;
    qint64 outputBytes = 0;
};

double Median(std::vector<double> values) {
    values.erase(std::remove(values.begin(), values.end(), -1.0), values.end());
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The runs of one measure, and their medians.
struct Series {
    Series(QString name, int rows)
        : name(std::move(name))
        , rows(rows) {}

    QString name;
    int rows = 0;
    std::vector<double> seconds;
    std::vector<double> cpuSeconds;
    std::vector<double> peaks;
    qint64 outputBytes = 0;

    void Add(const Measure& measure) {
        seconds.push_back(measure.seconds);
        cpuSeconds.push_back(measure.cpuSeconds);
        peaks.push_back(measure.peakMegabytes);
        outputBytes = std::max(outputBytes, measure.outputBytes);
    }
    double Seconds() const { return Median(seconds); }
    double CpuSeconds() const { return Median(cpuSeconds); }
    Measure Last() const { return {seconds.back(), cpuSeconds.back(), peaks.back(), outputBytes}; }
    double Peak() const { return peaks.empty() ? -1 : *std::max_element(peaks.begin(), peaks.end()); }
};

class Bench {
public:
    Bench(QString program, QString folder, bool shortNotes)
        : program_(std::move(program))
        , folder_(std::move(folder))
        , shortNotes_(shortNotes) {}

    struct Log {
        int rows;
        QString database;
        QString settings;
    };

    Log Prepare(int rows) {
        QElapsedTimer timer;
        timer.start();
        const QString name = shortNotes_ ? QStringLiteral("curtas") : QStringLiteral("log");
        Log log{rows, folder_ + QStringLiteral("/%1%2.db").arg(name).arg(rows), QString()};
        if (!QFileInfo::exists(log.database))
            LogDatabase::Write(log.database, rows, shortNotes_);
        log.settings = LogDatabase::WriteSettings(folder_, log.database,
                                                  QStringLiteral("retaguarda-%1%2.ini").arg(name).arg(rows));
        QTextStream(stdout) << QStringLiteral("%1 linhas prontas em %2 s\n")
                                   .arg(rows)
                                   .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1);
        return log;
    }

    // With cpus, the process runs pinned to those processors; with a program, that program
    // saves instead of this one; `extra` goes after the arguments.
    Measure Report(const Log& log, int layout, const QString& format, const QString& cpus,
                   bool qtEngine = false, const QString& program = QString(),
                   const QStringList& extra = QStringList()) {
        const QString output = folder_ + QStringLiteral("/relatorio%1-%2%3.%4")
                                             .arg(layout + 1)
                                             .arg(log.rows)
                                             .arg(program.isEmpty() ? QString() : QStringLiteral("-ref"))
                                             .arg(format);
        QStringList arguments{QStringLiteral("--medir"), log.settings, QString::number(layout), output,
                              LogDatabase::LastDay(log.rows).toString(Qt::ISODate)};
        if (qtEngine)
            arguments << QStringLiteral("--qt");
        arguments << extra;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Start(child, program.isEmpty() ? program_ : program, arguments, cpus);
        Measure measure;
        if (child.waitForFinished(-1) && child.exitCode() == 0) {
            const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).split(' ');
            measure.seconds = figures.value(0).toDouble();
            measure.cpuSeconds = figures.value(1).toDouble();
            measure.peakMegabytes = figures.value(2).toDouble();
            measure.outputBytes = QFileInfo(output).size();
        }
        return measure;
    }

    Measure Shell(const Log& log, int layout, const QString& cpus) {
        THostSettings::SetPath(log.settings);
        TReportDesignerDialog runner;
        runner.SetReportCode(LogDatabase::reportCode);
        const QString sql = ShellQuery(runner.Layout(layout), LogDatabase::LastDay(log.rows));
        const QString output = folder_ + QStringLiteral("/sqlite3-%1-%2.csv").arg(layout + 1).arg(log.rows);
        QProcess shell;
        shell.setStandardOutputFile(output);
        QElapsedTimer timer;
        timer.start();
        Start(shell, QStringLiteral("sqlite3"), {QStringLiteral("-csv"), log.database, sql}, cpus);
        Measure measure;
        if (shell.waitForFinished(-1) && shell.exitCode() == 0) {
            measure.seconds = double(timer.nsecsElapsed()) / 1e9;
            measure.outputBytes = QFileInfo(output).size();
        }
        return measure;
    }

private:
    static void Start(QProcess& process, const QString& program, QStringList arguments, const QString& cpus) {
        if (cpus.isEmpty()) {
            process.start(program, arguments);
            return;
        }
        arguments.prepend(program);
        arguments.prepend(cpus);
        arguments.prepend(QStringLiteral("-c"));
        process.start(QStringLiteral("taskset"), arguments);
    }

    QString program_;
    QString folder_;
    bool shortNotes_ = false;
};

double Ratio(double a, double b) {
    return a > 0 && b > 0 ? a / b : -1;
}

QString Figure(double value, int decimals = 2) {
    return value < 0 ? QStringLiteral("-") : QString::number(value, 'f', decimals);
}

void PrintRun(const QString& name, int rows, const QString& mode, int turn, const Measure& measure) {
    QTextStream(stdout) << QStringLiteral("  %1 %2 %3 vez %4: %5 s, processador %6 s, pico %7 MB\n")
                               .arg(name, -26)
                               .arg(rows, 8)
                               .arg(mode, -9)
                               .arg(turn)
                               .arg(Figure(measure.seconds))
                               .arg(Figure(measure.cpuSeconds))
                               .arg(Figure(measure.peakMegabytes, 1));
}

void PrintRow(const Series& series, const QString& ratioName, double ratio) {
    QTextStream(stdout) << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                               .arg(series.name, -36)
                               .arg(series.rows, 9)
                               .arg(Figure(series.Seconds()), 9)
                               .arg(Figure(series.Peak(), 1), 9)
                               .arg(double(series.outputBytes) / 1048576.0, 9, 'f', 1)
                               .arg(ratio < 0 ? QString()
                                              : QStringLiteral("%1 %2").arg(ratio, 0, 'f', 2).arg(ratioName));
}

struct Options {
    int rows = 1000000;
    QString folder;
    int turns = 5;
    QString cpus;
    bool fourTimes = true;
    bool withQt = false;
    bool shortNotes = false;
    bool progress = false;
    QString reference;
};

// The last two processors this process may run on.
QString LastTwoProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return QStringLiteral("0");
    QStringList cpus;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && cpus.size() < 2; --cpu)
        if (CPU_ISSET(cpu, &set))
            cpus.prepend(QString::number(cpu));
    return cpus.join(',');
}

int MeasureAll(const QString& program, Options options) {
    QTemporaryDir temporary;
    if (options.folder.isEmpty())
        options.folder = temporary.path();
    QDir().mkpath(options.folder);
    if (options.cpus.isEmpty())
        options.cpus = LastTwoProcessors();
    Bench bench(program, options.folder, options.shortNotes);
    QList<Bench::Log> logs{bench.Prepare(options.rows / 4), bench.Prepare(options.rows)};
    if (options.fourTimes)
        logs << bench.Prepare(options.rows * 4);
    const Bench::Log& whole = logs[1];

    struct Mode {
        QString name;
        QString cpus;
    };
    const Mode modes[] = {{QStringLiteral("livre"), QString()},
                          {QStringLiteral("cpus ") + options.cpus, options.cpus}};
    QList<Series> table;
    QList<std::pair<int, int>> ratios;        // (ours, shell's) in table
    QList<std::pair<int, Series>> references; // (ours in table, the reference's)
    for (const Mode& mode : modes) {
        for (const Bench::Log& log : logs) {
            // The pinned turns and those of the other sizes measure the ratio and the linearity;
            // the CSV is measured at the main size.
            const bool withCsv = log.rows == whole.rows;
            Series shell(QStringLiteral("sqlite3 -csv detalhado, %1").arg(mode.name), log.rows);
            Series pdf(QStringLiteral("PDF detalhado, %1").arg(mode.name), log.rows);
            Series csv(QStringLiteral("CSV detalhado, %1").arg(mode.name), log.rows);
            Series reference(QStringLiteral("PDF da referência, %1").arg(mode.name), log.rows);
            for (int turn = 1; turn <= options.turns; ++turn) {
                shell.Add(bench.Shell(log, detailedLayout, mode.cpus));
                PrintRun(QStringLiteral("sqlite3 -csv"), log.rows, mode.name, turn, {shell.seconds.back()});
                pdf.Add(bench.Report(log, detailedLayout, QStringLiteral("pdf"), mode.cpus));
                PrintRun(QStringLiteral("PDF"), log.rows, mode.name, turn, pdf.Last());
                if (!options.reference.isEmpty()) {
                    reference.Add(bench.Report(log, detailedLayout, QStringLiteral("pdf"), mode.cpus, false,
                                               options.reference));
                    PrintRun(QStringLiteral("PDF da referência"), log.rows, mode.name, turn,
                             reference.Last());
                }
                if (withCsv) {
                    csv.Add(bench.Report(log, detailedLayout, QStringLiteral("csv"), mode.cpus));
                    PrintRun(QStringLiteral("CSV"), log.rows, mode.name, turn, csv.Last());
                }
            }
            table << shell << pdf;
            ratios << std::pair{int(table.size()) - 1, int(table.size()) - 2};
            if (!options.reference.isEmpty())
                references << std::pair{int(table.size()) - 1, reference};
            if (withCsv) {
                table << csv;
                ratios << std::pair{int(table.size()) - 1, int(table.size()) - 3};
            }
        }
    }
    Series shellSummary(QStringLiteral("sqlite3 resumo (05), livre"), whole.rows);
    Series summary(QStringLiteral("CSV resumo (05), livre"), whole.rows);
    for (int turn = 1; turn <= options.turns; ++turn) {
        shellSummary.Add(bench.Shell(whole, summaryLayout, QString()));
        summary.Add(bench.Report(whole, summaryLayout, QStringLiteral("csv"), QString()));
        PrintRun(QStringLiteral("resumo (05), sqlite3 / CSV"), whole.rows, QStringLiteral("livre"), turn,
                 {shellSummary.seconds.back()});
    }
    table << shellSummary << summary;
    ratios << std::pair{int(table.size()) - 1, int(table.size()) - 2};
    if (options.withQt) {
        Series qt(QStringLiteral("PDF pelo Qt, livre"), logs[0].rows);
        qt.Add(bench.Report(logs[0], detailedLayout, QStringLiteral("pdf"), QString(), true));
        table << qt;
        ratios << std::pair{int(table.size()) - 1, 0};
    }

    QTextStream(stdout) << QStringLiteral("\nmedianas de %1 vezes\n%2 %3 %4 %5 %6 %7\n")
                               .arg(options.turns)
                               .arg(QStringLiteral("medição"), -36)
                               .arg(QStringLiteral("linhas"), 9)
                               .arg(QStringLiteral("tempo s"), 9)
                               .arg(QStringLiteral("pico MB"), 9)
                               .arg(QStringLiteral("arq. MB"), 9)
                               .arg(QStringLiteral("razão"));
    for (qsizetype i = 0; i < table.size(); ++i) {
        const auto ratio =
            std::find_if(ratios.cbegin(), ratios.cend(), [i](auto pair) { return pair.first == i; });
        PrintRow(table[i], QStringLiteral("× sqlite3 CSV"),
                 ratio == ratios.cend() ? -1 : Ratio(table[i].Seconds(), table[ratio->second].Seconds()));
    }
    // The PDF's time for each size against the quarter's, which grows as the rows if linear.
    for (const Mode& mode : modes) {
        QList<const Series*> pdfs;
        for (const Series& series : table)
            if (series.name == QStringLiteral("PDF detalhado, %1").arg(mode.name))
                pdfs << &series;
        for (const Series* series : pdfs)
            QTextStream(stdout) << QStringLiteral("PDF %1, %2 linhas / %3: %4 (linear: %5)\n")
                                       .arg(mode.name)
                                       .arg(series->rows)
                                       .arg(pdfs[0]->rows)
                                       .arg(Figure(Ratio(series->Seconds(), pdfs[0]->Seconds())))
                                       .arg(double(series->rows) / pdfs[0]->rows, 0, 'f', 2);
    }
    // Ours against the reference's, the same log in the same turns: the time, and the processor
    // time, which a busy machine moves less.
    for (const auto& [ours, reference] : references) {
        const Series& pdf = table[ours];
        QTextStream(stdout) << QStringLiteral(
                                   "%1 %2 linhas: %3 s / referência %4 s = %5; processador %6 s / %7 s "
                                   "= %8; arquivo %9 MB / %10 MB\n")
                                   .arg(pdf.name)
                                   .arg(pdf.rows)
                                   .arg(Figure(pdf.Seconds()), Figure(reference.Seconds()))
                                   .arg(Figure(Ratio(pdf.Seconds(), reference.Seconds())))
                                   .arg(Figure(pdf.CpuSeconds()), Figure(reference.CpuSeconds()))
                                   .arg(Figure(Ratio(pdf.CpuSeconds(), reference.CpuSeconds())))
                                   .arg(double(pdf.outputBytes) / 1048576.0, 0, 'f', 1)
                                   .arg(double(reference.outputBytes) / 1048576.0, 0, 'f', 1);
    }
    return 0;
}

// What the progress of a run costs: the detailed layout as PDF and as CSV, saved with the
// progress dialog and without it, and by the reference program when there is one, in turns whose
// order moves by one each time.
int MeasureProgress(const QString& program, Options options) {
    QTemporaryDir temporary;
    if (options.folder.isEmpty())
        options.folder = temporary.path();
    QDir().mkpath(options.folder);
    Bench bench(program, options.folder, options.shortNotes);
    const Bench::Log log = bench.Prepare(options.rows);
    struct Variant {
        QString name;
        QString program;
        QStringList extra;
    };
    QList<Variant> variants;
    if (!options.reference.isEmpty())
        variants << Variant{QStringLiteral("referência"), options.reference, {}};
    variants << Variant{QStringLiteral("sem progresso"), QString(), {}}
             << Variant{QStringLiteral("com progresso"), QString(), {QStringLiteral("--progresso")}};
    QList<Series> table;
    for (const QString& format : {QStringLiteral("pdf"), QStringLiteral("csv")}) {
        QList<Series> series;
        for (const Variant& variant : variants)
            series << Series(QStringLiteral("%1 detalhado, %2").arg(format.toUpper(), variant.name),
                             log.rows);
        for (int turn = 1; turn <= options.turns; ++turn) {
            for (qsizetype i = 0; i < variants.size(); ++i) {
                const qsizetype v = (i + turn) % variants.size();
                series[v].Add(bench.Report(log, detailedLayout, format, QString(), false, variants[v].program,
                                           variants[v].extra));
                PrintRun(series[v].name, log.rows, QStringLiteral("livre"), turn, series[v].Last());
            }
        }
        table << series;
    }
    QTextStream(stdout) << QStringLiteral("\nmedianas de %1 vezes\n").arg(options.turns);
    const qsizetype perFormat = variants.size();
    for (qsizetype i = 0; i < table.size(); ++i) {
        // Against the save without progress, and that one against the reference.
        const qsizetype first = i / perFormat * perFormat;
        const qsizetype withoutProgress = first + perFormat - 2;
        const qsizetype against =
            i == withoutProgress ? (options.reference.isEmpty() ? -1 : first) : withoutProgress;
        PrintRow(table[i],
                 against < 0 || against == i ? QString() : QStringLiteral("× ") + table[against].name,
                 against < 0 || against == i ? -1 : Ratio(table[i].Seconds(), table[against].Seconds()));
    }
    return 0;
}

// A child measures one save; the parent prepares the logs and runs every measure.
int Dispatch(QStringList args, const QString& program) {
    if (args.size() >= 6 && args[1] == QLatin1String("--medir"))
        return MeasureOne(args[2], args[3].toInt(), args[4], QDate::fromString(args[5], Qt::ISODate),
                          args.mid(6).contains(QLatin1String("--qt")),
                          args.mid(6).contains(QLatin1String("--progresso")));
    Options options;
    options.fourTimes = !args.removeAll(QStringLiteral("--sem-4x"));
    options.withQt = args.removeAll(QStringLiteral("--com-qt")) > 0;
    options.shortNotes = args.removeAll(QStringLiteral("--notas-curtas")) > 0;
    options.progress = args.removeAll(QStringLiteral("--progresso")) > 0;
    for (const QString& option :
         {QStringLiteral("--vezes"), QStringLiteral("--cpus"), QStringLiteral("--referencia")}) {
        const qsizetype at = args.indexOf(option);
        if (at < 0)
            continue;
        const QString value = args.value(at + 1);
        args.remove(at, std::min<qsizetype>(2, args.size() - at));
        if (option == QLatin1String("--vezes"))
            options.turns = std::max(1, value.toInt());
        else if (option == QLatin1String("--cpus"))
            options.cpus = value;
        else
            options.reference = value;
    }
    if (const int rows = args.value(1).toInt(); rows > 0)
        options.rows = rows;
    options.folder = args.value(2);
    return options.progress ? MeasureProgress(program, options) : MeasureAll(program, options);
}

} // namespace

int main(int argc, char** argv) {
    return LogDatabase::RunBenchmark(argc, argv, Dispatch);
}
