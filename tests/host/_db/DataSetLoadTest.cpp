#include "DbTestSupport.h"
#include "_db/DataSet.h"
#include "_db/Field.h"
#include "_db/StringField.h"

#include <gtest/gtest.h>

namespace {

// A data set that reads a fixed result the way a query reads its rows: columns, then every row.
class TFixedResult : public TDataSet {
public:
    QList<TFieldDef> columns = {
        {"CDFILIAL", ftString, 4}, {"NMFILIAL", ftString, 30}, {"QTCAIXAS", ftInteger, 0}};
    int rowCount = 3;

protected:
    void DoOpen() override {
        const std::vector<int> columnOfField = BindFieldsToColumns(columns);
        std::vector<TRow> rows;
        rows.reserve(static_cast<size_t>(rowCount));
        for (int i = 0; i < rowCount; ++i) {
            const QVariantList result = {QString("%1").arg(i + 1, 4, 10, QChar('0')),
                                         QString("Filial %1").arg(i + 1), i};
            TRow row;
            for (int column : columnOfField)
                row.push_back(result[column]);
            rows.push_back(std::move(row));
        }
        LoadRows(std::move(rows));
    }
};

TEST(DbDataSetLoad, WithoutDeclaredFieldsEachColumnGetsAFieldUntilClose) {
    TFixedResult result;
    result.rowCount = 100000;
    result.Open();

    ASSERT_EQ(result.FieldCount(), 3);
    EXPECT_EQ(result.RecordCount(), 100000);
    EXPECT_EQ(result.FieldByName("QTCAIXAS")->DataType(), ftInteger);
    result.Last();
    EXPECT_EQ(result.FieldByName("CDFILIAL")->AsString(), "100000");
    EXPECT_EQ(result.ValueAt(1, 1), QVariant("Filial 2"));
    EXPECT_EQ(result.RecNo(), 100000) << "reading by row leaves the cursor where it was";

    result.Close();
    EXPECT_EQ(result.FieldCount(), 0);
}

TEST(DbDataSetLoad, DeclaredFieldsReadTheirColumnsByName) {
    TFixedResult result;
    auto* name = new TStringField(&result, "nmfilial", 30);
    auto* code = new TStringField(&result, "CDFILIAL", 4);
    result.Open();

    EXPECT_EQ(result.FieldCount(), 2);
    result.Next();
    EXPECT_EQ(name->AsString(), "Filial 2");
    EXPECT_EQ(code->AsString(), "0002");

    result.Close();
    EXPECT_EQ(result.Fields(), QList<TField*>({name, code}));
    result.columns.removeAt(0);
    EXPECT_EQ(MessageOf([&] { result.Open(); }),
              "O campo 'CDFILIAL' do conjunto de dados não está no resultado da consulta.");
    EXPECT_FALSE(result.Active());
}

} // namespace
