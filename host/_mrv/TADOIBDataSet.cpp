#include "TADOIBDataSet.h"

#include "TADOIBQuery.h"
#include "_db/ValueConversion.h"
#include "_ger/QueryRows.h"
#include "_ger/SqlCommand.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

QList<TFieldDef> ColumnsOf(const QSqlRecord& record) {
    QList<TFieldDef> columns;
    columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField column = record.field(i);
        columns.append({column.name(), FieldTypeOf(column.metaType()), std::max(0, column.length())});
    }
    return columns;
}

} // namespace

TADOIBDataSet::TADOIBDataSet(TADOIBQuery* query)
    : TDataSet(query)
    , query_(query) {}

void TADOIBDataSet::DoOpen() {
    QSqlQuery result = SqlCommand::Open(query_->CommandText(), query_->Params());
    const std::vector<int> columnOfField = BindFieldsToColumns(ColumnsOf(result.record()));
    std::vector<TRow> rows;
    TQueryRows reader(result);
    while (reader.Next()) {
        TRow row;
        row.reserve(columnOfField.size());
        for (int column : columnOfField)
            row.push_back(reader.Value(column));
        rows.push_back(std::move(row));
    }
    // An engine that fails half-way through the rows must not pass for a short list.
    reader.CheckFetched();
    LoadRows(std::move(rows));
}
