/*
 * Reads a query row by row and turns each row into the texts, cells and group heading that a
 * layout asks for. The constructor resolves every field name to a result column, with a lookup
 * table where the layout has one, and splits the heading into parts, so a wrong layout fails
 * before any row is read. After that Next moves on, and the value methods read the current row
 * through ValueOf, so they need a Next that returned true.
 */
#include "ReportRows.h"

#include "_rtl/Exceptions.h"
#include "_rtl/TerminationSignals.h"

#include <QRegularExpression>
#include <QSqlRecord>

TReportRows::TReportRows(QSqlQuery& query, const TReportLayout& layout, const TLookupValues& lookupValues,
                         TReportProgress* progress)
    : query_(query)
    , reader_(query)
    , layout_(layout)
    , lookupValues_(lookupValues)
    , progress_(progress) {
    // columnSources_ runs parallel to layout.columns: ColumnText and ColumnCell use one index for
    // both.
    for (const TReportColumn& column : layout.columns)
        columnSources_ << SourceOf(column.field);
    // Without a group, groupSource_ keeps column -1, so GroupKey is only for grouped layouts.
    if (!layout.Grouped())
        return;
    groupSource_ = SourceOf(layout.group.field);
    // Text in square brackets is optional. "Client {NAME}[ - {CITY}]" becomes "Client {NAME}",
    // then the optional " - {CITY}", then an empty part. Brackets do not nest.
    static const QRegularExpression optionalPart(QStringLiteral(R"(\[([^\[\]]*)\])"));
    const QString& heading = layout.group.heading;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : optionalPart.globalMatch(heading)) {
        AddHeadingPart(heading.mid(from, match.capturedStart() - from), false);
        AddHeadingPart(match.captured(1), true);
        from = match.capturedEnd();
    }
    AddHeadingPart(heading.mid(from), false);
}

int TReportRows::ColumnIndex(const QString& field) const {
    const int index = query_.record().indexOf(field);
    if (index < 0)
        throw Exception(QStringLiteral("O campo \"%1\" do layout \"%2\" não está no resultado da consulta.")
                            .arg(field, layout_.name));
    return index;
}

// Lookups come first: a lookup field is read from its key's column, even if the result has a
// column with the field's own name.
TReportRows::TFieldSource TReportRows::SourceOf(const QString& field) const {
    for (const TReportLookup& lookup : layout_.lookups) {
        if (lookup.field != field)
            continue;
        // Printing the keys in place of the values would pass for a report, and a wrong one.
        if (!lookupValues_.contains(field))
            throw Exception(QStringLiteral("Não há valores para o campo \"%1\" do layout \"%2\".")
                                .arg(field, layout_.name));
        return {ColumnIndex(lookup.keyField), true, lookupValues_.value(field)};
    }
    return {ColumnIndex(field), false, {}};
}

// A null stays null, and a key missing from the table is returned as it is: with only 7 mapped to
// "North", 7 gives "North" and 8 gives 8.
QVariant TReportRows::ValueOf(const TFieldSource& source) const {
    const QVariant value = reader_.Value(source.column);
    if (!source.looksUp || value.isNull())
        return value;
    const auto found = source.values.constFind(value.toString());
    return found == source.values.constEnd() ? value : QVariant(*found);
}

void TReportRows::AddHeadingPart(const QString& text, bool optional) {
    static const QRegularExpression mark(QStringLiteral(R"(\{([^{}]+)\})"));
    THeadingPart part;
    part.optional = optional;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : mark.globalMatch(text)) {
        part.pieces << text.mid(from, match.capturedStart() - from);
        part.fields << SourceOf(match.captured(1));
        from = match.capturedEnd();
    }
    // Added even when empty, so there is one piece more than fields: "{CITY}, {STATE}" gives "",
    // ", " and "". GroupHeading relies on this when it reads pieces[i + 1].
    part.pieces << text.mid(from);
    headingParts_ << part;
}

bool TReportRows::Next() {
    // Asked to end (SIGTERM), the program stops the report where it is: a file being written is
    // left out, never half-written, and whatever was there before stays.
    if (TerminationSignals::Requested())
        throw Exception(StoppedBySignal());
    // Tested before the next row is fetched, so a stop takes effect between rows.
    if (progress_ && progress_->stopRequested.load(std::memory_order_relaxed))
        Abort();
    if (!reader_.Next())
        return false;
    // Counts only rows actually fetched, so Count() is 1 while the first row is current.
    ++count_;
    if (progress_)
        progress_->rowsRead.store(count_, std::memory_order_relaxed);
    return true;
}

QString TReportRows::StoppedBySignal() {
    return QStringLiteral("O programa foi encerrado antes do fim do relatório, que não foi gravado nem "
                          "impresso.");
}

void TReportRows::CheckFetched() const {
    // Next returns false both at the end and on a failed read; calling this afterwards tells the
    // two apart.
    reader_.CheckFetched();
}

// `column` is a position in the layout's columns, not in the query's result.
QString TReportRows::ColumnText(int column, ReportValueText::TNumberStyle style) const {
    return ReportValueText::Format(layout_.columns[column], ValueOf(columnSources_[column]), style);
}

ReportValueText::TCell TReportRows::ColumnCell(int column) const {
    return ReportValueText::Cell(layout_.columns[column], ValueOf(columnSources_[column]));
}

QString TReportRows::GroupKey() const {
    return ValueOf(groupSource_).toString();
}

// An optional part is dropped when all its values are blank: with no city, "Client {NAME}[ -
// {CITY}]" leaves no dangling dash. An optional part without any field never appears, and a
// required one stays even with empty values.
QString TReportRows::GroupHeading() const {
    QString heading;
    for (const THeadingPart& part : headingParts_) {
        QString text = part.pieces.first();
        bool anyValue = false;
        for (qsizetype i = 0; i < part.fields.size(); ++i) {
            const QString value = ReportValueText::Automatic(ValueOf(part.fields[i]));
            anyValue = anyValue || !value.trimmed().isEmpty();
            text += value + part.pieces[i + 1];
        }
        if (!part.optional || anyValue)
            heading += text;
    }
    return heading;
}
