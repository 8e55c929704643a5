#include "ReportRows.h"

#include "_rtl/Exceptions.h"

#include <QRegularExpression>
#include <QSqlRecord>

TReportRows::TReportRows(QSqlQuery& query, const TReportLayout& layout)
    : query_(query)
    , reader_(query)
    , layout_(layout) {
    for (const TReportColumn& column : layout.columns)
        columnIndexes_ << FieldIndex(column.field);
    if (!layout.Grouped())
        return;
    groupIndex_ = FieldIndex(layout.group.field);
    static const QRegularExpression mark(QStringLiteral(R"(\{([^{}]+)\})"));
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : mark.globalMatch(layout.group.heading)) {
        headingPieces_ << layout.group.heading.mid(from, match.capturedStart() - from);
        headingFields_ << FieldIndex(match.captured(1));
        from = match.capturedEnd();
    }
    headingPieces_ << layout.group.heading.mid(from);
    headingFields_ << -1;
}

int TReportRows::FieldIndex(const QString& field) const {
    const int index = query_.record().indexOf(field);
    if (index < 0)
        throw Exception(QStringLiteral("O campo \"%1\" do layout \"%2\" não está no resultado da consulta.")
                            .arg(field, layout_.name));
    return index;
}

bool TReportRows::Next() {
    if (!reader_.Next())
        return false;
    ++count_;
    return true;
}

void TReportRows::CheckFetched() const {
    reader_.CheckFetched();
}

QString TReportRows::ColumnText(int column, ReportValueText::TNumberStyle style) const {
    return ReportValueText::Format(layout_.columns[column], reader_.Value(columnIndexes_[column]), style);
}

QString TReportRows::GroupKey() const {
    return reader_.Value(groupIndex_).toString();
}

QString TReportRows::GroupHeading() const {
    QString heading;
    for (qsizetype i = 0; i < headingPieces_.size(); ++i) {
        heading += headingPieces_[i];
        if (headingFields_[i] >= 0)
            heading += ReportValueText::Automatic(reader_.Value(headingFields_[i]));
    }
    return heading;
}
