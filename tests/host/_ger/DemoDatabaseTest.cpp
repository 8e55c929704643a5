/*
 * Writes demonstration databases and checks their tables, the ranges of their data, the scripts
 * added to them and what a failed write leaves behind. The fixture writes one database and opens
 * it before each test; tests that need another write it beside the first and point the same
 * connection at it. Rows and Number go through that connection, so they read whichever file it has
 * open. The folder listings show that a write leaves either a complete file or nothing.
 */
#include "GerTestSupport.h"
#include "SqlRows.h"

#include "_ger/ADOConnection.h"
#include "_ger/DemoDatabase.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {
class GerDemoDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = folder_.filePath("demo.db");
        TDemoDatabase::Write(path_);
        connection_.Open({"QSQLITE", {}, -1, path_, {}, {}, {}});
    }

    QStringList Rows(const QString& statement) {
        return TestSupport::RowsOf(connection_.Database(), statement);
    }
    // A query without rows gives 0, because value(0) of an empty list is an empty text, which
    // converts to 0.
    int Number(const QString& statement) { return Rows(statement).value(0).toInt(); }

    // The folder is declared before the connection, so it is destroyed after it and not while the
    // database is in use.
    QTemporaryDir folder_;
    QString path_;
    TADOConnection connection_;
};

TEST_F(GerDemoDatabaseTest, TablesColumnsAndIndexes) {
    EXPECT_EQ(Rows("SELECT name FROM pragma_table_info('FILIAL')"), QStringList({"CDFILIAL", "NMFILIAL"}));
    EXPECT_EQ(Rows("SELECT name FROM pragma_table_info('CAIXA')"),
              QStringList({"CDFILIAL", "CDCAIXA", "NMCAIXA"}));
    // In SQLite `pk` is 0 for a column outside the primary key and otherwise its position in the
    // key, counted from 1, so this checks the order of the key as well.
    EXPECT_EQ(Rows("SELECT name FROM pragma_table_info('CAIXA') WHERE pk > 0 ORDER BY pk"),
              QStringList({"CDFILIAL", "CDCAIXA"}));
}

TEST_F(GerDemoDatabaseTest, BranchesAndRegisters) {
    const int branches = Number("SELECT COUNT(*) FROM FILIAL");
    EXPECT_GE(branches, 4);
    EXPECT_LE(branches, 6);
    TestSupport::ExpectAllMatch(Rows("SELECT CDFILIAL FROM FILIAL"), "\\d{4}");
    // One to thirty characters, the first not a space.
    TestSupport::ExpectAllMatch(Rows("SELECT NMFILIAL FROM FILIAL"), "\\S.{0,29}");
    TestSupport::ExpectAllMatch(Rows("SELECT CDCAIXA || '|' || NMCAIXA FROM CAIXA"),
                                "(\\d{3})\\|Caixa \\d{2}");
    // A branch without registers still yields one row in a LEFT JOIN and counts as 1, which the
    // pattern refuses along with anything above 4.
    TestSupport::ExpectAllMatch(
        Rows("SELECT COUNT(*) FROM FILIAL F LEFT JOIN CAIXA C ON C.CDFILIAL = F.CDFILIAL "
             "GROUP BY F.CDFILIAL"),
        "[234]");
}

TEST_F(GerDemoDatabaseTest, SameDayGivesTheSameData) {
    const QString again = folder_.filePath("outro.db");
    TDemoDatabase::Write(again);
    TADOConnection other;
    other.Open({"QSQLITE", {}, -1, again, {}, {}, {}});
    const QString dump = "SELECT * FROM CAIXA ORDER BY CDFILIAL, CDCAIXA";
    // Read before Close, because the same connection is then opened on the second file and Rows
    // follows it.
    const QStringList first = Rows(dump);
    connection_.Close();
    connection_.Open({"QSQLITE", {}, -1, again, {}, {}, {}});
    EXPECT_EQ(Rows(dump), first);
}

TEST_F(GerDemoDatabaseTest, CarriesTheDemonstrationMark) {
    EXPECT_TRUE(TDemoDatabase::IsDemonstration(connection_));
    // SQLite leaves application_id at 0 unless a program sets it.
    EXPECT_NE(Number("PRAGMA application_id"), 0);
}

// A package's scripts add its own tables after the suite's, with the last day of the history
// wherever :ULTIMO_DIA stands.
TEST_F(GerDemoDatabaseTest, ScriptsAddTheirTablesAndFollowTheDay) {
    const QString path = folder_.filePath("com-roteiros.db");
    // The second script updates the table the first creates, so they have to run in the order
    // given. The first begins with a comment and holds two statements, which must be split and run
    // one after the other.
    TDemoDatabase::Write(
        path, {{"TstA: demo/10.sql", "-- a comment first\n"
                                     "CREATE TABLE VENDA (CDFILIAL CHAR(4), DTVENDA TEXT);\n"
                                     "INSERT INTO VENDA SELECT CDFILIAL, :ULTIMO_DIA FROM FILIAL;"},
               {"TstB: demo/10.sql", "UPDATE VENDA SET DTVENDA = DATE(:ULTIMO_DIA, '-1 day') "
                                     "WHERE CDFILIAL = '0001';"}});
    connection_.Close();
    connection_.Open({"QSQLITE", {}, -1, path, {}, {}, {}});
    // The history ends yesterday. Run on 10 March, branch 0002 keeps the 9th, while 0001 is moved
    // back by the second script to the 8th.
    const QDate lastDay = QDate::currentDate().addDays(-1);
    EXPECT_EQ(Rows("SELECT CDFILIAL || ' ' || DTVENDA FROM VENDA ORDER BY 1").mid(0, 2),
              QStringList({"0001 " + lastDay.addDays(-1).toString(Qt::ISODate),
                           "0002 " + lastDay.toString(Qt::ISODate)}));
}

TEST_F(GerDemoDatabaseTest, AFailingScriptIsNamedAndLeavesNothing) {
    const QString path = folder_.filePath("falha.db");
    const QString message = FailureOf([&] {
        // The first script succeeds, so there is work to discard when the second fails, and the
        // message must name the second.
        TDemoDatabase::Write(path, {{"TstA: demo/10.sql", "CREATE TABLE VENDA (X);"},
                                    {"TstB: demo/20.sql", "INSERT INTO TABELA_QUE_NAO_HA VALUES (1);"}});
    });
    ExpectContainsAll(message, {"TstB: demo/20.sql", "TABELA_QUE_NAO_HA"});
    EXPECT_FALSE(QFileInfo::exists(path));
    // Checked with hidden files included, so a temporary file left by the failed write would show
    // as well as the target.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"demo.db"}));
}

TEST_F(GerDemoDatabaseTest, ExistingFileIsNeverWrittenOver) {
    const QString path = folder_.filePath("existente.db");
    const QByteArray content = "dados que não podem ser perdidos";
    // The content is no database at all: the refusal rests on the file being there, not on what it
    // holds.
    WriteBytes(path, content);
    const QString message = FailureOf([&] { TDemoDatabase::Write(path); });
    ExpectContainsAll(message, {path, "já existe"});
    EXPECT_EQ(ReadBytes(path), content);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"demo.db", "existente.db"}));
}

TEST_F(GerDemoDatabaseTest, MissingFolderIsCreatedAndNothingElseLeftInIt) {
    // Two levels are missing, so creating just the last folder would not be enough.
    const QString path = folder_.filePath("nova/pasta/demo.db");
    TDemoDatabase::Write(path);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList({"demo.db"}));
}
} // namespace
