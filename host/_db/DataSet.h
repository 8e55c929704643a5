#pragma once

#include "CompactRows.h"
#include "FieldDef.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TField;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// A set of records with a cursor. The rows live here, one value per field, for the in-memory
// table and for the query alike: a subclass brings fields and rows in DoOpen and the base
// does the navigation and editing. Views read rows by index through RowCount and ValueAt and
// follow the changes through the signals, which are sent after each change.
//
// A query's rows may come in a compact store (TCompactRows), which holds a long result in a
// small part of the room that a value per field takes and makes each value when it is read; the
// first change to such rows (editing, inserting, deleting, sorting) takes them out into a value
// per field, so that every operation works on them as on any other rows.
class TDataSet : public QObject {
    Q_OBJECT

public:
    using TRow = std::vector<QVariant>;

    explicit TDataSet(QObject* owner = nullptr);
    ~TDataSet() override;

    const QList<TField*>& Fields() const { return fields_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* FindField(const QString& fieldName) const;
    // Raises an Exception naming the field when the data set has none by that name.
    TField* FieldByName(const QString& fieldName) const;

    bool Active() const { return state_ != dsInactive; }
    void setActive(bool active);
    void Open();
    // Drops every row and any pending change.
    void Close();
    TDataSetState State() const { return state_; }

    // Moving first posts a pending change. Navigating or reading a closed data set raises.
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int distance);
    bool Eof() const;
    bool Bof() const;
    // The current record's place from 1; 0 in an empty data set.
    int RecNo() const;
    void setRecNo(int recNo);
    int RecordCount() const;
    bool IsEmpty() const;

    // Insert puts the new record before the current one, Append after the last; both leave
    // it current in the insert state until Post or Cancel.
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();

    // Read access for views: never moves the cursor and never raises. A closed data set has
    // no rows; a value out of range is null.
    int RowCount() const;
    QVariant ValueAt(int row, int fieldIndex) const;
    // The current record's row, from 0; -1 when there is none.
    int CurrentRow() const;
    // For rows held compact, a text value's UTF-8 bytes, valid until the rows change: true when
    // the value is a text that is not null. Spares a reader of many values making a QString
    // for each.
    bool Utf8At(int row, int fieldIndex, QByteArrayView& text) const;

signals:
    void opened();
    void closed();
    void stateChanged(TDataSetState state);
    void rowsReset();
    void rowInserted(int row);
    void rowChanged(int row);
    void rowRemoved(int row);
    // The row that was at `from` is now at `to`; the rows between moved up or down by one.
    void rowMoved(int from, int to);
    void currentChanged(int row);

protected:
    // The steps of Open and Close for subclasses: DoOpen brings fields and rows (raising
    // leaves the data set closed and empty); DoClose lets go of what DoOpen took hold of.
    virtual void DoOpen();
    virtual void DoClose();
    // Where a row goes when it is posted; the base leaves it where it is.
    virtual int PostedRowPosition(int row, bool inserted) const;

    // Makes the fields fit a result's columns: declared fields are found among the columns by
    // name (a missing column raises); with none declared, a field is made for each column and
    // dropped again at Close. Returns the column of each field, in field order.
    std::vector<int> BindFieldsToColumns(const QList<TFieldDef>& columns);
    // Takes every row at once, each with one value per field in field order.
    void LoadRows(std::vector<TRow> rows);
    // The same, from a compact store with a column per field in field order.
    void LoadRows(TCompactRows rows);
    // Reorders the rows, equal rows keeping their order; the current record stays current.
    void SortRows(const std::function<bool(const TRow&, const TRow&)>& less);

    void CheckActive() const;
    void CheckInactive() const;
    // Posts a pending change.
    void CheckBrowseMode();
    // "conjunto de dados 'name'", for messages.
    QString Described() const;

private:
    friend class TField;

    void AddField(TField* field);
    void RemoveField(TField* field);
    QVariant FieldValue(int fieldIndex) const;
    void SetFieldValue(int fieldIndex, const QVariant& value);
    void CheckEditing() const;

    void SetState(TDataSetState state);
    void SetCurrent(int row);
    void PlaceCursor(int row, bool bof, bool eof);
    void BeginInsert(int row);
    void RemoveCurrentRow();
    void MoveRow(int from, int to);
    void DropData();
    // The number of rows, wherever they are held.
    int RowTotal() const { return compact_ ? compact_->RowCount() : static_cast<int>(rows_.size()); }
    // Rows held compact are taken out into a value per field, to be changed.
    void MakeRowsEditable();
    // Checks the width of rows about to be taken.
    void CheckRowWidth(size_t width) const;

    QList<TField*> fields_;
    std::vector<TRow> rows_;
    std::unique_ptr<TCompactRows> compact_;
    TDataSetState state_ = dsInactive;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    // The current row as it was when Edit began, for Cancel.
    TRow savedRow_;
};
