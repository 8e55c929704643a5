/*
 * Keeps an in-memory table in the order of one active index. An index only names a field:
 * setIndexName picks one and sorts the rows already there, and from then on each Post asks
 * PostedRowPosition where its one row belongs, so the whole table is not sorted again.
 */
#include "ClientDataSet.h"

#include "Field.h"
#include "ValueConversion.h"
#include "_rtl/Exceptions.h"

TClientDataSet::TClientDataSet(QObject* owner)
    : TDataSet(owner) {}

// Open returns silently when the table is already open, which would leave the old rows in place;
// the check turns that case into an exception.
void TClientDataSet::CreateDataSet() {
    CheckInactive();
    Open();
}

// Throwing here makes Open drop its data and leave the table closed.
void TClientDataSet::DoOpen() {
    if (Fields().isEmpty())
        throw Exception(
            QStringLiteral("Não é possível criar o %1: nenhum campo foi definido.").arg(Described()));
}

const TClientDataSet::TIndexDef* TClientDataSet::FindIndex(const QString& name) const {
    for (const TIndexDef& index : indexes_)
        if (index.name.compare(name, Qt::CaseInsensitive) == 0)
            return &index;
    return nullptr;
}

void TClientDataSet::AddIndex(const QString& name, const QString& fieldName) {
    if (name.isEmpty())
        throw Exception(QStringLiteral("O índice do %1 precisa de um nome.").arg(Described()));
    if (FindIndex(name))
        throw Exception(QStringLiteral("O índice '%1' já existe no %2.").arg(name, Described()));
    if (!FindField(fieldName))
        throw Exception(QStringLiteral("O campo '%1' do índice '%2' não existe no %3.")
                            .arg(fieldName, name, Described()));
    indexes_.push_back({name, fieldName});
}

void TClientDataSet::setIndexName(const QString& name) {
    const TIndexDef* index = name.isEmpty() ? nullptr : FindIndex(name);
    if (!name.isEmpty() && !index)
        throw Exception(QStringLiteral("O índice '%1' não existe no %2.").arg(name, Described()));
    // A pending edit is posted while the old index is still active, so its row is placed by the
    // key the others are ordered by.
    if (Active())
        CheckBrowseMode();
    indexName_ = index ? index->name : QString();
    SortByIndex();
}

const TField* TClientDataSet::KeyField() const {
    const TIndexDef* index = indexName_.isEmpty() ? nullptr : FindIndex(indexName_);
    if (!index)
        return nullptr;
    // The field is looked up by name on each call because it can have been removed since AddIndex
    // checked it.
    const TField* field = FindField(index->fieldName);
    if (!field)
        throw Exception(QStringLiteral("O campo '%1' do índice '%2' não existe no %3.")
                            .arg(index->fieldName, index->name, Described()));
    return field;
}

void TClientDataSet::SortByIndex() {
    const TField* key = KeyField();
    if (!key || !Active())
        return;
    const int column = key->Index();
    const TFieldType type = key->DataType();
    SortRows([column, type](const TRow& left, const TRow& right) {
        return CompareValues(left[column], right[column], type) < 0;
    });
}

// A posted row goes after every row whose key is not greater than its own, so that equal keys
// keep the order in which they came; an edited row whose key still fits where it is stays.
int TClientDataSet::PostedRowPosition(int row, bool inserted) const {
    const TField* key = KeyField();
    if (!key)
        return row;
    const int column = key->Index();
    const QVariant value = ValueAt(row, column);
    auto compareWithRow = [&](int other) {
        return CompareValues(ValueAt(other, column), value, key->DataType());
    };
    const int count = RowCount();
    // The other rows are already in order, so comparing the two neighbours is enough. An inserted
    // row skips this test, since it must go after all its equals.
    if (!inserted && (row == 0 || compareWithRow(row - 1) <= 0) &&
        (row == count - 1 || compareWithRow(row + 1) >= 0))
        return row;
    // Binary search among the other rows, numbered as if the posted row were taken out.
    int low = 0;
    int high = count - 1;
    // With keys 10, 20, 30, 40 and row 0 edited to 30, the others are 20, 30, 40: the search tries
    // 30 (not greater, low = 2), then 40 (greater, high = 2), and returns 2, just after the equal
    // key.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (compareWithRow(middle < row ? middle : middle + 1) > 0)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}
