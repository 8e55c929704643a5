/*
 * Reads the [database] section of the host's settings file into a TConnectionSettings.
 * FromHostSettings fetches each value as text through Text, and the Parse functions turn the
 * engine, port and lock wait into checked values. A value that cannot be used ends in Refuse,
 * which does not return, so no parser hands back a half-valid result. The password is fetched
 * last, because reading it from the environment also removes it from there.
 */
#include "ConnectionSettings.h"

#include "PasswordFile.h"
#include "SecretScrub.h"
#include "_rtl/HostSettings.h"
#include "_rtl/ProcessSecrets.h"

#include <QSettings>

namespace {
// Builds the QSettings path of a setting in its group: "port" becomes "database/port".
QString Key(const char* name) {
    return QStringLiteral("database/") + QLatin1String(name);
}

QString Text(const QSettings& settings, const char* name) {
    return THostSettings::Text(settings, Key(name));
}

// The noreturn promise lets ParseEngine end on a call to this without returning a value, so the
// call inside must never come back.
[[noreturn]] void Refuse(const char* key, const QString& problem) {
    THostSettings::Refuse(QStringLiteral("database"), QLatin1String(key), problem);
}

TDatabaseEngine ParseEngine(const QString& text) {
    // Only the comparison is in lower case, so "Firebird" and "FIREBIRD" both match; the refusal
    // below quotes the text as it was typed.
    const QString engine = text.toLower();
    if (engine.isEmpty() || engine == QLatin1String("sqlite"))
        return TDatabaseEngine::SQLite;
    if (engine == QLatin1String("firebird"))
        return TDatabaseEngine::Firebird;
    if (engine == QLatin1String("odbc"))
        return TDatabaseEngine::ODBC;
    if (engine == QLatin1String("mariadb"))
        return TDatabaseEngine::MariaDB;
    Refuse("engine",
           QStringLiteral("o mecanismo de banco de dados \"%1\" não é conhecido; use sqlite, firebird, "
                          "odbc ou mariadb")
               .arg(text));
}

int ParsePort(const QString& text) {
    // 0 stands for "no port given", which is why a typed 0 is refused below instead of being taken
    // for the default.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int port = text.toInt(&ok);
    // "33o6" fails the conversion; "70000" converts but is above the range.
    if (!ok || port < 1 || port > 65535)
        Refuse("port", QStringLiteral("a porta \"%1\" não é válida; use um número de 1 a 65535").arg(text));
    return port;
}

QString ReadPassword(const QSettings& settings) {
    const QString variable = Text(settings, "password_env");
    const QString file = Text(settings, "password_file");
    // Checked before either source is read, so a refusal here leaves the environment variable in
    // place.
    if (!variable.isEmpty() && !file.isEmpty())
        Refuse("password_file",
               QStringLiteral("as chaves password_env e password_file estão ambas preenchidas; "
                              "use só uma delas"));
    if (!file.isEmpty())
        return ReadPasswordFile(file);
    if (variable.isEmpty())
        return {};
    const QByteArray name = variable.toLocal8Bit();
    // A variable that is set but empty passes and gives an empty password. Reading the same
    // variable a second time in one process is refused here, since the first read removed it.
    if (!qEnvironmentVariableIsSet(name.constData()))
        Refuse("password_env",
               QStringLiteral("a variável de ambiente \"%1\" não está definida; ela é lida uma vez, "
                              "ao conectar, e retirada do ambiente em seguida")
                   .arg(variable));
    const QString password = qEnvironmentVariable(name.constData());
    // The value is copied first; after this call the returned string is what the program has left
    // of it.
    ProcessSecrets::ForgetEnvironmentVariable(name);
    return password;
}

int ParseLockWait(const QString& text) {
    if (text.isEmpty())
        return TConnectionSettings::defaultLockWaitSeconds;
    bool ok = false;
    const int seconds = text.toInt(&ok);
    // Unlike the port, 0 is a valid answer here; 300 is accepted and 301 refused.
    if (!ok || seconds < 0 || seconds > TConnectionSettings::maxLockWaitSeconds)
        Refuse("lock_wait",
               QStringLiteral("a espera \"%1\" não é válida; use um número de segundos de 0 a %2")
                   .arg(text)
                   .arg(TConnectionSettings::maxLockWaitSeconds));
    return seconds;
}
} // namespace

TConnectionSettings TConnectionSettings::FromHostSettings() {
    TConnectionSettings result;
    THostSettings::Check();
    // No settings file at all: the default SQLite file, the demonstration database.
    if (!THostSettings::FileInUse())
        return result;
    const auto settings = THostSettings::Open();
    result.engine_ = ParseEngine(Text(*settings, "engine"));
    result.host_ = Text(*settings, "host");
    result.port_ = ParsePort(Text(*settings, "port"));
    result.database_ = Text(*settings, "database");
    result.user_ = Text(*settings, "user");
    result.lockWaitSeconds_ = ParseLockWait(Text(*settings, "lock_wait"));
    // Read after the engine, port and lock wait have been accepted, so a mistake in one of those
    // does not use up the environment variable.
    result.password_ = ReadPassword(*settings);
    // A settings file names the database to work on: never the demonstration in its place.
    if (result.database_.isEmpty())
        Refuse("database",
               QStringLiteral("o banco de dados não foi indicado; escreva aqui o arquivo do banco "
                              "(sqlite, firebird), a fonte de dados (odbc) ou o banco no servidor "
                              "(mariadb)"));
    return result;
}

QString TConnectionSettings::Scrub(const QString& text) const {
    return ScrubSecret(text, password_);
}
