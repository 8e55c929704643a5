#pragma once

#include "ReportLayout.h"
#include "ReportProgress.h"
#include "ReportValueText.h"
#include "_ger/QueryRows.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// The values of the layouts' lookup fields (TReportLookup): per field, its value by the key's.
using TLookupValues = QHash<QString, QHash<QString, QString>>;

// The rows of a layout's open query, read one at a time as they come from the engine, so
// that a report of any length holds only the row under way.
class TReportRows {
public:
    // Raises Exception when a field that the layout names is not in the query's result, or is a
    // lookup field without values in `lookupValues`.
    // With `progress`, the rows read are counted there, and a stop asked there ends the reading
    // (EAbort).
    TReportRows(QSqlQuery& query, const TReportLayout& layout, const TLookupValues& lookupValues,
                TReportProgress* progress = nullptr);

    const TReportLayout& Layout() const { return layout_; }
    // Where the run's progress is told, or null.
    TReportProgress* Progress() const { return progress_; }

    // Moves to the next row; false after the last.
    bool Next();
    // The rows read so far.
    int Count() const { return count_; }
    // What a run that the program was asked to end on (SIGTERM, SIGINT) says.
    static QString StoppedBySignal();
    // Raises the engine's error when reading stopped on one instead of at the end.
    void CheckFetched() const;

    QString ColumnText(int column, ReportValueText::TNumberStyle style) const;
    // The value as a spreadsheet cell keeps it.
    ReportValueText::TCell ColumnCell(int column) const;
    // What tells the current row's group from the one before.
    QString GroupKey() const;
    // The group's heading with the current row's values in place of its {FIELD} marks.
    QString GroupHeading() const;

private:
    // Where a field's value comes from: the result's column, or, for a lookup field, the
    // values looked up by that column's value.
    struct TFieldSource {
        int column = -1;
        bool looksUp = false;
        QHash<QString, QString> values;
    };
    // A stretch of the group's heading: literal pieces, each but the last followed by a field.
    struct THeadingPart {
        bool optional = false;
        QStringList pieces;
        QList<TFieldSource> fields;
    };

    int ColumnIndex(const QString& field) const;
    TFieldSource SourceOf(const QString& field) const;
    QVariant ValueOf(const TFieldSource& source) const;
    void AddHeadingPart(const QString& text, bool optional);

    QSqlQuery& query_;
    TQueryRows reader_;
    const TReportLayout& layout_;
    TLookupValues lookupValues_;
    QList<TFieldSource> columnSources_;
    TFieldSource groupSource_;
    QList<THeadingPart> headingParts_;
    TReportProgress* progress_;
    int count_ = 0;
};
