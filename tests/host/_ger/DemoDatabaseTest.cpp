#include "GerTestSupport.h"
#include "OperationTable.h"

#include "_ger/ADOConnection.h"
#include "_ger/DemoDatabase.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
class GerDemoDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = folder_.filePath("demo.db");
        TDemoDatabase::Write(path_);
        connection_.Open({"QSQLITE", {}, -1, path_, {}, {}, {}});
    }

    // Every row of the statement, its columns joined by "|".
    QStringList Rows(const QString& statement) {
        QSqlQuery query(connection_.Database());
        EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        QStringList rows;
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i)
                columns << query.value(i).toString();
            rows << columns.join('|');
        }
        return rows;
    }
    int Number(const QString& statement) { return Rows(statement).value(0).toInt(); }

    QTemporaryDir folder_;
    QString path_;
    TADOConnection connection_;
};

void ExpectAllMatch(const QStringList& values, const QString& pattern) {
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    for (const QString& value : values)
        EXPECT_TRUE(expression.match(value).hasMatch())
            << value.toStdString() << " !~ " << pattern.toStdString();
}

TEST_F(GerDemoDatabaseTest, TablesColumnsAndIndexes) {
    EXPECT_EQ(Rows("SELECT name FROM pragma_table_info('FILIAL')"), QStringList({"CDFILIAL", "NMFILIAL"}));
    EXPECT_EQ(Rows("SELECT name FROM pragma_table_info('CAIXA')"),
              QStringList({"CDFILIAL", "CDCAIXA", "NMCAIXA"}));
    EXPECT_EQ(Rows("SELECT name FROM pragma_table_info('LOGCTRLACES')"),
              QStringList({"IDLOGCTRLACES", "CDFILIAL", "CDCAIXA", "IDCTRLACES", "DTCTRLACES", "CDOPERADOR",
                           "NMOPERADOR", "CDSUPERVISOR", "NMSUPERVISOR", "DSOBSERVACAO"}));
    EXPECT_EQ(Rows("SELECT name FROM pragma_table_info('CAIXA') WHERE pk > 0 ORDER BY pk"),
              QStringList({"CDFILIAL", "CDCAIXA"}));
    EXPECT_EQ(
        Rows("SELECT DISTINCT i.name FROM pragma_index_list('LOGCTRLACES') l, pragma_index_info(l.name) i "
             "ORDER BY i.name"),
        QStringList({"CDCAIXA", "CDFILIAL", "DTCTRLACES"}));
}

TEST_F(GerDemoDatabaseTest, BranchesAndRegisters) {
    const int branches = Number("SELECT COUNT(*) FROM FILIAL");
    EXPECT_GE(branches, 4);
    EXPECT_LE(branches, 6);
    ExpectAllMatch(Rows("SELECT CDFILIAL FROM FILIAL"), "\\d{4}");
    ExpectAllMatch(Rows("SELECT NMFILIAL FROM FILIAL"), "\\S.{0,29}");
    ExpectAllMatch(Rows("SELECT CDCAIXA || '|' || NMCAIXA FROM CAIXA"), "(\\d{3})\\|Caixa \\d{2}");
    ExpectAllMatch(Rows("SELECT COUNT(*) FROM FILIAL F LEFT JOIN CAIXA C ON C.CDFILIAL = F.CDFILIAL "
                        "GROUP BY F.CDFILIAL"),
                   "[234]");
}

TEST_F(GerDemoDatabaseTest, LogUsesEveryOperationOfEveryRegister) {
    const int rows = Number("SELECT COUNT(*) FROM LOGCTRLACES");
    EXPECT_GE(rows, 3000);
    EXPECT_LE(rows, 5000);
    const QStringList logged = Rows("SELECT DISTINCT IDCTRLACES FROM LOGCTRLACES");
    QSet<QString> operationCodes;
    for (const TOperation& operation : Operations())
        operationCodes << operation.code;
    EXPECT_EQ(QSet<QString>(logged.begin(), logged.end()), operationCodes);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM LOGCTRLACES L LEFT JOIN CAIXA C "
                     "ON C.CDFILIAL = L.CDFILIAL AND C.CDCAIXA = L.CDCAIXA WHERE C.CDCAIXA IS NULL"),
              0);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM CAIXA C WHERE NOT EXISTS (SELECT 1 FROM LOGCTRLACES L "
                     "WHERE L.CDFILIAL = C.CDFILIAL AND L.CDCAIXA = C.CDCAIXA)"),
              0);
    ExpectAllMatch(Rows("SELECT DISTINCT NMOPERADOR || '|' || NMSUPERVISOR FROM LOGCTRLACES"),
                   "\\S.*\\|\\S.*");
}

TEST_F(GerDemoDatabaseTest, LogCoversTheLastFourMonthsInTimeOrder) {
    ExpectAllMatch(Rows("SELECT DISTINCT DTCTRLACES FROM LOGCTRLACES"),
                   "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
    const QDate today = QDate::currentDate();
    const QString first = Rows("SELECT MIN(DTCTRLACES) FROM LOGCTRLACES").value(0);
    const QString last = Rows("SELECT MAX(DTCTRLACES) FROM LOGCTRLACES").value(0);
    EXPECT_GE(first, today.addMonths(-4).toString(Qt::ISODate));
    EXPECT_LE(first, today.addMonths(-4).addDays(7).toString(Qt::ISODate));
    EXPECT_LT(last, today.toString(Qt::ISODate));
    EXPECT_GE(last, today.addDays(-2).toString(Qt::ISODate));
    // Row identities follow time, as the point of sale would have written them.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM LOGCTRLACES A JOIN LOGCTRLACES B "
                     "ON B.IDLOGCTRLACES = A.IDLOGCTRLACES + 1 WHERE B.DTCTRLACES < A.DTCTRLACES"),
              0);
}

TEST_F(GerDemoDatabaseTest, SameDayGivesTheSameData) {
    const QString again = folder_.filePath("outro.db");
    TDemoDatabase::Write(again);
    TADOConnection other;
    other.Open({"QSQLITE", {}, -1, again, {}, {}, {}});
    const QString dump = "SELECT * FROM LOGCTRLACES ORDER BY IDLOGCTRLACES";
    const QStringList first = Rows(dump);
    connection_.Close();
    connection_.Open({"QSQLITE", {}, -1, again, {}, {}, {}});
    EXPECT_EQ(Rows(dump), first);
}

TEST_F(GerDemoDatabaseTest, ExistingFileIsNeverWrittenOver) {
    const QString path = folder_.filePath("existente.db");
    const QByteArray content = "dados que não podem ser perdidos";
    WriteBytes(path, content);
    const QString message = FailureOf([&] { TDemoDatabase::Write(path); });
    ExpectContainsAll(message, {path, "já existe"});
    EXPECT_EQ(ReadBytes(path), content);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"demo.db", "existente.db"}));
}

TEST_F(GerDemoDatabaseTest, MissingFolderIsCreatedAndNothingElseLeftInIt) {
    const QString path = folder_.filePath("nova/pasta/demo.db");
    TDemoDatabase::Write(path);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList({"demo.db"}));
}
} // namespace
