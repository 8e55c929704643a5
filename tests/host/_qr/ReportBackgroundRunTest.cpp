// A report's run off the caller's thread: the caller goes on handling its events, a stop is
// answered at once even while the engine computes the first row, and a run that fails or is
// stopped leaves no file and an existing one as it was.
#include "QrTestSupport.h"

#include "_qr/ReportRunWatch.h"
#include "_rtl/Exceptions.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <csignal>
#include <sys/resource.h>

namespace {

// ThreadSanitizer slows everything down many times over: there the outcome counts, not the time.
#ifdef __SANITIZE_THREAD__
constexpr qint64 answerMs = 3000;
#else
constexpr qint64 answerMs = 200;
#endif

// A watch that stops the run once it has lasted `stopAfterMs`, and notes when it did.
struct TStoppingWatch : TReportRunWatch {
    qint64 stopAfterMs = -1;
    std::function<void()> cancel;
    QElapsedTimer sinceStop;
    int ticks = 0;
    bool begun = false;
    bool ended = false;

    void Begin(const TReportProgress&, std::function<void()> stop) override {
        begun = true;
        cancel = std::move(stop);
    }
    void Tick(const TReportProgress&, qint64 elapsedMs) override {
        ++ticks;
        if (stopAfterMs >= 0 && elapsedMs >= stopAfterMs && !sinceStop.isValid()) {
            sinceStop.start();
            cancel();
        }
    }
    void End() override { ended = true; }
};

// Layouts of numbered rows, N and T, whose query is the test's.
QByteArray NumberedLayout(const QString& query) {
    return QStringLiteral(R"({"name": "Numeradas", "query": {"default": "%1"},
        "columns": [{"field": "N", "heading": "N"}, {"field": "T", "heading": "Texto"}],
        "total": "Total"})")
        .arg(query)
        .toUtf8();
}

// The first row comes only after SQLite has counted to a few billions: minutes.
const QString slowFirstRow =
    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000000000) "
                   "SELECT i AS N, 'x' AS T FROM n WHERE i = 4000000000");
// Rows without end, as fast as they come.
const QString endlessRows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                           "SELECT i AS N, 'linha ' || i AS T FROM n");
// 20,000 rows, of which SQLite fails on the 15,000th (an integer overflow).
const QString failsHalfWay = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) SELECT CASE WHEN i = "
    "15000 THEN abs(-9223372036854775807 - 1) ELSE i END AS N, 'linha' AS T FROM n");

class QrBackgroundRun : public QrRunTest {
protected:
    void UseQuery(const QString& query) {
        WriteLayout(QStringLiteral("Numeradas"), QStringLiteral("01-numeradas.json"), NumberedLayout(query));
        runner.SetReportCode(QStringLiteral("Numeradas"));
        runner.BeforeGetQueryParams = nullptr;
        runner.SetWatch(&watch);
    }

    TStoppingWatch watch;
};

TEST_F(QrBackgroundRun, StopWhileTheEngineComputesTheFirstRowIsAnsweredAtOnce) {
    UseQuery(slowFirstRow);
    for (const QString name : {"lento.csv", "lento.pdf", "lento.xlsx"}) {
        SCOPED_TRACE(name.toStdString());
        watch = TStoppingWatch();
        watch.stopAfterMs = 300;
        const QString path = PathIn(name);
        EXPECT_THROW(runner.SaveAs(0, path), EAbort);
        ASSERT_TRUE(watch.sinceStop.isValid());
        EXPECT_LT(watch.sinceStop.elapsed(), answerMs);
        EXPECT_TRUE(watch.begun && watch.ended);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(FilesIn(PathIn(QString())).filter(name), QStringList()) << "no file left beside it";
    }
}

TEST_F(QrBackgroundRun, StopAtAnyPointLeavesTheFileThereBeforeAsItWas) {
    UseQuery(endlessRows);
    const QByteArray before = "o relatório de ontem\n";
    for (const QString name : {"anterior.csv", "anterior.pdf", "anterior.xlsx"}) {
        for (const int stopAfterMs : {0, 40, 250}) {
            SCOPED_TRACE(name.toStdString() + " " + std::to_string(stopAfterMs));
            const QString path = PathIn(name);
            WriteBytes(path, before);
            watch = TStoppingWatch();
            watch.stopAfterMs = stopAfterMs;
            EXPECT_THROW(runner.SaveAs(0, path), EAbort);
            EXPECT_LT(watch.sinceStop.elapsed(), answerMs);
            EXPECT_EQ(ReadBytes(path), before);
            EXPECT_EQ(FilesIn(PathIn(QString())).filter(name).size(), 1)
                << FilesIn(PathIn(QString())).join(' ');
        }
    }
}

TEST_F(QrBackgroundRun, EngineFailureHalfWayEndsTheRunWithItsReasonAndNoFile) {
    UseQuery(failsHalfWay);
    const QByteArray before = "o relatório de ontem\n";
    for (const QString name : {"falha.csv", "falha.pdf", "falha.xlsx"}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = PathIn(name);
        WriteBytes(path, before);
        try {
            runner.SaveAs(0, path);
            ADD_FAILURE() << "the run went through";
        } catch (const EAbort&) {
            ADD_FAILURE() << "the run ended without its reason";
        } catch (const Exception& failure) {
            EXPECT_EQ(failure.Message(),
                      QStringLiteral("O banco de dados recusou a consulta: integer overflow"));
        }
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(FilesIn(PathIn(QString())).filter(name).size(), 1);
    }
    // The same runner runs again as if nothing had happened.
    UseQuery(QStringLiteral("SELECT 1 AS N, 'um' AS T"));
    runner.SaveAs(0, PathIn("depois.csv"));
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(PathIn("depois.csv"))).contains(QStringLiteral("1;um")));
}

// The file may grow no further than a limit of the process's own, as on a disk that fills up
// half-way: the writing fails with the system's reason in our words, and nothing is left but the
// file that was there.
TEST_F(QrBackgroundRun, ADiskThatFillsUpHalfWayEndsTheRunWithItsReasonAndNoFile) {
    UseQuery(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                            "200000) SELECT i AS N, 'linha ' || i AS T FROM n"));
    const QByteArray before = "o relatório de ontem\n";
    rlimit unlimited{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    // Past the limit, the system stops the process unless it takes no notice of the signal.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    for (const QString name : {"cheio.csv", "cheio.pdf", "cheio.xlsx"}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = PathIn(name);
        WriteBytes(path, before);
        rlimit limited = unlimited;
        limited.rlim_cur = 256 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        QString reason;
        try {
            runner.SaveAs(0, path);
        } catch (const EAbort&) {
            reason = QStringLiteral("(cancelado)");
        } catch (const Exception& failure) {
            reason = failure.Message();
        }
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
        EXPECT_TRUE(reason.startsWith(QStringLiteral("Não foi possível gravar o arquivo")) &&
                    reason.contains(QStringLiteral(": o arquivo ficaria maior do que o disco permite")))
            << reason.toStdString();
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(FilesIn(PathIn(QString())).filter(name).size(), 1) << FilesIn(PathIn(QString())).join(' ');
    }
    signal(SIGXFSZ, previousHandler);
    // With room again, the same runner saves the whole.
    runner.SaveAs(0, PathIn("depois.csv"));
    const QString saved = QString::fromUtf8(ReadBytes(PathIn("depois.csv")));
    EXPECT_TRUE(saved.endsWith(QStringLiteral("\r\n200000;linha 200000\r\n")))
        << saved.right(80).toStdString();
}

// The query's parameters are given on the caller's thread, which goes on handling its events
// while the rows are read on another.
TEST_F(QrBackgroundRun, CallersThreadHandlesItsEventsWhileTheRowsAreRead) {
    // Three rows, while SQLite counts to a million: a few tenths of a second.
    UseQuery(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                            "1000000) SELECT i AS N, 'x' AS T FROM n WHERE i % 300000 = 0"));
    const QThread* caller = QThread::currentThread();
    const QThread* bindingThread = nullptr;
    std::atomic<const QThread*> readingThread = nullptr;
    runner.BeforeGetQueryParams = [&](TParams&, bool&) {
        bindingThread = QThread::currentThread();
    };
    int timerShots = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timerShots; });
    timer.start(5);
    QElapsedTimer clock;
    clock.start();
    int rowCount = 0;
    runner.ReadRows(runner.Layout(0), [&](TReportRows& rows) {
        readingThread = QThread::currentThread();
        while (rows.Next())
            ++rowCount;
    });
    const qint64 lasted = clock.elapsed();
    EXPECT_EQ(rowCount, 3);
    EXPECT_EQ(bindingThread, caller);
    EXPECT_NE(readingThread.load(), caller);
    EXPECT_TRUE(watch.begun && watch.ended);
    // The timer fired all along, not only once the run had ended.
    EXPECT_GE(timerShots, lasted / 5 / 3) << lasted << " ms";
    EXPECT_GE(watch.ticks, lasted / 20 / 3) << lasted << " ms";
}

} // namespace
