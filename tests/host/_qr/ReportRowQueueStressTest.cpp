// The row queue between a report's reading and painting threads, driven from both sides at
// once by many runs side by side: small and large runs, a reading that fails half-way, a
// painting side that gives up, a stop asked at a random row. tools/test-threads.sh runs it
// under ThreadSanitizer.
#include "_qr/ReportLayout.h"
#include "_qr/ReportProgress.h"
#include "_qr/ReportRowQueue.h"
#include "_qr/ReportRows.h"
#include "_rtl/Exceptions.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

// What happens to one run; 0 or less: nothing of the kind.
struct TQueueRun {
    int rows = 0;
    // The reading fails (an engine error) on this row.
    int failAtRow = 0;
    // The painting side gives up after taking this many rows.
    int giveUpAfter = 0;
    // A stop is asked once the painting side has taken this many rows.
    int stopAfter = 0;
};

struct TQueueOutcome {
    int taken = 0;
    bool inOrder = true;
    bool readFailed = false;
    bool readStopped = false;
    bool paintAborted = false;
};

TReportLayout NumberedRows() {
    TReportLayout layout;
    layout.name = QStringLiteral("Numeradas");
    layout.columns = {TReportColumn{QStringLiteral("N"), QStringLiteral("N")},
                      TReportColumn{QStringLiteral("T"), QStringLiteral("Texto")}};
    return layout;
}

// The rows 1 to `rows`, each with a text of a length of its own; at `failAtRow` SQLite fails
// on an integer overflow, as an engine fails half-way through a result.
QString NumberedQuery(const TQueueRun& run) {
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 WHERE %1 > 0 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < %1) SELECT CASE WHEN i = %2 THEN abs(-9223372036854775807 - 1) ELSE i "
                          "END AS N, substr('abcdefghijklmnopqrstuvwxyz', 1, i % 27) AS T FROM n")
        .arg(run.rows)
        .arg(run.failAtRow);
}

TQueueOutcome RunQueue(const QString& databasePath, const TQueueRun& run) {
    static QAtomicInteger<int> connections = 0;
    const TReportLayout layout = NumberedRows();
    TReportProgress progress;
    TReportRowQueue queue;
    TQueueOutcome outcome;

    std::thread painting([&] {
        try {
            QList<TRowTexts> block;
            while (queue.Take(block)) {
                for (const TRowTexts& row : std::as_const(block)) {
                    ++outcome.taken;
                    outcome.inOrder = outcome.inOrder && row.cells.value(0) == QString::number(outcome.taken);
                }
                if (run.stopAfter > 0 && outcome.taken >= run.stopAfter)
                    progress.stopRequested = true;
                if (run.giveUpAfter > 0 && outcome.taken >= run.giveUpAfter) {
                    queue.GiveUp();
                    return;
                }
            }
        } catch (const EAbort&) {
            outcome.paintAborted = true;
            queue.GiveUp();
        }
    });

    // The reading thread holds the connection, as the runner's does.
    const QString name = QStringLiteral("fila-%1").arg(connections.fetchAndAddRelaxed(1));
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(databasePath);
        bool complete = false;
        if (database.open()) {
            QSqlQuery query(database);
            query.setForwardOnly(true);
            if (query.exec(NumberedQuery(run))) {
                try {
                    TReportRows rows(query, layout, {}, &progress);
                    queue.Feed(rows);
                    rows.CheckFetched();
                    complete = true;
                } catch (const EAbort&) {
                    outcome.readStopped = true;
                } catch (const Exception&) {
                    outcome.readFailed = true;
                }
            } else {
                outcome.readFailed = true;
            }
        }
        queue.Close(complete);
        painting.join();
    }
    QSqlDatabase::removeDatabase(name);
    return outcome;
}

class QrRowQueueStress : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString DatabasePath() const { return folder.filePath(QStringLiteral("fila.db")); }
};

// Each kind of run alone: what comes out on the painting side, and how each side ends.
TEST_F(QrRowQueueStress, EachSideEndsAsTheOtherLeftIt) {
    struct TCase {
        const char* what;
        TQueueRun run;
        int taken;
        bool readFailed, readStopped, paintAborted;
    };
    const TCase cases[] = {
        {"nenhuma linha", {0}, 0, false, false, false},
        {"uma linha", {1}, 1, false, false, false},
        {"um bloco exato", {256}, 256, false, false, false},
        {"um bloco e uma linha", {257}, 257, false, false, false},
        {"muitos blocos", {20000}, 20000, false, false, false},
        {"leitura falha na primeira linha", {3000, 1}, 0, true, false, true},
        {"leitura falha no meio", {3000, 1500}, -1, true, false, true},
        {"pintura desiste", {20000, 0, 300}, -1, false, false, false},
        {"parada pedida", {20000, 0, 0, 700}, -1, false, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TQueueOutcome outcome = RunQueue(DatabasePath(), c.run);
        if (c.taken >= 0) {
            EXPECT_EQ(outcome.taken, c.taken);
        } else {
            EXPECT_LT(outcome.taken, c.run.rows);
        }
        EXPECT_TRUE(outcome.inOrder);
        EXPECT_EQ(outcome.readFailed, c.readFailed);
        EXPECT_EQ(outcome.readStopped, c.readStopped);
        EXPECT_EQ(outcome.paintAborted, c.paintAborted);
        if (c.run.failAtRow > 0) {
            EXPECT_LT(outcome.taken, c.run.failAtRow);
        }
    }
}

// Many runs at once, of every kind, at random points: every run ends, none loses or reorders a
// row, and a run that was neither failed, stopped nor given up delivers every row.
TEST_F(QrRowQueueStress, ManyRunsSideBySideEndCleanly) {
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(::testing::Message() << "semente " << seed);
    std::mt19937 random(seed);
    const int sizes[] = {0, 1, 2, 255, 256, 257, 511, 1000, 2048, 5000};
    constexpr int runCount = 160;
    constexpr int sideBySide = 4;
    std::vector<TQueueRun> runs;
    for (int i = 0; i < runCount; ++i) {
        TQueueRun run;
        run.rows = sizes[random() % std::size(sizes)];
        const int upTo = std::max(run.rows, 1);
        switch (random() % 4) {
        case 1:
            run.failAtRow = 1 + int(random() % unsigned(upTo));
            break;
        case 2:
            run.giveUpAfter = 1 + int(random() % unsigned(upTo));
            break;
        case 3:
            run.stopAfter = 1 + int(random() % unsigned(upTo));
            break;
        default:
            break;
        }
        runs.push_back(run);
    }
    std::vector<TQueueOutcome> outcomes(runs.size());
    std::atomic<size_t> next = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < sideBySide; ++w)
        workers.emplace_back([&] {
            for (size_t i = next++; i < runs.size(); i = next++)
                outcomes[i] = RunQueue(DatabasePath(), runs[i]);
        });
    for (std::thread& worker : workers)
        worker.join();

    for (size_t i = 0; i < runs.size(); ++i) {
        const TQueueRun& run = runs[i];
        const TQueueOutcome& outcome = outcomes[i];
        SCOPED_TRACE(::testing::Message()
                     << "execução " << i << ": " << run.rows << " linhas, falha " << run.failAtRow
                     << ", desiste " << run.giveUpAfter << ", parada " << run.stopAfter);
        EXPECT_TRUE(outcome.inOrder);
        EXPECT_LE(outcome.taken, run.rows);
        if (run.failAtRow > 0 && run.failAtRow <= run.rows) {
            EXPECT_TRUE(outcome.readFailed);
            EXPECT_TRUE(outcome.paintAborted);
            EXPECT_LT(outcome.taken, run.failAtRow);
        } else if (run.giveUpAfter <= 0 && run.stopAfter <= 0) {
            EXPECT_EQ(outcome.taken, run.rows);
            EXPECT_FALSE(outcome.readFailed || outcome.readStopped || outcome.paintAborted);
        }
        if (run.stopAfter > 0 && run.stopAfter < run.rows && outcome.readStopped) {
            EXPECT_TRUE(outcome.paintAborted);
        }
    }
}

} // namespace
