/*
 * Holds a table of rows with a cursor and takes it through the inactive, browse, edit and insert
 * states. The rows are either packed in compact_, which is only read, or in rows_; the first edit,
 * insert, delete or sort moves them to rows_. Open lets DoOpen bind the fields and load the rows
 * before the set becomes active. Edits are written straight into the current row, with its old
 * values in savedRow_, so Post only has to settle the row's place while Cancel puts the old values
 * back. Navigation posts a pending edit before it moves.
 */
#include "DataSet.h"

#include "Field.h"
#include "_rtl/Exceptions.h"

#include <algorithm>
#include <numeric>

TDataSet::TDataSet(QObject* owner)
    : QObject(owner) {}

TDataSet::~TDataSet() {
    // The fields go first, while they can still tell that their data set is going away.
    const QList<TField*> fields = fields_;
    // Emptied before the deletions, so a lookup made meanwhile cannot return a field that is
    // already gone.
    fields_.clear();
    for (TField* field : fields) {
        field->dataSet_ = nullptr;
        delete field;
    }
}

QString TDataSet::Described() const {
    return objectName().isEmpty() ? QStringLiteral("conjunto de dados")
                                  : QStringLiteral("conjunto de dados '%1'").arg(objectName());
}

TField* TDataSet::FindField(const QString& fieldName) const {
    for (TField* field : fields_)
        if (field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& fieldName) const {
    TField* field = FindField(fieldName);
    if (!field)
        throw Exception(QStringLiteral("Campo '%1' não encontrado no %2.").arg(fieldName, Described()));
    return field;
}

// A field's index is also its column in each row, so fields can be added only while the set is
// inactive and holds no open rows.
void TDataSet::AddField(TField* field) {
    CheckInactive();
    if (FindField(field->FieldName()))
        throw Exception(QStringLiteral("O campo '%1' já existe no %2.").arg(field->FieldName(), Described()));
    field->index_ = FieldCount();
    fields_.append(field);
}

void TDataSet::RemoveField(TField* field) {
    if (!fields_.removeOne(field))
        return;
    // Closes the gap in the numbering: after field 1 of 0, 1, 2 is removed, the old field 2
    // becomes 1.
    for (int i = 0; i < FieldCount(); ++i)
        fields_[i]->index_ = i;
    // The rows no longer match the fields.
    Close();
}

void TDataSet::CheckActive() const {
    if (!Active())
        throw Exception(
            QStringLiteral("Não é possível realizar esta operação com o %1 fechado.").arg(Described()));
}

void TDataSet::CheckInactive() const {
    if (Active())
        throw Exception(
            QStringLiteral("Não é possível realizar esta operação com o %1 aberto.").arg(Described()));
}

void TDataSet::CheckEditing() const {
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert)
        throw Exception(QStringLiteral("O %1 não está em modo de edição ou inclusão.").arg(Described()));
}

// Leaves the set in browse mode by posting what is pending. Post may move the row, so callers read
// current_ only after this call.
void TDataSet::CheckBrowseMode() {
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert)
        Post();
}

// With no current record the value is an invalid QVariant, not an error.
QVariant TDataSet::FieldValue(int fieldIndex) const {
    CheckActive();
    if (current_ < 0)
        return QVariant();
    return compact_ ? compact_->Value(current_, fieldIndex) : rows_[current_][fieldIndex];
}

// Needs a current row, and writes to it directly without touching savedRow_, which is what lets
// Cancel undo several writes at once.
void TDataSet::SetFieldValue(int fieldIndex, const QVariant& value) {
    MakeRowsEditable();
    rows_[current_][fieldIndex] = value;
    emit rowChanged(current_);
}

void TDataSet::setActive(bool active) {
    if (active)
        Open();
    else
        Close();
}

void TDataSet::DoOpen() {}

void TDataSet::DoClose() {}

int TDataSet::PostedRowPosition(int row, bool) const {
    return row;
}

void TDataSet::Open() {
    if (Active())
        return;
    // The set is still inactive while DoOpen runs, so fields can be added and LoadRows only stores
    // the rows without signals. If it throws, DropData removes whatever rows and fields had been
    // made, and the set stays closed.
    try {
        DoOpen();
    } catch (...) {
        DropData();
        throw;
    }
    state_ = dsBrowse;
    current_ = RowTotal() == 0 ? -1 : 0;
    bof_ = true;
    eof_ = RowTotal() == 0;
    emit opened();
    emit stateChanged(state_);
    emit currentChanged(current_);
}

// A pending edit is discarded, not posted. DoClose runs first, while the rows and the state are
// still there.
void TDataSet::Close() {
    if (!Active())
        return;
    DoClose();
    DropData();
    emit stateChanged(state_);
    emit closed();
}

void TDataSet::DropData() {
    rows_.clear();
    compact_.reset();
    savedRow_.clear();
    // Set before the fields are deleted: a RemoveField during the loop below calls Close, which
    // then returns at once.
    state_ = dsInactive;
    current_ = -1;
    bof_ = eof_ = true;
    // The loop walks a copy because fields_ can shrink as fields are deleted. Fields declared
    // beforehand are kept for the next opening.
    const QList<TField*> fields = fields_;
    for (TField* field : fields)
        if (field->madeForColumn_)
            delete field;
}

// Entry i of the result is the column that feeds field i. With no declared fields, one is made for
// each column and the mapping is one to one; otherwise extra columns are ignored and a declared
// field without a column is an error.
std::vector<int> TDataSet::BindFieldsToColumns(const QList<TFieldDef>& columns) {
    std::vector<int> columnOfField;
    if (fields_.isEmpty()) {
        for (TFieldDef def : columns) {
            // A result may repeat a column name; each field still needs a name of its own.
            const QString name = def.Name;
            // Three columns named ID become ID, ID_1 and ID_2: the third finds ID and ID_1 taken
            // before ID_2 is free.
            for (int n = 1; FindField(def.Name); ++n)
                def.Name = QStringLiteral("%1_%2").arg(name).arg(n);
            CreateField(this, def)->madeForColumn_ = true;
            columnOfField.push_back(static_cast<int>(columnOfField.size()));
        }
        return columnOfField;
    }
    for (TField* field : std::as_const(fields_)) {
        // When the result repeats a name, a declared field takes the first column that has it.
        const auto column = std::find_if(columns.begin(), columns.end(), [field](const TFieldDef& def) {
            return def.Name.compare(field->FieldName(), Qt::CaseInsensitive) == 0;
        });
        if (column == columns.end())
            throw Exception(QStringLiteral("O campo '%1' do %2 não está no resultado da consulta.")
                                .arg(field->FieldName(), Described()));
        columnOfField.push_back(static_cast<int>(column - columns.begin()));
    }
    return columnOfField;
}

void TDataSet::CheckRowWidth(size_t width) const {
    if (width != static_cast<size_t>(FieldCount()))
        throw Exception(QStringLiteral("Registro com %1 valores para os %2 campos do %3.")
                            .arg(width)
                            .arg(FieldCount())
                            .arg(Described()));
}

void TDataSet::LoadRows(std::vector<TRow> rows) {
    // All widths are checked before the old rows are replaced, so a throw leaves the set as it
    // was.
    for (const TRow& row : rows)
        CheckRowWidth(row.size());
    rows_ = std::move(rows);
    compact_.reset();
    savedRow_.clear();
    // During DoOpen the set is not yet active; Open then places the cursor and emits the signals
    // itself.
    if (!Active())
        return;
    SetState(dsBrowse);
    emit rowsReset();
    PlaceCursor(rows_.empty() ? -1 : 0, true, rows_.empty());
}

void TDataSet::LoadRows(TCompactRows rows) {
    // An empty result is accepted whatever its column count, as there is no row that could
    // mismatch.
    if (rows.RowCount() > 0)
        CheckRowWidth(static_cast<size_t>(rows.ColumnCount()));
    rows_.clear();
    compact_ = std::make_unique<TCompactRows>(std::move(rows));
    savedRow_.clear();
    if (!Active())
        return;
    SetState(dsBrowse);
    emit rowsReset();
    PlaceCursor(RowTotal() == 0 ? -1 : 0, true, RowTotal() == 0);
}

// Unpacks all the rows into rows_, after which compact_ is gone and Utf8At answers false. Views
// obtained earlier from Utf8At are no longer valid.
void TDataSet::MakeRowsEditable() {
    if (!compact_)
        return;
    std::vector<TRow> rows(static_cast<size_t>(compact_->RowCount()));
    for (int row = 0; row < compact_->RowCount(); ++row) {
        rows[size_t(row)].reserve(size_t(compact_->ColumnCount()));
        for (int column = 0; column < compact_->ColumnCount(); ++column)
            rows[size_t(row)].push_back(compact_->Value(row, column));
    }
    compact_.reset();
    rows_ = std::move(rows);
}

// Sorts row numbers instead of rows, so that the cursor can follow its record. Keys 30, 10, 20
// give the order 1, 2, 0, and a cursor on row 0 ends on row 2. The stable sort keeps equal rows in
// their present order.
void TDataSet::SortRows(const std::function<bool(const TRow&, const TRow&)>& less) {
    MakeRowsEditable();
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [this, &less](size_t left, size_t right) { return less(rows_[left], rows_[right]); });
    std::vector<TRow> sorted;
    sorted.reserve(rows_.size());
    int current = -1;
    for (size_t from : order) {
        if (static_cast<int>(from) == current_)
            current = static_cast<int>(sorted.size());
        // Rows are moved out only after sorting has ended, since less reads them in place.
        sorted.push_back(std::move(rows_[from]));
    }
    rows_ = std::move(sorted);
    emit rowsReset();
    SetCurrent(current);
}

void TDataSet::SetState(TDataSetState state) {
    if (state == state_)
        return;
    state_ = state;
    emit stateChanged(state);
}

void TDataSet::SetCurrent(int row) {
    if (row == current_)
        return;
    current_ = row;
    emit currentChanged(row);
}

// An empty set is at both ends whatever the caller passes, which is why First can pass false for
// eof.
void TDataSet::PlaceCursor(int row, bool bof, bool eof) {
    SetCurrent(row);
    bof_ = bof || RowTotal() == 0;
    eof_ = eof || RowTotal() == 0;
}

void TDataSet::First() {
    CheckBrowseMode();
    PlaceCursor(RowTotal() == 0 ? -1 : 0, true, false);
}

void TDataSet::Last() {
    CheckBrowseMode();
    PlaceCursor(RowTotal() - 1, false, true);
}

void TDataSet::Next() {
    MoveBy(1);
}

void TDataSet::Prior() {
    MoveBy(-1);
}

void TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    const int last = RowTotal() - 1;
    const int target = current_ + distance;
    // Eof is reached by stepping past the last row, not by standing on it: with 3 rows and the
    // cursor on 2, Next aims at 3, stays on 2 and sets eof_. In an empty set last is -1, so both
    // bounds are -1 and the cursor stays there.
    PlaceCursor(std::clamp(target, std::min(0, last), last), target<0, target> last);
}

bool TDataSet::Eof() const {
    CheckActive();
    return eof_;
}

bool TDataSet::Bof() const {
    CheckActive();
    return bof_;
}

// Counts from 1, so an empty set gives 0.
int TDataSet::RecNo() const {
    CheckActive();
    return current_ + 1;
}

void TDataSet::setRecNo(int recNo) {
    CheckBrowseMode();
    if (recNo < 1 || recNo > RecordCount())
        throw Exception(QStringLiteral("O registro %1 não existe: o %2 tem %3 registros.")
                            .arg(recNo)
                            .arg(Described())
                            .arg(RecordCount()));
    // Both flags are cleared even for the first or last record, so a loop that starts here still
    // visits it.
    PlaceCursor(recNo - 1, false, false);
}

int TDataSet::RecordCount() const {
    CheckActive();
    return RowTotal();
}

bool TDataSet::IsEmpty() const {
    CheckActive();
    return RowTotal() == 0;
}

// The new row has an invalid QVariant for each field and is already in rows_ before it is posted;
// Cancel has to take it out again.
void TDataSet::BeginInsert(int row) {
    MakeRowsEditable();
    rows_.insert(rows_.begin() + row, TRow(static_cast<size_t>(FieldCount())));
    // The new record takes the place of the one that was current there, so the cursor has
    // moved even when the row number is the same.
    current_ = row;
    bof_ = eof_ = false;
    emit rowInserted(row);
    SetState(dsInsert);
    emit currentChanged(row);
}

void TDataSet::Insert() {
    CheckBrowseMode();
    // In an empty set current_ is -1, and the new row goes in at 0.
    BeginInsert(std::max(current_, 0));
}

void TDataSet::Append() {
    CheckBrowseMode();
    BeginInsert(RowTotal());
}

void TDataSet::Edit() {
    CheckActive();
    // Going on would overwrite savedRow_ with half-edited values, and Cancel could no longer
    // restore the original.
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    // With no record to edit, the call starts an insert instead.
    if (RowTotal() == 0) {
        Insert();
        return;
    }
    MakeRowsEditable();
    savedRow_ = rows_[current_];
    SetState(dsEdit);
}

void TDataSet::Post() {
    CheckEditing();
    const int row = current_;
    // Asked while the row is still in its old place and the state still tells an insert from an
    // edit.
    const int position = PostedRowPosition(row, state_ == dsInsert);
    savedRow_.clear();
    // The state returns to browse before the row moves, so a listener that navigates on rowMoved
    // does not post a second time.
    SetState(dsBrowse);
    MoveRow(row, position);
}

// Takes the row out and puts it back so that it ends at index to. Moving 0 to 2 in a, b, c, d
// gives b, c, a, d.
void TDataSet::MoveRow(int from, int to) {
    if (from == to)
        return;
    const auto fromRow = rows_.begin() + from;
    const auto toRow = rows_.begin() + to;
    if (from < to)
        std::rotate(fromRow, fromRow + 1, toRow + 1);
    else
        std::rotate(toRow, fromRow, fromRow + 1);
    emit rowMoved(from, to);
    // The cursor stays with its record: it follows the moved row, or shifts by one when its own
    // record lay between the two places. In the example above, a cursor on c goes from 2 to 1.
    if (current_ == from)
        SetCurrent(to);
    else if (current_ > std::min(from, to) && current_ <= std::max(from, to))
        SetCurrent(current_ + (from < to ? -1 : 1));
}

// An inserted row is removed and an edited one gets its saved values back; in browse mode nothing
// changes.
void TDataSet::Cancel() {
    CheckActive();
    if (state_ == dsInsert) {
        RemoveCurrentRow();
    } else if (state_ == dsEdit) {
        rows_[current_] = std::move(savedRow_);
        savedRow_.clear();
        emit rowChanged(current_);
    }
    SetState(dsBrowse);
}

void TDataSet::Delete() {
    CheckActive();
    // A record that was never posted is simply dropped, just as Cancel does.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (RowTotal() == 0)
        throw Exception(QStringLiteral("Não é possível excluir: o %1 está vazio.").arg(Described()));
    savedRow_.clear();
    RemoveCurrentRow();
    SetState(dsBrowse);
}

void TDataSet::RemoveCurrentRow() {
    MakeRowsEditable();
    const int row = current_;
    rows_.erase(rows_.begin() + row);
    emit rowRemoved(row);
    // Deleting the last record leaves the cursor at the end, so that a loop that deletes
    // while it walks to Eof ends.
    const int last = static_cast<int>(rows_.size()) - 1;
    // With 3 rows, deleting row 0 leaves the cursor at 0 on the next record; deleting row 2 moves
    // it to 1 and sets eof_. Deleting the only row gives -1 with both flags set.
    current_ = std::min(row, last);
    bof_ = rows_.empty();
    eof_ = row > last;
    // Emitted even when the number is unchanged, because a different record now stands there.
    emit currentChanged(current_);
}

// Unlike RecordCount, gives 0 for a closed set instead of throwing, so ValueAt can be called at
// any time.
int TDataSet::RowCount() const {
    return Active() ? RowTotal() : 0;
}

QVariant TDataSet::ValueAt(int row, int fieldIndex) const {
    if (row < 0 || row >= RowCount() || fieldIndex < 0 || fieldIndex >= FieldCount())
        return QVariant();
    return compact_ ? compact_->Value(row, fieldIndex) : rows_[row][fieldIndex];
}

// False also covers a null, a column not held as text and rows already unpacked, so a caller then
// falls back on ValueAt. Negative indexes are refused by the call to Utf8.
bool TDataSet::Utf8At(int row, int fieldIndex, QByteArrayView& text) const {
    return compact_ && row < RowCount() && fieldIndex < FieldCount() && compact_->Utf8(row, fieldIndex, text);
}

int TDataSet::CurrentRow() const {
    return Active() ? current_ : -1;
}
