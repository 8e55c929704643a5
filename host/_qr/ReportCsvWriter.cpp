#include "ReportCsvWriter.h"

#include <QStringEncoder>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

// What a spreadsheet runs as a formula when a cell begins with it.
bool StartsLikeFormula(const QString& field) {
    if (field.isEmpty())
        return false;
    switch (field.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

bool NeedsQuotes(const QString& field) {
    return std::any_of(field.cbegin(), field.cend(), [](QChar c) {
        return c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
               c == QLatin1Char('\r');
    });
}

// One line at a time through buffers that keep their room from line to line: building each
// line's strings anew was a good part of the time of a long file.
class TLineWriter {
public:
    explicit TLineWriter(QIODevice& device)
        : device_(device) {}

    // `numbers` tells the fields that hold a number, whose sign is no formula; every other
    // field is a text.
    void Write(const QStringList& fields, const std::vector<bool>& numbers = {}) {
        line_.resize(0);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                line_ += QLatin1Char(';');
            const bool number = size_t(i) < numbers.size() && numbers[size_t(i)];
            AppendField(fields[i], !number && StartsLikeFormula(fields[i]));
        }
        line_ += QLatin1String("\r\n");
        bytes_.resize(encoder_.requiredSpace(line_.size()));
        char* end = encoder_.appendToBuffer(bytes_.data(), line_);
        device_.write(bytes_.constData(), end - bytes_.constData());
    }

private:
    void AppendField(const QString& field, bool defuse) {
        if (!defuse && !NeedsQuotes(field)) {
            line_ += field;
            return;
        }
        line_ += QLatin1Char('"');
        if (defuse)
            line_ += QLatin1Char('\'');
        for (const QChar c : field) {
            if (c == QLatin1Char('"'))
                line_ += QLatin1Char('"');
            line_ += c;
        }
        line_ += QLatin1Char('"');
    }

    QIODevice& device_;
    QStringEncoder encoder_{QStringEncoder::Utf8};
    QString line_;
    QByteArray bytes_;
};

} // namespace

void TReportCsvWriter::Write(TReportRows& rows, QIODevice& device) {
    device.write("\xEF\xBB\xBF");
    TLineWriter lines(device);
    QStringList headings;
    for (const TReportColumn& column : rows.Layout().columns)
        headings << column.heading;
    lines.Write(headings);

    const int columnCount = int(headings.size());
    QStringList fields;
    std::vector<bool> numbers(size_t(columnCount), false);
    while (rows.Next()) {
        fields.clear();
        for (int column = 0; column < columnCount; ++column) {
            fields << rows.ColumnText(column, ReportValueText::TNumberStyle::Plain);
            // Only a field that could pass for a formula needs to know what it holds.
            numbers[size_t(column)] = StartsLikeFormula(fields.back()) &&
                                      rows.ColumnCell(column).kind == ReportValueText::TCell::TKind::Number;
        }
        lines.Write(fields, numbers);
    }
}
