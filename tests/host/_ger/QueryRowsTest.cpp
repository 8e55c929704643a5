#include "GerTestSupport.h"

#include "_ger/DBGeral.h"
#include "_ger/QueryRows.h"
#include "_ger/SqlCommand.h"

#include <QSqlError>
#include <QSqlRecord>
#include <limits>
#include <numeric>

namespace {

using TRows = QList<QVariantList>;

class GerQueryRows : public GerDemoConnectionTest {
protected:
    void SetUp() override {
        GerDemoConnectionTest::SetUp();
        QSqlQuery setup(dataModule.adcGeral->Database());
        for (const char* sql : {"CREATE TABLE VALORES (ORDEM INTEGER, INTEIRO INTEGER, REAL DOUBLE, "
                                "TEXTO VARCHAR(20), DADOS BLOB)",
                                "INSERT INTO VALORES VALUES (1, 42, 2.5, 'Balcão ação', X'00FF10')",
                                "INSERT INTO VALORES VALUES (2, NULL, NULL, NULL, NULL)",
                                "INSERT INTO VALORES VALUES (3, -7, 0.1, '', X'')",
                                "INSERT INTO VALORES VALUES (4, 9223372036854775807, -1e300, 'ü€✓', NULL)"})
            ASSERT_TRUE(setup.exec(sql)) << setup.lastError().text().toStdString();
    }

    // The rows as Qt's driver hands them out, and as the reader does, from two runs of one text.
    TRows ThroughTheDriver(const QString& sql) {
        QSqlQuery query = SqlCommand::Open(sql, params);
        TRows rows;
        while (query.next()) {
            QVariantList row;
            for (int column = 0; column < query.record().count(); ++column)
                row << query.value(column);
            rows << row;
        }
        return rows;
    }
    TRows ThroughTheReader(const QString& sql) {
        QSqlQuery query = SqlCommand::Open(sql, params);
        const int columns = query.record().count();
        TQueryRows reader(query);
        TRows rows;
        while (reader.Next()) {
            QVariantList row;
            for (int column = 0; column < columns; ++column)
                row << reader.Value(column);
            rows << row;
        }
        reader.CheckFetched();
        return rows;
    }

    // The same rows kept in a compact store, as the query data sets keep them, and read back.
    TRows ThroughTheCompactStore(const QString& sql) {
        QSqlQuery query = SqlCommand::Open(sql, params);
        std::vector<int> columns(static_cast<size_t>(query.record().count()));
        std::iota(columns.begin(), columns.end(), 0);
        TQueryRows reader(query);
        const TCompactRows store = reader.ReadCompact(columns);
        TRows rows;
        for (int row = 0; row < store.RowCount(); ++row) {
            QVariantList values;
            for (int column = 0; column < store.ColumnCount(); ++column)
                values << store.Value(row, column);
            rows << values;
        }
        return rows;
    }

    TParams params;
};

// Through the reader as through the compact store; columns of one kind and of mixed kinds, whose
// store changes its form on the way (texts, then a number; nulls, then numbers).
TEST_F(GerQueryRows, GivesTheDriversValuesTypesAndNullsIncluded) {
    for (const QString sql :
         {"SELECT * FROM VALORES ORDER BY ORDEM", "SELECT * FROM VALORES WHERE ORDEM > 1",
          "SELECT ORDEM * 2, TEXTO || '!', REAL / 2 FROM VALORES ORDER BY ORDEM DESC",
          "SELECT * FROM VALORES WHERE ORDEM > 99",
          "SELECT CASE ORDEM WHEN 1 THEN 'um' WHEN 2 THEN 2 ELSE NULL END,"
          " CASE ORDEM WHEN 1 THEN NULL ELSE ORDEM END, TEXTO FROM VALORES ORDER BY ORDEM",
          "SELECT CASE WHEN ORDEM < 4 THEN ORDEM ELSE 'quatro' END FROM VALORES ORDER BY ORDEM"})
        for (const bool compact : {false, true}) {
            SCOPED_TRACE(sql.toStdString() + (compact ? " (compact)" : ""));
            const TRows expected = ThroughTheDriver(sql);
            const TRows read = compact ? ThroughTheCompactStore(sql) : ThroughTheReader(sql);
            ASSERT_EQ(read.size(), expected.size());
            for (qsizetype row = 0; row < read.size(); ++row) {
                ASSERT_EQ(read[row].size(), expected[row].size());
                for (qsizetype column = 0; column < read[row].size(); ++column) {
                    SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
                    EXPECT_EQ(read[row][column].metaType(), expected[row][column].metaType());
                    EXPECT_EQ(read[row][column].isNull(), expected[row][column].isNull());
                    EXPECT_EQ(read[row][column], expected[row][column]);
                }
            }
        }
    EXPECT_EQ(ThroughTheReader("SELECT TEXTO FROM VALORES WHERE ORDEM = 4").value(0).value(0).toString(),
              QString::fromUtf8("ü€✓"));
}

TEST_F(GerQueryRows, ReadsABoundQueryFromItsFirstRow) {
    params.CreateParam(ftString, "P_CDFILIAL").setAsString("0001,0003");
    const TRows rows = ThroughTheReader(
        "SELECT CDFILIAL FROM FILIAL WHERE INSTR(:P_CDFILIAL, CDFILIAL) <> 0 ORDER BY CDFILIAL");
    EXPECT_EQ(rows, (TRows{{QString("0001")}, {QString("0003")}}));
}

// A CHAR column's blanks pad the value to the column's width and are no part of it, whatever
// the engine keeps; a VARCHAR's and an expression's blanks are the value's own.
TEST_F(GerQueryRows, TextsOfFixedWidthColumnsComeWithoutTheirPadding) {
    QSqlQuery setup(dataModule.adcGeral->Database());
    for (const char* sql : {"CREATE TABLE CODIGOS (FIXO CHAR(6), NACIONAL NCHAR(6), VARIAVEL VARCHAR(6), "
                            "VARIANTE CHARACTER VARYING(6))",
                            "INSERT INTO CODIGOS VALUES ('01  ', ' 02 ', '03  ', '04  ')"})
        ASSERT_TRUE(setup.exec(sql)) << setup.lastError().text().toStdString();
    const TRows unpadded{{QString("01"), QString(" 02"), QString("03  "), QString("04  "), QString("01  |")}};
    const QString sql = "SELECT FIXO, NACIONAL, VARIAVEL, VARIANTE, FIXO || '|' FROM CODIGOS";
    EXPECT_EQ(ThroughTheReader(sql), unpadded);
    EXPECT_EQ(ThroughTheCompactStore(sql), unpadded);
}

// abs() of the smallest integer fails on its row, after the first rows have been read (in the
// table's order: a sort would compute every row before the first).
TEST_F(GerQueryRows, AFailureHalfWayIsRaisedNotPassedForAShortList) {
    QSqlQuery insert(dataModule.adcGeral->Database());
    ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO VALORES (ORDEM, INTEIRO) VALUES (5, %1)")
                                .arg(std::numeric_limits<qint64>::min())));
    QSqlQuery query =
        SqlCommand::Open("SELECT ORDEM, ABS(INTEIRO) FROM VALORES WHERE INTEIRO IS NOT NULL", params);
    TQueryRows reader(query);
    int read = 0;
    while (reader.Next())
        ++read;
    EXPECT_EQ(read, 3);
    EXPECT_FALSE(reader.Next());
    ExpectContainsAll(FailureOf([&] { reader.CheckFetched(); }),
                      {"O banco de dados recusou a consulta:", "integer overflow"});
}

} // namespace
