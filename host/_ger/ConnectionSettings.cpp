#include "ConnectionSettings.h"

#include "PasswordFile.h"
#include "SecretScrub.h"
#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"

#include <QSettings>

namespace {
QString Key(const char* name) {
    return QStringLiteral("database/") + QLatin1String(name);
}

// The INI format reads an unquoted comma as a list separator; a path such as "a,b.db" is
// one text all the same.
QString Text(const QSettings& settings, const char* name) {
    const QVariant value = settings.value(Key(name));
    const QString text =
        value.typeId() == QMetaType::QStringList ? value.toStringList().join(',') : value.toString();
    return text.trimmed();
}

[[noreturn]] void Refuse(const QString& message) {
    throw Exception(message + QStringLiteral(" (arquivo de configuração \"%1\")").arg(THostSettings::Path()));
}

TDatabaseEngine ParseEngine(const QString& text) {
    const QString engine = text.toLower();
    if (engine.isEmpty() || engine == QLatin1String("sqlite"))
        return TDatabaseEngine::SQLite;
    if (engine == QLatin1String("firebird"))
        return TDatabaseEngine::Firebird;
    if (engine == QLatin1String("odbc"))
        return TDatabaseEngine::ODBC;
    if (engine == QLatin1String("mariadb"))
        return TDatabaseEngine::MariaDB;
    Refuse(QStringLiteral("O mecanismo de banco de dados \"%1\" da chave engine da seção [database] não é "
                          "conhecido; use sqlite, firebird, odbc ou mariadb.")
               .arg(text));
}

int ParsePort(const QString& text) {
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        Refuse(
            QStringLiteral("A porta \"%1\" da chave port da seção [database] não é válida; use um número de "
                           "1 a 65535.")
                .arg(text));
    return port;
}

QString ReadPassword(const QSettings& settings) {
    if (settings.contains(Key("password")))
        Refuse(QStringLiteral(
            "A chave password da seção [database] não é aceita: a senha não pode ficar gravada "
            "no arquivo de configuração. Retire-a e use password_env (o nome de uma variável "
            "de ambiente que contém a senha) ou password_file (um arquivo legível só pelo "
            "seu dono que contém a senha)."));
    const QString variable = Text(settings, "password_env");
    const QString file = Text(settings, "password_file");
    if (!variable.isEmpty() && !file.isEmpty())
        Refuse(QStringLiteral("As chaves password_env e password_file da seção [database] estão ambas "
                              "preenchidas; use só uma delas."));
    if (!file.isEmpty())
        return ReadPasswordFile(file);
    if (variable.isEmpty())
        return {};
    if (!qEnvironmentVariableIsSet(variable.toLocal8Bit().constData()))
        Refuse(QStringLiteral("A variável de ambiente \"%1\", indicada na chave password_env da seção "
                              "[database], não está definida.")
                   .arg(variable));
    return qEnvironmentVariable(variable.toLocal8Bit().constData());
}
} // namespace

TConnectionSettings TConnectionSettings::FromHostSettings() {
    const auto settings = THostSettings::Open();
    TConnectionSettings result;
    result.engine_ = ParseEngine(Text(*settings, "engine"));
    result.host_ = Text(*settings, "host");
    result.port_ = ParsePort(Text(*settings, "port"));
    result.database_ = Text(*settings, "database");
    result.user_ = Text(*settings, "user");
    result.password_ = ReadPassword(*settings);
    return result;
}

QString TConnectionSettings::Scrub(const QString& text) const {
    return ScrubSecret(text, password_);
}
