#include "HostSettings.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString& explicitPath() {
    static QString path;
    return path;
}
} // namespace

QString THostSettings::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/retaguarda/retaguarda.ini");
}

QString THostSettings::Path() {
    if (!explicitPath().isEmpty())
        return explicitPath();
    const QString fromEnvironment = qEnvironmentVariable("RETAGUARDA_CONFIG");
    return fromEnvironment.isEmpty() ? DefaultPath() : fromEnvironment;
}

void THostSettings::SetPath(const QString& path) {
    explicitPath() = path;
}

std::unique_ptr<QSettings> THostSettings::Open() {
    return std::make_unique<QSettings>(Path(), QSettings::IniFormat);
}

QString THostSettings::Value(const QString& key, const QString& fallback) {
    return Open()->value(key, fallback).toString();
}

bool THostSettings::OneBranchInstallation() {
    return Open()->value(QStringLiteral("installation/one_branch"), false).toBool();
}

QString THostSettings::CurrentBranch() {
    return Value(QStringLiteral("installation/branch"));
}

QString THostSettings::PackagesFolder() {
    return Value(QStringLiteral("packages/folder"));
}

QString THostSettings::HelpFolder() {
    return Value(QStringLiteral("help/folder"));
}
