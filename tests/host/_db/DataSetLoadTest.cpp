/*
 * Checks how rows get into a data set when it opens, and what can be done with them afterwards.
 * Open reaches TFixedResult::DoOpen, which binds the fields to the columns, makes up the rows and
 * hands them to LoadRows in one of two forms. The DbDataSetLoad tests run once for each form and
 * expect the same results from both. The compact store is also tested by itself, value by value,
 * without a data set.
 */
#include "DbTestSupport.h"
#include "_db/CompactRows.h"
#include "_db/DataSet.h"
#include "_db/Field.h"
#include "_db/StringField.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// A data set that reads a fixed result the way a query reads its rows: columns, then every row.
class TFixedResult : public TDataSet {
public:
    // Public so that a test can change the result between two openings; like the two settings
    // below, it is read anew at each Open.
    QList<TFieldDef> columns = {
        {"CDFILIAL", ftString, 4}, {"NMFILIAL", ftString, 30}, {"QTCAIXAS", ftInteger, 0}};
    int rowCount = 3;
    // Whether the rows are held compact, as a query's are.
    bool compact = false;

protected:
    // The binding gives, for each field, the column it reads: fields "nmfilial" and "CDFILIAL"
    // give {1, 0}, so each row holds the name first and then the code. With no declared fields,
    // one is made per column and the list is {0, 1, 2}.
    void DoOpen() override {
        const std::vector<int> columnOfField = BindFieldsToColumns(columns);
        std::vector<TRow> rows;
        // Both forms are filled from the same values and only one is loaded. The compact store
        // must know the number of values in a row beforehand.
        TCompactRows compactRows(static_cast<int>(columnOfField.size()));
        rows.reserve(static_cast<size_t>(rowCount));
        for (int i = 0; i < rowCount; ++i) {
            // For i = 0 the row is "0001", "Filial 1", 0. Four is the least width, not a limit: i
            // = 99999 gives "100000".
            const QVariantList result = {QString("%1").arg(i + 1, 4, 10, QChar('0')),
                                         QString("Filial %1").arg(i + 1), qlonglong(i)};
            TRow row;
            for (int column : columnOfField) {
                row.push_back(result[column]);
                // Values go in by field order, not column order, and EndRow closes the row before
                // the next one begins.
                compactRows.AddValue(result[column]);
            }
            rows.push_back(std::move(row));
            compactRows.EndRow();
        }
        // The chosen rows are moved into the data set, so a large result isn't copied here.
        if (compact)
            LoadRows(std::move(compactRows));
        else
            LoadRows(std::move(rows));
    }
};

// The parameter is the value given to `compact`.
class DbDataSetLoad : public ::testing::TestWithParam<bool> {};

TEST_P(DbDataSetLoad, WithoutDeclaredFieldsEachColumnGetsAFieldUntilClose) {
    TFixedResult result;
    result.rowCount = 100000;
    result.compact = GetParam();
    result.Open();

    ASSERT_EQ(result.FieldCount(), 3);
    EXPECT_EQ(result.RecordCount(), 100000);
    EXPECT_EQ(result.FieldByName("QTCAIXAS")->DataType(), ftInteger);
    result.Last();
    // Six characters in a column of size 4: loaded values aren't cut to the size of the field.
    EXPECT_EQ(result.FieldByName("CDFILIAL")->AsString(), "100000");
    EXPECT_EQ(result.ValueAt(1, 1), QVariant("Filial 2"));
    EXPECT_EQ(result.RecNo(), 100000) << "reading by row leaves the cursor where it was";

    result.Close();
    // Fields made for the columns go at Close; declared ones stay, as the next test shows.
    EXPECT_EQ(result.FieldCount(), 0);
}

// The fields are declared in the opposite order to the columns, one of them in another case, and
// QTCAIXAS has none. Matching by position would swap the two texts.
TEST_P(DbDataSetLoad, DeclaredFieldsReadTheirColumnsByName) {
    TFixedResult result;
    result.compact = GetParam();
    auto* name = new TStringField(&result, "nmfilial", 30);
    auto* code = new TStringField(&result, "CDFILIAL", 4);
    result.Open();

    EXPECT_EQ(result.FieldCount(), 2);
    result.Next();
    EXPECT_EQ(name->AsString(), "Filial 2");
    EXPECT_EQ(code->AsString(), "0002");

    result.Close();
    EXPECT_EQ(result.Fields(), QList<TField*>({name, code}));
    // Without its first column the result has nothing for the declared CDFILIAL. Open must raise
    // and leave the set closed, not half open.
    result.columns.removeAt(0);
    EXPECT_EQ(MessageOf([&] { result.Open(); }),
              "O campo 'CDFILIAL' do conjunto de dados não está no resultado da consulta.");
    EXPECT_FALSE(result.Active());
}

// Rows held compact take every change as any rows do: the first one takes them out of the store.
TEST_P(DbDataSetLoad, RowsChangeMoveAndGoAsOnAnyDataSet) {
    TFixedResult result;
    result.rowCount = 4;
    result.compact = GetParam();
    result.Open();
    // These two pointers are good only until Close, which removes the fields made at Open.
    TField* code = result.FieldByName("CDFILIAL");
    TField* name = result.FieldByName("NMFILIAL");
    // The fields made for the columns go at Close: the names are found by name each time.
    const auto names = [&] {
        QStringList shown;
        for (int row = 0; row < result.RowCount(); ++row)
            shown << result.ValueAt(row, result.FieldByName("NMFILIAL")->Index()).toString();
        return shown;
    };
    EXPECT_EQ(names(), (QStringList{"Filial 1", "Filial 2", "Filial 3", "Filial 4"}));
    EXPECT_EQ(result.FieldByName("QTCAIXAS")->AsInteger(), 0);
    // The number comes back as the 64-bit integer that was loaded, in either form.
    EXPECT_EQ(result.ValueAt(3, 2), QVariant(qlonglong(3)));

    // One change of each kind: record 2 is edited, record 4 deleted, a new one appended in its
    // place, and an edit of record 1 cancelled. The count is therefore 4 again and the first name
    // is unchanged.
    result.setRecNo(2);
    result.Edit();
    name->setAsString("Centro");
    result.Post();
    result.Last();
    result.Delete();
    result.Append();
    code->setAsString("0009");
    name->setAsString("Nova");
    result.Post();
    result.First();
    result.Edit();
    name->setAsString("Descartada");
    result.Cancel();
    EXPECT_EQ(names(), (QStringList{"Filial 1", "Centro", "Filial 3", "Nova"}));
    EXPECT_EQ(result.RecordCount(), 4);
    EXPECT_EQ(code->AsString(), "0001");

    result.Close();
    EXPECT_EQ(result.RowCount(), 0);
    // Opening again runs DoOpen afresh, so the earlier changes are gone.
    result.Open();
    EXPECT_EQ(names(), (QStringList{"Filial 1", "Filial 2", "Filial 3", "Filial 4"}));
}

// Bool gives false and true: first one variant per value, then the compact store.
INSTANTIATE_TEST_SUITE_P(ValuePerFieldAndCompact, DbDataSetLoad, ::testing::Bool());

// What goes in comes out, of every kind, whatever the kinds before it in its column; an empty
// text stays an empty text and a null one null.
TEST(DbCompactRows, GiveBackEachValueAsItCame) {
    // Each list is one column of four rows. The first two keep to one kind, the third changes kind
    // at every row, and the last begins with a null, so the store can't settle a column's kind
    // from its first value.
    const QVariantList columns[] = {
        {QString("Balcão"), QString(""), QString(), QString::fromUtf8("ü€✓ שלום")},
        {qlonglong(1), qlonglong(-9), QVariant(QMetaType::fromType<qlonglong>()), qlonglong(7)},
        {QString("texto"), qlonglong(2), 2.5, QByteArray("\x00\xff", 2)},
        {QVariant(QMetaType::fromType<QString>()), QString("dois"), QDateTime(QDate(2024, 3, 7), QTime(9, 5)),
         QVariant()},
    };
    TCompactRows rows(4);
    for (int row = 0; row < 4; ++row) {
        for (const QVariantList& column : columns)
            rows.AddValue(column[row]);
        rows.EndRow();
    }
    // Reading comes after Squeeze, which must lose nothing.
    rows.Squeeze();
    ASSERT_EQ(rows.RowCount(), 4);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            const QVariant& given = columns[column][row];
            const QVariant read = rows.Value(row, column);
            // Equality alone isn't enough: variants of different number types can be equal, and a
            // null text equals an empty one. Type and nullness are therefore compared separately.
            EXPECT_EQ(read.metaType(), given.metaType());
            EXPECT_EQ(read.isNull(), given.isNull());
            EXPECT_EQ(read, given);
        }
    // QString treats null and empty as equal, so the empty text of row 1 needs this check of its
    // own.
    EXPECT_EQ(rows.Value(1, 0).toString().isNull(), false);
    // Rows count from 0, so 4 is one past the end; it gives an invalid variant and doesn't raise.
    EXPECT_FALSE(rows.Value(4, 0).isValid());

    TCompactRows texts(1);
    // The explicit length keeps the zero byte inside the text; without it the text would end at
    // "a". The view without data below becomes a null that still has the type of a text.
    texts.AddText(QByteArrayView("a\0b", 3));
    texts.EndRow();
    texts.AddText(QByteArrayView());
    texts.EndRow();
    EXPECT_EQ(texts.Value(0, 0), QVariant(QString::fromUtf8("a\0b", 3)));
    EXPECT_TRUE(texts.Value(1, 0).isNull());
    EXPECT_EQ(texts.Value(1, 0).metaType(), QMetaType::fromType<QString>());

    // The store is one column wide. "x" fills a row and EndRow closes it; "y" fills the next, so
    // "z" is the value too many.
    EXPECT_EQ(MessageOf([&] {
                  texts.AddText("x");
                  texts.EndRow();
                  texts.AddText("y");
                  texts.AddText("z");
              }),
              "Registro com mais valores que as 1 colunas do resultado.");
}

} // namespace
