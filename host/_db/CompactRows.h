#pragma once

#include <QByteArrayView>
#include <QVariant>

#include <cstdint>
#include <string>
#include <vector>

// The rows of a query's result held in little room, column by column: a column's texts one
// after the other in one UTF-8 buffer, with where each ends; its whole numbers in one array;
// values of any other kind as they came. A value is made only when it is asked for. A list of a
// million rows of four short texts takes a few tens of bytes a row, where a QVariant holding a
// QString for each value takes some hundred.
//
// The rows are added one at a time, a value for each column in order, and read by index; they
// are not changed once added.
class TCompactRows {
public:
    explicit TCompactRows(int columns = 0);

    int ColumnCount() const { return int(columns_.size()); }
    int RowCount() const { return rows_; }

    // The current row's next value: a text as UTF-8; a null view for a null text.
    void AddText(QByteArrayView utf8);
    // The current row's next value, of any kind; a QString, null or not, is kept as a text.
    void AddValue(const QVariant& value);
    // Ends the row: every column has had its value.
    void EndRow();
    // Gives back the room that growing left unused.
    void Squeeze();

    // A value as it was added: a text as a QString (a null one for a null text), anything else
    // as the QVariant it came as.
    QVariant Value(int row, int column) const;

    // A text's UTF-8 bytes, valid while the rows are: true for a text that is not null of a
    // column that holds texts.
    bool Utf8(int row, int column, QByteArrayView& text) const;

    // The room the rows hold, in bytes.
    size_t Bytes() const;

private:
    enum class TKind { Empty, Text, Integer, Variant };
    struct TColumn {
        TKind kind = TKind::Empty;
        std::string text;
        // Where each row's text ends in `text`, its top bit set for a null text.
        std::vector<std::uint32_t> ends;
        std::vector<qint64> integers;
        std::vector<QVariant> variants;
    };

    TColumn& Next();
    void AddText(TColumn& column, QByteArrayView utf8, bool null);
    // From then on the column holds its values as QVariants.
    void MakeVariant(TColumn& column) const;
    static QVariant ValueOf(const TColumn& column, int row);

    std::vector<TColumn> columns_;
    int rows_ = 0;
    int filled_ = 0;
};
