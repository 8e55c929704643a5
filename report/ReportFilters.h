#pragma once

#include <QList>
#include <QString>

class QRadioButton;
class TfrmLogCtrlAces;

// A filter dimension as the report commands see it: the parameter pair that carries it into
// the report's query, the list choice that tells list from all, the module choice string with
// the picked codes, and how the report names it.
struct TReportFilter {
    QString listParam;
    QString allParam;
    QRadioButton* listChoice;
    const QString* choices;
    // Catalogue keys: the refusal while the list is empty, and the dimension's name.
    QString emptyListKey;
    QString nameKey;
    // What the heading says when every value is wanted.
    QString allText;
};

// Branch, cash register and operation, in the order in which they are checked and bound.
QList<TReportFilter> ReportFilters(const TfrmLogCtrlAces& screen);
