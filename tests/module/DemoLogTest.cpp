// The module's part of the demonstration database: the access-control log, which the package
// brings in its resources and the suite's data package writes without knowing it.
#include "OperationTable.h"
#include "SqlRows.h"
#include "TestSupport.h"

#include "_ger/ADOConnection.h"
#include "_ger/DemoDatabase.h"
#include "_rtl/PackageRegistry.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Writes a demo database for each test and reads it back through its own connection. The
// connection is declared after the folder, so it is destroyed before the folder is deleted.
class DemoLog : public ::testing::Test {
protected:
    void SetUp() override {
        // The package is attached: this program links it.
        ASSERT_NE(TPackageRegistry::Instance().Find("Pkg_acl47100"), nullptr);
        // Written before the connection opens, so that the connection finds the finished tables.
        TDemoDatabase::Write(folder_.filePath("demo.db"));
        connection_.Open({"QSQLITE", {}, -1, folder_.filePath("demo.db"), {}, {}, {}});
    }

    QStringList Rows(const QString& statement) {
        return TestSupport::RowsOf(connection_.Database(), statement);
    }
    // Takes the first row as a number. A statement without rows gives an empty text and so 0, just
    // like a count of zero.
    int Number(const QString& statement) { return Rows(statement).value(0).toInt(); }

    QTemporaryDir folder_;
    TADOConnection connection_;
};

TEST_F(DemoLog, TableColumnsAndIndexes) {
    EXPECT_EQ(Rows("SELECT name FROM pragma_table_info('LOGCTRLACES')"),
              QStringList({"IDLOGCTRLACES", "CDFILIAL", "CDCAIXA", "IDCTRLACES", "DTCTRLACES", "CDOPERADOR",
                           "NMOPERADOR", "CDSUPERVISOR", "NMSUPERVISOR", "DSOBSERVACAO"}));
    // The join gives the columns that the table's indexes cover, not the names of the indexes.
    EXPECT_EQ(
        Rows("SELECT DISTINCT i.name FROM pragma_index_list('LOGCTRLACES') l, pragma_index_info(l.name) i "
             "ORDER BY i.name"),
        QStringList({"CDCAIXA", "CDFILIAL", "DTCTRLACES"}));
    // Nothing of the writing is left behind.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM sqlite_temp_master WHERE name = 'DEMO_LOG'"), 0);
}

TEST_F(DemoLog, UsesEveryOperationOfEveryRegister) {
    const int rows = Number("SELECT COUNT(*) FROM LOGCTRLACES");
    EXPECT_GE(rows, 3000);
    EXPECT_LE(rows, 5000);
    const QStringList logged = Rows("SELECT DISTINCT IDCTRLACES FROM LOGCTRLACES");
    QSet<QString> operationCodes;
    for (const TOperation& operation : Operations())
        operationCodes << operation.code;
    // Equal sets work in both directions: no operation is missing from the log, and the log holds
    // no code outside the table.
    EXPECT_EQ(QSet<QString>(logged.begin(), logged.end()), operationCodes);
    // Counts log rows whose pair of branch and register does not exist. The next query asks the
    // reverse: registers without a single log row.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM LOGCTRLACES L LEFT JOIN CAIXA C "
                     "ON C.CDFILIAL = L.CDFILIAL AND C.CDCAIXA = L.CDCAIXA WHERE C.CDCAIXA IS NULL"),
              0);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM CAIXA C WHERE NOT EXISTS (SELECT 1 FROM LOGCTRLACES L "
                     "WHERE L.CDFILIAL = C.CDFILIAL AND L.CDCAIXA = C.CDCAIXA)"),
              0);
    // Both names need a visible character. In SQL a NULL on either side makes the whole joined
    // text NULL, so a missing name cannot hide behind the other one.
    TestSupport::ExpectAllMatch(Rows("SELECT DISTINCT NMOPERADOR || '|' || NMSUPERVISOR FROM LOGCTRLACES"),
                                "\\S.*\\|\\S.*");
}

TEST_F(DemoLog, CoversTheLastFourMonthsInTimeOrderOnTheirWeekdays) {
    // This fixed layout makes text order equal time order, on which MIN, MAX and the comparisons
    // below depend.
    TestSupport::ExpectAllMatch(Rows("SELECT DISTINCT DTCTRLACES FROM LOGCTRLACES"),
                                "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
    const QDate today = QDate::currentDate();
    const QString first = Rows("SELECT MIN(DTCTRLACES) FROM LOGCTRLACES").value(0);
    const QString last = Rows("SELECT MAX(DTCTRLACES) FROM LOGCTRLACES").value(0);
    // A time stamp is compared with a bare date as text. "2024-03-10 08:00:00" is greater than
    // "2024-03-10", so an entry on the starting day itself passes.
    EXPECT_GE(first, today.addMonths(-4).toString(Qt::ISODate));
    EXPECT_LE(first, today.addMonths(-4).addDays(7).toString(Qt::ISODate));
    // By the same rule any entry of today would be greater than today's date, so the log must end
    // before today; the next line allows yesterday or the day before.
    EXPECT_LT(last, today.toString(Qt::ISODate));
    EXPECT_GE(last, today.addDays(-2).toString(Qt::ISODate));
    // Row identities follow time, as the point of sale would have written them.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM LOGCTRLACES A JOIN LOGCTRLACES B "
                     "ON B.IDLOGCTRLACES = A.IDLOGCTRLACES + 1 WHERE B.DTCTRLACES < A.DTCTRLACES"),
              0);
    EXPECT_EQ(Number("SELECT MIN(IDLOGCTRLACES) FROM LOGCTRLACES"), 1);
    // The branches closed on Sunday (the first and the fifth) log nothing on a Sunday.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM LOGCTRLACES WHERE CDFILIAL IN ('0001', '0005') "
                     "AND STRFTIME('%w', DTCTRLACES) = '0'"),
              0);
    // Other branches do log on Sundays. Without this, the check above would also pass on a log
    // that has no Sunday at all.
    EXPECT_GT(Number("SELECT COUNT(*) FROM LOGCTRLACES WHERE STRFTIME('%w', DTCTRLACES) = '0'"), 0);
}

// Two databases written one after the other must hold the same log, row for row, so the content
// may not depend on chance. The first dump is kept in memory before the connection moves to the
// second file, and ORDER BY makes the two lists comparable.
TEST_F(DemoLog, SameDayGivesTheSameLog) {
    TDemoDatabase::Write(folder_.filePath("outro.db"));
    const QString dump = "SELECT * FROM LOGCTRLACES ORDER BY IDLOGCTRLACES";
    const QStringList first = Rows(dump);
    connection_.Close();
    connection_.Open({"QSQLITE", {}, -1, folder_.filePath("outro.db"), {}, {}, {}});
    EXPECT_EQ(Rows(dump), first);
}
} // namespace
