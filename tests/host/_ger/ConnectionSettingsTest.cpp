/*
 * Checks how connection settings are read from the host settings file, which passwords sources are
 * accepted, and what the messages say when a setting is refused. Most tests write a settings text,
 * call FromHostSettings and look at the resulting object or at the text of the failure. Passwords
 * come from an environment variable or a separate file, never from the settings themselves, and
 * the tests check that refusals do not repeat them. The environment is shared by the whole
 * process, so the fixture clears its variable after each test.
 */
#include "GerTestSupport.h"

#include "_ger/ADOConnection.h"
#include "_ger/ConnectionSettings.h"

#include <QFile>

namespace {
const char* const passwordVariable = "GER_TEST_PASSWORD";

class GerConnectionSettingsTest : public GerSettingsTest {
protected:
    void TearDown() override {
        // Most tests here never set the variable, and unsetting an absent one does no harm; it
        // matters when a test ends before the settings have consumed it.
        qunsetenv(passwordVariable);
        GerSettingsTest::TearDown();
    }

    // Returns the path for use in `password_file`. The permissions are set after writing, so they
    // do not depend on the umask the file was created under.
    QString WritePasswordFile(const QByteArray& content, QFile::Permissions permissions) {
        const QString path = PathIn(QStringLiteral("senha.txt"));
        WriteBytes(path, content);
        EXPECT_TRUE(QFile::setPermissions(path, permissions));
        return path;
    }
};

TEST_F(GerConnectionSettingsTest, ReadsTheDatabaseSection) {
    struct Case {
        const char* settings;
        TDatabaseEngine engine;
        const char* host;
        int port;
        const char* database;
        const char* user;
    };
    // The two engines differ in each field, so a value left over from the first round would show
    // in the second.
    const Case cases[] = {
        {"engine=Firebird\nhost=db.loja.local\nport=3050\ndatabase=/dados/retaguarda.fdb\nuser=RETAG\n",
         TDatabaseEngine::Firebird, "db.loja.local", 3050, "/dados/retaguarda.fdb", "RETAG"},
        {"engine=MariaDB\nhost=127.0.0.1\nport=3306\ndatabase=retaguarda\nuser=retag\n",
         TDatabaseEngine::MariaDB, "127.0.0.1", 3306, "retaguarda", "retag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteSettings(c.settings);
        const TConnectionSettings settings = TConnectionSettings::FromHostSettings();
        EXPECT_EQ(settings.Engine(), c.engine);
        EXPECT_EQ(settings.Host(), c.host);
        EXPECT_EQ(settings.Port(), c.port);
        EXPECT_EQ(settings.Database(), c.database);
        EXPECT_EQ(settings.User(), c.user);
        // Neither case names a password source, and that gives an empty password, not a failure.
        EXPECT_TRUE(settings.Password().isEmpty());
    }
}

TEST_F(GerConnectionSettingsTest, NoSettingsFileMeansTheDefaultSQLiteFile) {
    // Nothing is written first, so this reads with no settings file present. The database stays
    // empty here, which leaves the choice of the default path to the code that opens it.
    const TConnectionSettings settings = TConnectionSettings::FromHostSettings();
    EXPECT_EQ(settings.Engine(), TDatabaseEngine::SQLite);
    EXPECT_TRUE(settings.Database().isEmpty());
}

TEST_F(GerConnectionSettingsTest, PasswordFromEnvironmentVariable) {
    qputenv(passwordVariable, "s3nh@ do ambiente");
    WriteSettings(
        QStringLiteral("engine=odbc\ndatabase=RETAGUARDA\npassword_env=%1\n").arg(passwordVariable));
    EXPECT_EQ(TConnectionSettings::FromHostSettings().Password(), "s3nh@ do ambiente");
    // Read once and gone: nothing started from here inherits it.
    EXPECT_FALSE(qEnvironmentVariableIsSet(passwordVariable));
    // The same settings fail the second time because the first read removed the variable. The
    // message has to say so, or the user would look for a variable that was in fact set.
    ExpectContainsAll(FailureOf([] { TConnectionSettings::FromHostSettings(); }),
                      {passwordVariable, "não está definida", "retirada do ambiente"});
}

TEST_F(GerConnectionSettingsTest, LockWaitInSecondsWithTenByDefault) {
    // No line gives 10, a written 0 is kept as 0 and not taken for absent, and the space before 45
    // is ignored.
    const std::pair<const char*, int> cases[] = {{"", 10}, {"lock_wait=0\n", 0}, {"lock_wait= 45\n", 45}};
    for (const auto& [line, seconds] : cases) {
        SCOPED_TRACE(line);
        WriteSettings(QStringLiteral("database=/dados/loja.db\n") + line);
        EXPECT_EQ(TConnectionSettings::FromHostSettings().LockWaitSeconds(), seconds);
    }
}

TEST_F(GerConnectionSettingsTest, PasswordFromOwnerOnlyFile) {
    // Only the first line counts, and its Windows line ending is cut off whole: a `\r` left behind
    // would become part of the password.
    const QString file =
        WritePasswordFile("s3nh@-do-arquivo\r\nsegunda linha\n", QFile::ReadOwner | QFile::WriteOwner);
    WriteSettings(QStringLiteral("engine=firebird\ndatabase=/dados/loja.fdb\npassword_file=%1\n").arg(file));
    EXPECT_EQ(TConnectionSettings::FromHostSettings().Password(), "s3nh@-do-arquivo");
}

TEST_F(GerConnectionSettingsTest, GroupReadablePasswordFileRefusedWithoutItsContent) {
    // ReadGroup is the one difference from the accepted file's permissions, so the refusal can
    // only come from it.
    const QString file =
        WritePasswordFile("s3nh@-exposta\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    WriteSettings(QStringLiteral("engine=firebird\ndatabase=/dados/loja.fdb\npassword_file=%1\n").arg(file));
    const QString message = FailureOf([] { TConnectionSettings::FromHostSettings(); });
    ExpectContainsAll(message, {file, "grupo"});
    // The message names the file and the group but not the password; the shared beginning `s3nh@`
    // is enough to catch even a partly shown one.
    EXPECT_FALSE(message.contains("s3nh@")) << message.toStdString();
}

// One refused settings text with the fragments its message must hold. The expected fragments are
// searched for one by one, so the wording between them is free to change.
struct TRefusedCase {
    const char* name;
    const char* databaseSection;
    QStringList expected;
    const char* secret; // when given, must not show in the message
};

// GoogleTest finds this overload by argument lookup and prints the name, where it would otherwise
// dump the bytes of the struct.
void PrintTo(const TRefusedCase& refused, std::ostream* out) {
    *out << refused.name;
}

// Takes the plain settings fixture, because no case here sets the password variable.
class GerRefusedSettingsTest : public GerSettingsTest, public ::testing::WithParamInterface<TRefusedCase> {};

TEST_P(GerRefusedSettingsTest, RefusedNamingTheSetting) {
    WriteSettings(GetParam().databaseSection);
    const QString message = FailureOf([] { TConnectionSettings::FromHostSettings(); });
    ExpectContainsAll(message, GetParam().expected);
    // Only the password cases carry a secret; nullptr marks the others and must not reach
    // contains.
    if (GetParam().secret != nullptr) {
        EXPECT_FALSE(message.contains(GetParam().secret)) << message.toStdString();
    }
}

// The password key is refused in any letter case and in another section too, and the message
// repeats it as written, PASSWORD or Password, so that the user can find it. 301 lies just past
// the limit of 300. The last argument turns each name into part of the test's name, so names must
// be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GerRefusedSettingsTest,
    ::testing::Values(
        TRefusedCase{"PasswordKey",
                     "engine=firebird\npassword=segredo123\n",
                     {"password", "password_env", "password_file"},
                     "segredo123"},
        TRefusedCase{"PasswordKeyInCapitals",
                     "engine=firebird\nPASSWORD=segredo123\n",
                     {"chave PASSWORD", "password_env", "password_file"},
                     "segredo123"},
        TRefusedCase{"PasswordKeyInAnotherSection",
                     "engine=firebird\n[installation]\nPassword=segredo123\n",
                     {"seção [installation]", "chave Password", "password_env"},
                     "segredo123"},
        TRefusedCase{
            "LockWaitNotSeconds", "lock_wait=dez\n", {"chave lock_wait", "\"dez\"", "0 a 300"}, nullptr},
        TRefusedCase{
            "LockWaitTooLong", "lock_wait=301\n", {"chave lock_wait", "\"301\"", "0 a 300"}, nullptr},
        TRefusedCase{"UnknownEngine",
                     "engine=mysql\n",
                     {"\"mysql\"", "sqlite", "firebird", "odbc", "mariadb"},
                     nullptr},
        TRefusedCase{
            "UnsetPasswordVariable", "password_env=GER_TEST_NOT_SET\n", {"GER_TEST_NOT_SET"}, nullptr},
        TRefusedCase{"MissingPasswordFile",
                     "password_file=/nao/existe/senha\n",
                     {"/nao/existe/senha", "não existe"},
                     nullptr}),
    [](const ::testing::TestParamInfo<TRefusedCase>& info) { return std::string(info.param.name); });

TEST_F(GerConnectionSettingsTest, ScrubTakesThePasswordOutOfMessages) {
    qputenv(passwordVariable, "pa$$w0rd");
    WriteSettings(
        QStringLiteral("engine=odbc\ndatabase=RETAGUARDA\npassword_env=%1\n").arg(passwordVariable));
    // The password stands twice, once after `PWD=` and once in brackets, so replacing just the
    // first would fail. Its `$` signs would also upset a replacement that treated it as a pattern.
    const QString scrubbed =
        TConnectionSettings::FromHostSettings().Scrub("login failed: PWD=pa$$w0rd;UID=retag (pa$$w0rd)");
    EXPECT_FALSE(scrubbed.contains("pa$$w0rd")) << scrubbed.toStdString();
    // The text around the password survives, so the message still tells what failed.
    EXPECT_TRUE(scrubbed.startsWith("login failed: PWD=*")) << scrubbed.toStdString();
}

// An ODBC connection string may carry the password; a failed open must not show it.
TEST(GerConnectionTest, FailedOpenKeepsThePasswordOutOfTheMessage) {
    TADOConnection connection;
    TConnectionParams params;
    params.driverName = "QODBC";
    params.databaseName = "DSN=RETAGUARDA_INEXISTENTE;UID=retag;PWD=pa$$w0rd";
    // The password is given on its own as well as inside the connection string, where the failure
    // could otherwise repeat it.
    params.password = "pa$$w0rd";
    const QString message = FailureOf([&] { connection.Open(params); });
    EXPECT_TRUE(message.contains("ODBC")) << message.toStdString();
    EXPECT_FALSE(message.contains("pa$$w0rd")) << message.toStdString();
    EXPECT_FALSE(connection.Connected());
}
} // namespace
