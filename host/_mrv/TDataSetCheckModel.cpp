#include "TDataSetCheckModel.h"

#include "_db/DataSet.h"
#include "_db/Field.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {
// Between two values of a row and after the last, so that a search never matches across
// two values or two rows.
constexpr QChar valueBoundary = QChar(0x1F);

// What a character is searched as: its letter without accents and in lower case ("Ã" as "a",
// "Ç" as "c"), the way people type a search; 0 for an accent of its own (a combining mark),
// which is left out. Characters beyond the Latin letters that carry accents are folded as they
// come.
char16_t SearchedAs(char16_t code) {
    constexpr char16_t latinEnd = 0x250;
    static const std::array<char16_t, latinEnd> latin = [] {
        std::array<char16_t, latinEnd> table{};
        for (char16_t c = 0; c < latinEnd; ++c) {
            QChar character(c);
            // A letter with an accent decomposes into its letter followed by the accent.
            while (character.decompositionTag() == QChar::Canonical)
                character = character.decomposition().at(0);
            table[c] = character.isMark() ? 0 : character.toCaseFolded().unicode();
        }
        return table;
    }();
    if (code < latinEnd)
        return latin[code];
    const QChar character(code);
    if (character.isMark())
        return 0;
    if (character.isSurrogate())
        return code;
    QChar base = character;
    while (base.decompositionTag() == QChar::Canonical)
        base = base.decomposition().at(0);
    return base.toCaseFolded().unicode();
}

// The text as a search compares it: letter case and accents left out, with a short way for
// ASCII, since the whole data set's text goes through it.
void FoldForSearch(QString& text) {
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text.at(i).unicode();
        char16_t folded = code;
        if (code < 0x80) {
            if (code >= u'A' && code <= u'Z')
                folded = char16_t(code + (u'a' - u'A'));
        } else {
            folded = SearchedAs(code);
            if (folded == 0)
                continue;
        }
        text[kept++] = QChar(folded);
    }
    text.truncate(kept);
}
} // namespace

const QString TDataSetCheckModel::MarkFieldName = QStringLiteral("IDMARCADO");

TDataSetCheckModel::TDataSetCheckModel(const TDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent)
    , dataSet_(dataSet) {
    for (const TField* field : dataSet->Fields())
        if (field->Visible() && field->FieldName().compare(MarkFieldName, Qt::CaseInsensitive) != 0)
            visibleFields_.push_back(field->Index());
    const int rows = dataSet->RowCount();
    checked_.assign(static_cast<size_t>(rows), 0);
    shown_.resize(static_cast<size_t>(rows));
    std::iota(shown_.begin(), shown_.end(), 0);
}

int TDataSetCheckModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int TDataSetCheckModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(visibleFields_.size()) + 1;
}

QString TDataSetCheckModel::CellText(int dataSetRow, int fieldIndex) const {
    return dataSet_->ValueAt(dataSetRow, fieldIndex).toString();
}

QVariant TDataSetCheckModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    const int row = DataSetRow(index.row());
    if (index.column() == CheckColumn)
        return role == Qt::CheckStateRole ? QVariant(IsChecked(row) ? Qt::Checked : Qt::Unchecked)
                                          : QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return CellText(row, FieldIndexOf(index.column()));
    return QVariant();
}

QVariant TDataSetCheckModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section == CheckColumn || section < 0 ||
        section >= columnCount())
        return QVariant();
    return dataSet_->Fields()[FieldIndexOf(section)]->DisplayLabel();
}

Qt::ItemFlags TDataSetCheckModel::flags(const QModelIndex& index) const {
    // The check column is not user-checkable for the delegate: the list turns a check over on
    // any click in the cell, and the delegate would turn it a second time.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool TDataSetCheckModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != CheckColumn || role != Qt::CheckStateRole)
        return false;
    // Read as a number: asking for the enumeration would register its type with Qt from this
    // package, and Qt would keep that registration after the package is unloaded.
    const bool checked = value.toInt() == Qt::Checked;
    if (!SetChecked(DataSetRow(index.row()), checked))
        return true;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit CheckedCountChanged(checkedCount_);
    return true;
}

bool TDataSetCheckModel::SetChecked(int dataSetRow, bool checked) {
    char& mark = checked_[static_cast<size_t>(dataSetRow)];
    if ((mark != 0) == checked)
        return false;
    mark = checked ? 1 : 0;
    checkedCount_ += checked ? 1 : -1;
    return true;
}

void TDataSetCheckModel::Toggle(int shownRow) {
    setData(index(shownRow, CheckColumn), IsChecked(DataSetRow(shownRow)) ? Qt::Unchecked : Qt::Checked,
            Qt::CheckStateRole);
}

void TDataSetCheckModel::SetShownChecked(bool checked) {
    bool changed = false;
    for (int row : shown_)
        changed = SetChecked(row, checked) || changed;
    if (changed)
        EmitChecksChanged();
}

void TDataSetCheckModel::CheckRowsWhere(const std::function<bool(int dataSetRow)>& wanted) {
    bool changed = false;
    for (int row = 0; row < static_cast<int>(checked_.size()); ++row)
        if (wanted(row))
            changed = SetChecked(row, true) || changed;
    if (changed)
        EmitChecksChanged();
}

void TDataSetCheckModel::EmitChecksChanged() {
    if (rowCount() > 0)
        emit dataChanged(index(0, CheckColumn), index(rowCount() - 1, CheckColumn), {Qt::CheckStateRole});
    emit CheckedCountChanged(checkedCount_);
}

std::vector<int> TDataSetCheckModel::CheckedRows() const {
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(checkedCount_));
    for (int row = 0; row < static_cast<int>(checked_.size()); ++row)
        if (IsChecked(row))
            rows.push_back(row);
    return rows;
}

void TDataSetCheckModel::BuildSearchText() {
    if (!rowStarts_.empty())
        return;
    const int rows = static_cast<int>(checked_.size());
    rowStarts_.reserve(static_cast<size_t>(rows) + 1);
    QByteArrayView utf8;
    for (int row = 0; row < rows; ++row) {
        rowStarts_.push_back(foldedText_.size());
        for (int field : visibleFields_) {
            // A compact data set's texts are read in place, an ASCII one folded byte by byte
            // without a QString of its own.
            if (dataSet_->Utf8At(row, field, utf8) &&
                std::all_of(utf8.begin(), utf8.end(), [](char byte) { return byte >= 0; })) {
                const qsizetype from = foldedText_.size();
                foldedText_ += utf8;
                for (char* byte = foldedText_.data() + from; byte < foldedText_.data() + foldedText_.size();
                     ++byte)
                    if (*byte >= 'A' && *byte <= 'Z')
                        *byte = char(*byte + ('a' - 'A'));
            } else {
                QString text = CellText(row, field);
                FoldForSearch(text);
                foldedText_ += text.toUtf8();
            }
            foldedText_ += char(valueBoundary.unicode());
        }
    }
    rowStarts_.push_back(foldedText_.size());
    foldedText_.squeeze();
}

void TDataSetCheckModel::Search(const QString& text) {
    if (text == searchText_)
        return;
    beginResetModel();
    searchText_ = text;
    shown_.clear();
    if (text.isEmpty()) {
        shown_.resize(checked_.size());
        std::iota(shown_.begin(), shown_.end(), 0);
    } else {
        BuildSearchText();
        QString folded = text;
        FoldForSearch(folded);
        const QByteArray sought = folded.toUtf8();
        qsizetype from = 0;
        while ((from = foldedText_.indexOf(sought, from)) >= 0) {
            const auto next = std::upper_bound(rowStarts_.begin(), rowStarts_.end(), from);
            shown_.push_back(static_cast<int>(next - rowStarts_.begin()) - 1);
            from = *next;
        }
    }
    endResetModel();
}
