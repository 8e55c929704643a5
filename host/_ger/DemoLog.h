#pragma once

#include "DemoChain.h"

#include <QDate>
#include <QList>
#include <QString>

// One access-controlled operation as the point of sale logged it.
struct TDemoLogEntry {
    QString stamp; // "yyyy-MM-dd HH:mm:ss"
    const TDemoBranch* branch;
    int registerNumber;
    QString operation;
    const TDemoPerson* cashier;
    const TDemoPerson* supervisor;
    QString note; // null when there is none
};

// The demonstration log: four months of every register of every branch, up to `lastDay`,
// within opening hours, in time order. The same day always gives the same log.
class TDemoLog {
public:
    static QList<TDemoLogEntry> Generate(const QList<TDemoBranch>& branches, const QDate& lastDay);
};
