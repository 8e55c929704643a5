#pragma once

#include "BatchOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

// A filter of a report screen as a batch run sets it: the option that gives its codes, the
// screen's list choice and lookup button (by their names on the screen), and how a refusal
// says that a code is not one of the dimension's.
struct TBatchFilter {
    QString option;
    std::optional<QString> TBatchOptions::*codes;
    QString listChoice;
    QString lookupButton;
    // "não é uma filial cadastrada", "não são filiais cadastradas"
    QString notOne;
    QString notAny;
    // The filter whose chosen codes narrow this one's lookup (the registers of the chosen
    // branches), and what the refusal says then.
    QString narrowedBy;
    QString narrowedText;
};

// A report that runs in batch: the package and the screen that run it, its filters in the
// order a user sets them, and its period's date edits.
struct TBatchReport {
    QString code;
    QString package;
    QString screenCaption;
    QList<TBatchFilter> filters;
    QString startDate;
    QString endDate;
};

namespace BatchReports {

// The report of this code, its letter case aside; nullptr when none runs in batch.
const TBatchReport* Find(const QString& code);
QStringList Codes();

} // namespace BatchReports
