#include "UserSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace {
QString& explicitPath() {
    static QString path;
    return path;
}
} // namespace

QString TUserSettings::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/retaguarda/usuario.ini");
}

QString TUserSettings::Path() {
    return explicitPath().isEmpty() ? DefaultPath() : explicitPath();
}

void TUserSettings::SetPath(const QString& path) {
    explicitPath() = path;
}

QString TUserSettings::Text(const QString& key) {
    const QSettings settings(Path(), QSettings::IniFormat);
    // A value edited by hand with a bare comma reads as a list: it is one text all the same.
    const QVariant value = settings.value(key);
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                    : value.toString();
}

void TUserSettings::SetText(const QString& key, const QString& value) {
    QSettings settings(Path(), QSettings::IniFormat);
    settings.setValue(key, value);
}
