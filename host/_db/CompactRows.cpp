/*
 * Packs rows column by column, letting a column's first value choose its storage and turning the
 * column into QVariants when a later value does not fit. AddText and AddValue fill the current row
 * from left to right through Next, and EndRow counts the row once no column lacks a value. Readers
 * see only counted rows.
 */
#include "CompactRows.h"

#include "_rtl/Exceptions.h"

#include <limits>

namespace {

// The top bit of an end position marks a null text, which leaves 31 bits for the position itself
// and so limits one column to 0x7FFFFFFF bytes.
constexpr std::uint32_t nullText = 0x80000000u;
constexpr std::uint32_t endMask = nullText - 1;

} // namespace

TCompactRows::TCompactRows(int columns)
    : columns_(size_t(std::max(0, columns))) {}

// Hands out the columns in order and throws once the row is full, before filled_ moves.
TCompactRows::TColumn& TCompactRows::Next() {
    if (filled_ >= ColumnCount())
        throw Exception(
            QStringLiteral("Registro com mais valores que as %1 colunas do resultado.").arg(ColumnCount()));
    return columns_[size_t(filled_++)];
}

void TCompactRows::AddText(TColumn& column, QByteArrayView utf8, bool null) {
    if (column.kind == TKind::Empty)
        column.kind = TKind::Text;
    // The column already holds another kind, so the text joins it as a QVariant; a null one is
    // still typed as a QString.
    if (column.kind != TKind::Text) {
        MakeVariant(column);
        column.variants.push_back(null ? QVariant(QMetaType::fromType<QString>())
                                       : QVariant(QString::fromUtf8(utf8)));
        return;
    }
    // Tested before anything is appended, because a longer buffer would run its end positions into
    // the null bit.
    if (column.text.size() + size_t(utf8.size()) > endMask)
        throw Exception(
            QStringLiteral("A consulta trouxe mais de 2 GB de texto numa só coluna, mais do que a "
                           "lista comporta."));
    column.text.append(utf8.data(), size_t(utf8.size()));
    // The texts "ab", null and "c" give the ends 2, 2 with the top bit set, and 3: a null adds no
    // bytes but still takes an entry, so ends stays indexed by row.
    column.ends.push_back(std::uint32_t(column.text.size()) | (null ? nullText : 0));
}

// A null view means a null text, while an empty view that is not null is stored as an empty text.
void TCompactRows::AddText(QByteArrayView utf8) {
    AddText(Next(), utf8, utf8.isNull());
}

void TCompactRows::AddValue(const QVariant& value) {
    TColumn& column = Next();
    if (value.typeId() == QMetaType::QString && (column.kind == TKind::Empty || column.kind == TKind::Text)) {
        const QByteArray utf8 = value.toString().toUtf8();
        AddText(column, utf8, value.isNull());
        return;
    }
    // The integer array has no mark for null, so a null turns the column into QVariants. So does
    // an integer of another type, which keeps the type it came with.
    if (value.typeId() == QMetaType::LongLong && !value.isNull() &&
        (column.kind == TKind::Empty || column.kind == TKind::Integer)) {
        column.kind = TKind::Integer;
        column.integers.push_back(value.toLongLong());
        return;
    }
    MakeVariant(column);
    column.variants.push_back(value);
}

void TCompactRows::EndRow() {
    if (filled_ != ColumnCount())
        throw Exception(QStringLiteral("Registro com %1 valores para as %2 colunas do resultado.")
                            .arg(filled_)
                            .arg(ColumnCount()));
    ++rows_;
    filled_ = 0;
}

// The rows before the current one have their values in the column; the current row's comes next.
void TCompactRows::MakeVariant(TColumn& column) const {
    if (column.kind == TKind::Variant)
        return;
    // Built aside because ValueOf still reads the old storage, which is released only when the
    // column is reset below. The extra place reserved is for the current row's value.
    std::vector<QVariant> variants;
    variants.reserve(size_t(rows_) + 1);
    for (int row = 0; row < rows_; ++row)
        variants.push_back(ValueOf(column, row));
    column = TColumn();
    column.kind = TKind::Variant;
    column.variants = std::move(variants);
}

void TCompactRows::Squeeze() {
    for (TColumn& column : columns_) {
        column.text.shrink_to_fit();
        column.ends.shrink_to_fit();
        column.integers.shrink_to_fit();
        column.variants.shrink_to_fit();
    }
}

QVariant TCompactRows::ValueOf(const TColumn& column, int row) {
    switch (column.kind) {
    case TKind::Text: {
        const std::uint32_t end = column.ends[size_t(row)];
        if (end & nullText)
            return QVariant(QMetaType::fromType<QString>());
        // A text starts where the previous row's ends, and that row may be null, so its top bit is
        // masked off. For "ab", null, "c", row 2 runs from 2 to 3.
        const std::uint32_t start = row == 0 ? 0 : column.ends[size_t(row) - 1] & endMask;
        return QVariant(QString::fromUtf8(column.text.data() + start, qsizetype(end - start)));
    }
    case TKind::Integer:
        return QVariant(qlonglong(column.integers[size_t(row)]));
    case TKind::Variant:
        return column.variants[size_t(row)];
    case TKind::Empty:
        break;
    }
    return QVariant();
}

QVariant TCompactRows::Value(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= ColumnCount())
        return QVariant();
    return ValueOf(columns_[size_t(column)], row);
}

// False does not always mean null: a column that was turned into QVariants also answers false,
// even for its texts, and Value must be used there.
bool TCompactRows::Utf8(int row, int column, QByteArrayView& text) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= ColumnCount())
        return false;
    const TColumn& values = columns_[size_t(column)];
    if (values.kind != TKind::Text)
        return false;
    const std::uint32_t end = values.ends[size_t(row)];
    if (end & nullText)
        return false;
    const std::uint32_t start = row == 0 ? 0 : values.ends[size_t(row) - 1] & endMask;
    text = QByteArrayView(values.text.data() + start, qsizetype(end - start));
    return true;
}

// Counts capacity rather than size, so the result can drop after Squeeze. What the QVariants hold
// outside themselves is not included.
size_t TCompactRows::Bytes() const {
    size_t bytes = sizeof(*this) + columns_.capacity() * sizeof(TColumn);
    for (const TColumn& column : columns_)
        bytes += column.text.capacity() + column.ends.capacity() * sizeof(std::uint32_t) +
                 column.integers.capacity() * sizeof(qint64) + column.variants.capacity() * sizeof(QVariant);
    return bytes;
}
