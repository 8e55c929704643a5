#pragma once

#include <QList>
#include <QString>

struct TDemoPerson {
    QString code;
    QString name;
};

struct TDemoBranch {
    QString code; // "0001"...
    QString name;
    int registerCount;
    int openingHour;
    int closingHour;
    bool closedOnSunday;
    QList<TDemoPerson> operators;
    QList<TDemoPerson> supervisors; // who authorise the controlled operations
};

// The demonstration chain of shops and restaurants: its branches, with their opening hours,
// operators and supervisors.
class TDemoChain {
public:
    static QList<TDemoBranch> Branches();
    // The code and name of a branch's register, numbered from 1: "001", "Caixa 01".
    static QString RegisterCode(int number);
    static QString RegisterName(int number);
};
