#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class TDataSet;

// The rows of a data set as a list to check: column 0 holds each row's check, the other
// columns the data set's visible fields in its order, under their display labels. A data set
// built for a lookup may carry a mark field of its own (MarkFieldName): the check column
// stands in its place, so it is no column of values; the list never writes into it. A search
// narrows the list to the rows in which some visible value contains the searched text.
//
// The checks belong to the data set's rows, not to the rows shown, so a row keeps its check
// while a search hides it. Every row is in memory already, so the rows are read through
// RowCount/ValueAt; the list keeps only a check per row and the rows the search lets through,
// and changes to many rows go out as one signal.
class TDataSetCheckModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int CheckColumn = 0;
    // The name of a data set's own mark field, which the check column takes the place of.
    static const QString MarkFieldName;

    explicit TDataSetCheckModel(const TDataSet* dataSet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Shows only the rows in which a visible value contains `text`, letter case and accents
    // ignored ("funcao" finds "Função"); the empty text shows every row.
    void Search(const QString& text);
    const QString& SearchText() const { return searchText_; }

    // The check of a shown row turns over.
    void Toggle(int shownRow);
    // Checks or unchecks every row the search shows; hidden rows keep their checks.
    void SetShownChecked(bool checked);
    // Checks the data set's rows for which `wanted` holds, whether shown or not.
    void CheckRowsWhere(const std::function<bool(int dataSetRow)>& wanted);
    // The checked rows of the data set, in its order.
    std::vector<int> CheckedRows() const;
    int CheckedCount() const { return checkedCount_; }

    // The data set's row behind a shown row.
    int DataSetRow(int shownRow) const { return shown_[static_cast<size_t>(shownRow)]; }
    // The field behind a column of values (not the check column).
    int FieldIndexOf(int column) const { return visibleFields_[static_cast<size_t>(column - 1)]; }

signals:
    void CheckedCountChanged(int count);

private:
    QString CellText(int dataSetRow, int fieldIndex) const;
    bool IsChecked(int dataSetRow) const { return checked_[static_cast<size_t>(dataSetRow)] != 0; }
    // Sets one row's check; true when it changed.
    bool SetChecked(int dataSetRow, bool checked);
    // One signal for the checks of every shown row, however many changed.
    void EmitChecksChanged();
    // The visible values of every row in one text folded for searching, made at the first search.
    void BuildSearchText();

    const TDataSet* dataSet_;
    std::vector<int> visibleFields_;
    std::vector<char> checked_;
    int checkedCount_ = 0;
    std::vector<int> shown_;
    QString searchText_;
    // In UTF-8, which takes half the room of UTF-16 for the texts of a list; a search matches the
    // same there, as a UTF-8 sequence matches only at a character's start.
    QByteArray foldedText_;
    // Where each row's values begin in foldedText_, and its end after the last row.
    std::vector<qsizetype> rowStarts_;
};
