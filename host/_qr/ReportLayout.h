#pragma once

#include "_ger/SqlCommand.h"

#include <QList>
#include <QMap>
#include <QPageLayout>
#include <QString>

enum class TColumnAlignment { Left, Center, Right };

// How a column shows its values. Automatic follows the value's own type: dates and times as
// dates, fractions with a decimal comma, anything else as text.
enum class TColumnFormat { Automatic, Text, Date, DateTime, Number };

struct TReportColumn {
    QString field;
    QString heading;
    // Either millimetres, or a share of the width that the millimetre columns leave.
    double width = 1;
    bool widthInMillimetres = false;
    TColumnAlignment alignment = TColumnAlignment::Left;
    TColumnFormat format = TColumnFormat::Automatic;
    int decimals = 2;
};

// Rows that follow each other with the same value of `field` form a group; the query orders
// them. `heading` is printed above each group with every {FIELD} replaced by that field's value
// in the group's first row; a part between [ and ] is printed only when one of its fields has
// a value, so that "Filial {CDFILIAL}[ – {NMFILIAL}]" reads well for a branch without a name.
// `countLabel` introduces the group's row count below it.
struct TReportGroup {
    QString field;
    QString heading;
    QString countLabel;
};

// A field that the query does not give: its value is looked up, by the value of `keyField`
// in the query's row, among the values that the report's screen gives the runner for `field`
// (TReportDesignerDialog::SetLookupValues). A key without a value there shows as the key.
// Texts that the screen already holds are printed from there and are not repeated in the
// query of every dialect.
struct TReportLookup {
    QString field;
    QString keyField;
};

// A report layout: what one entry of a report's list of layouts prints.
struct TReportLayout {
    QString fileName;
    QString name;
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMap<TSqlDialect, QString> queries;
    QList<TReportColumn> columns;
    TReportGroup group;
    QList<TReportLookup> lookups;
    QString totalLabel;

    bool Grouped() const { return !group.field.isEmpty(); }
    // The query text for the engine's dialect; the default text when the layout has none for it.
    QString QueryFor(TSqlDialect dialect) const;
};
