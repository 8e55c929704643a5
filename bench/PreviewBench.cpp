// The detailed log's preview over a generated SQLite log of 1,000,000 rows (unless the first
// argument says otherwise), and over one of 100,000 (--referencia N) beside Qt's print preview,
// which draws every page before it shows the first and holds them all: the time from the
// command to the first page on screen and to the count of all pages, the time to show pages
// picked at random, and the peak
// memory of the process. Each preview runs in a process of its own, so that every peak is its
// own; the previews take turns (--vezes N, default 3) and the medians are compared. Qt's preview
// is fed by the runner's print, which counts the pages before it draws them.
//
//   PreviewBench [rows] [folder] [--referencia N] [--vezes N]

#include "LogDatabase.h"

#include "_ger/DBGeral.h"
#include "_qr/ReportDesignerDialog.h"
#include "_qr/ReportPreviewDialog.h"
#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int randomPages = 20;

double Milliseconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Waits for the preview to come up, without a user: `ready` is asked on the dialog's own event
// loop until it says the first page is shown; `look` then times the pages and closes it.
void WhenShown(const std::function<bool(QWidget*)>& ready, const std::function<void(QWidget*)>& look) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !ready(modal))
            return;
        poll->stop();
        poll->deleteLater();
        look(modal);
    });
    poll->start();
}

// One preview in this process; prints "first-ms random-median-ms random-max-ms peak-MB pages
// all-ms", the last when every page was known.
int MeasureOne(const QString& settings, const QDate& last, bool qtPreview) {
    THostSettings::SetPath(settings);
    TdtmDBGeral dataModule;
    dataModule.OpenFromSettings();
    TReportDesignerDialog runner;
    LogDatabase::PrepareRunner(runner, last);
    QElapsedTimer timer;
    double first = 0;
    double all = 0;
    std::vector<double> pages;
    int pageCount = 0;
    const auto timePages = [&](int count, const std::function<void(int)>& show) {
        pageCount = count;
        auto* random = QRandomGenerator::global();
        for (int i = 0; i < randomPages; ++i) {
            const int page = 1 + int(random->bounded(count));
            QElapsedTimer one;
            one.start();
            show(page);
            pages.push_back(Milliseconds(one));
        }
    };
    timer.start();
    if (qtPreview) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(runner.Layout(0).orientation);
        printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        QPrintPreviewDialog dialog(&printer);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&](QPrinter* target) { runner.PrintTo(0, *target); });
        WhenShown(
            [](QWidget* modal) {
                auto* preview = modal->findChild<QPrintPreviewWidget*>();
                return preview && preview->pageCount() > 0;
            },
            [&](QWidget* modal) {
                auto* preview = modal->findChild<QPrintPreviewWidget*>();
                preview->grab();
                first = Milliseconds(timer);
                all = first;
                timePages(preview->pageCount(), [&](int page) {
                    preview->setCurrentPage(page);
                    preview->grab();
                });
                dialog.reject();
            });
        dialog.exec();
    } else {
        WhenShown(
            [](QWidget* modal) {
                auto* preview = qobject_cast<TReportPreviewDialog*>(modal);
                return preview && !preview->PageImage().isNull();
            },
            [&](QWidget* modal) {
                auto* preview = qobject_cast<TReportPreviewDialog*>(modal);
                preview->grab();
                first = Milliseconds(timer);
                // The pages at random are picked among all, once all are known.
                WhenShown(
                    [](QWidget* shown) {
                        return !shown->findChild<QLabel*>(QStringLiteral("pageCount"))->text().endsWith(u'.');
                    },
                    [&](QWidget* shown) {
                        auto* complete = qobject_cast<TReportPreviewDialog*>(shown);
                        all = Milliseconds(timer);
                        timePages(complete->findChild<QSpinBox*>(QStringLiteral("pageNumber"))->maximum(),
                                  [&](int page) {
                                      complete->ShowPage(page);
                                      complete->grab();
                                  });
                        complete->reject();
                    });
            });
        runner.Preview(0, nullptr);
    }
    QTextStream(stdout) << first << ' ' << Median(pages) << ' '
                        << *std::max_element(pages.begin(), pages.end()) << ' ' << PeakMegabytes() << ' '
                        << pageCount << ' ' << all << '\n';
    return 0;
}

struct Series {
    QString name;
    int rows = 0;
    bool qtPreview = false;
    QString settings;
    QDate last;
    std::vector<double> first, all, randomMedian, randomMax, peak;
    int pages = 0;
};

int MeasureAll(const QString& program, int rows, int referenceRows, int turns, QString folder) {
    QTemporaryDir temporary;
    if (folder.isEmpty())
        folder = temporary.path();
    QDir().mkpath(folder);
    QTextStream out(stdout);
    std::vector<Series> series;
    for (const int size : {rows, referenceRows}) {
        const QString database = folder + QStringLiteral("/log%1.db").arg(size);
        if (!QFile::exists(database)) {
            out << "Gerando " << size << " registros...\n" << Qt::flush;
            LogDatabase::Write(database, size);
        }
        const QString settings =
            LogDatabase::WriteSettings(folder, database, QStringLiteral("retaguarda%1.ini").arg(size));
        for (const bool qtPreview : {false, true}) {
            if (qtPreview && size != referenceRows)
                continue;
            Series one;
            one.name =
                qtPreview ? QStringLiteral("Qt (todas as páginas antes)") : QStringLiteral("página a página");
            one.rows = size;
            one.qtPreview = qtPreview;
            one.settings = settings;
            one.last = LogDatabase::LastDay(size);
            series.push_back(one);
        }
    }
    for (int turn = 1; turn <= turns; ++turn)
        for (Series& one : series) {
            QProcess child;
            QStringList arguments{QStringLiteral("--medir"), one.settings, one.last.toString(Qt::ISODate)};
            if (one.qtPreview)
                arguments << QStringLiteral("--qt");
            child.start(program, arguments);
            child.waitForFinished(-1);
            const QStringList figures = QString::fromUtf8(child.readAllStandardOutput()).split(' ');
            if (child.exitCode() != 0 || figures.size() < 6) {
                out << one.name << ": falhou\n" << child.readAllStandardError() << '\n';
                return 1;
            }
            one.first.push_back(figures[0].toDouble());
            one.randomMedian.push_back(figures[1].toDouble());
            one.randomMax.push_back(figures[2].toDouble());
            one.peak.push_back(figures[3].toDouble());
            one.pages = figures[4].toInt();
            one.all.push_back(figures[5].toDouble());
            out << QStringLiteral("vez %1  %2  %3 registros  %4 páginas: primeira página %5 ms, todas "
                                  "%9 ms, página ao acaso %6 ms (máx. %7 ms), pico %8 MB\n")
                       .arg(turn)
                       .arg(one.name)
                       .arg(one.rows)
                       .arg(one.pages)
                       .arg(figures[0].toDouble(), 0, 'f', 0)
                       .arg(figures[1].toDouble(), 0, 'f', 1)
                       .arg(figures[2].toDouble(), 0, 'f', 1)
                       .arg(figures[3].toDouble(), 0, 'f', 1)
                       .arg(figures[5].toDouble(), 0, 'f', 0)
                << Qt::flush;
        }
    out << "\nMedianas:\n";
    for (const Series& one : series)
        out << QStringLiteral("  %1, %2 registros, %3 páginas: primeira página %4 ms, todas %8 ms, página ao "
                              "acaso %5 ms (máx. %6 ms), pico %7 MB\n")
                   .arg(one.name)
                   .arg(one.rows)
                   .arg(one.pages)
                   .arg(Median(one.first), 0, 'f', 0)
                   .arg(Median(one.randomMedian), 0, 'f', 1)
                   .arg(Median(one.randomMax), 0, 'f', 1)
                   .arg(Median(one.peak), 0, 'f', 1)
                   .arg(Median(one.all), 0, 'f', 0);
    return 0;
}

int Dispatch(QStringList args, const QString& program) {
    if (args.size() >= 4 && args[1] == QLatin1String("--medir"))
        return MeasureOne(args[2], QDate::fromString(args[3], Qt::ISODate),
                          args.value(4) == QLatin1String("--qt"));
    int referenceRows = 100000;
    int turns = 3;
    for (const QString& option : {QStringLiteral("--referencia"), QStringLiteral("--vezes")}) {
        const qsizetype at = args.indexOf(option);
        if (at < 0)
            continue;
        const int value = std::max(1, args.value(at + 1).toInt());
        args.remove(at, std::min<qsizetype>(2, args.size() - at));
        (option == QLatin1String("--vezes") ? turns : referenceRows) = value;
    }
    const int rows = args.value(1).toInt() > 0 ? args.value(1).toInt() : 1000000;
    return MeasureAll(program, rows, referenceRows, turns, args.value(2));
}

} // namespace

int main(int argc, char** argv) {
    return LogDatabase::RunBenchmark(argc, argv, Dispatch);
}
