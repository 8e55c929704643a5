#pragma once

#include <QList>
#include <QString>

struct TDemoBranch {
    QString code; // "0001"...
    QString name;
    int registerCount;
};

// The demonstration chain of shops and restaurants: its branches and their cash registers, the
// suite's own tables FILIAL and CAIXA in the demonstration database.
class TDemoChain {
public:
    static QList<TDemoBranch> Branches();
    // The code and name of a branch's register, numbered from 1: "001", "Caixa 01".
    static QString RegisterCode(int number);
    static QString RegisterName(int number);
};
