#pragma once

#include <QString>
#include <QStringList>

// What the host was asked to do on its command line.
struct THostOptions {
    bool help = false;
    bool listPackages = false;
    QString openPackage;  // --abrir
    QString demoDatabase; // --demo-db
    QString settingsFile; // --config
    QString error;        // a command line that cannot be understood
};

THostOptions ParseCommandLine(const QStringList& arguments);
QString HelpText();
