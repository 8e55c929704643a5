#pragma once

#include "BatchOptions.h"

#include <QString>
#include <QStringList>

// What the host was asked to do on its command line.
struct THostOptions {
    bool help = false;
    bool listPackages = false;
    QString openPackage;  // --abrir
    QString demoDatabase; // --demo-db
    QString settingsFile; // --config
    TBatchOptions batch;  // --relatorio and its options
    QString error;        // a command line that cannot be understood
};

THostOptions ParseCommandLine(const QStringList& arguments);
QString HelpText();
