#pragma once

#include "ReportLayout.h"
#include "ReportValueText.h"
#include "_ger/QueryRows.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// The rows of a layout's open query, read one at a time as they come from the engine, so
// that a report of any length holds only the row under way.
class TReportRows {
public:
    // Raises Exception when a field that the layout names is not in the query's result.
    TReportRows(QSqlQuery& query, const TReportLayout& layout);

    const TReportLayout& Layout() const { return layout_; }

    // Moves to the next row; false after the last.
    bool Next();
    // The rows read so far.
    int Count() const { return count_; }
    // Raises the engine's error when reading stopped on one instead of at the end.
    void CheckFetched() const;

    QString ColumnText(int column, ReportValueText::TNumberStyle style) const;
    // What tells the current row's group from the one before.
    QString GroupKey() const;
    // The group's heading with the current row's values in place of its {FIELD} marks.
    QString GroupHeading() const;

private:
    int FieldIndex(const QString& field) const;

    QSqlQuery& query_;
    TQueryRows reader_;
    const TReportLayout& layout_;
    QList<int> columnIndexes_;
    int groupIndex_ = -1;
    // The heading cut at its {FIELD} marks: literal pieces, each followed by a field's index
    // (-1 after the last piece).
    QStringList headingPieces_;
    QList<int> headingFields_;
    int count_ = 0;
};
