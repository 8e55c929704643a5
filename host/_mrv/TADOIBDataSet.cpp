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
    // The rows are only read, by the lookup list above all, whose lists of registers run to
    // hundreds of thousands: they are held compact.
    TQueryRows reader(result);
    LoadRows(reader.ReadCompact(columnOfField));
}
