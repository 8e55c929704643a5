/*
 * A dialect's own entry wins even when empty; otherwise Default's text answers.
 */
#include "ReportLayout.h"

QString TReportLayout::QueryFor(TSqlDialect dialect) const {
    return queries.value(dialect, queries.value(TSqlDialect::Default));
}
