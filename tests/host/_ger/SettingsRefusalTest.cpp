/*
 * Starts the data module on settings files that are broken, missing or absent and checks the
 * message it is refused with or the database it opens. The fixture first points the data and
 * configuration folders into its temporary folder, so the default files lie there too. A refusal
 * test writes or names a file, sets the path or the environment variable and calls Refusal, which
 * also checks that nothing was opened instead and that the existing database kept its bytes.
 */
#include "GerTestSupport.h"

#include "_ger/ADOConnection.h"
#include "_ger/DBGeral.h"
#include "_ger/DemoDatabase.h"
#include "_rtl/HostSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {
// A settings file that cannot be used is refused with one message that names the file, the
// section and the key, and says what is expected; no database is opened instead, least of all
// the demonstration.
class GerSettingsRefusal : public GerSettingsTest {
protected:
    void SetUp() override {
        // Taken before the overrides below; TearDown puts the values back by their index, so both
        // must keep this order.
        saved_ = {qgetenv("XDG_DATA_HOME"), qgetenv("XDG_CONFIG_HOME"), qgetenv("RETAGUARDA_CONFIG")};
        qputenv("XDG_DATA_HOME", PathIn("dados").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", PathIn("config").toLocal8Bit());
        database_ = PathIn("loja.db");
        TDemoDatabase::Write(database_);
        // The bytes as first written, which Refusal compares with the file after each refused
        // start.
        content_ = ReadBytes(database_);
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", saved_[0]);
        qputenv("XDG_CONFIG_HOME", saved_[1]);
        // qgetenv gives an empty array for an unset variable, so an empty saved value means that
        // the variable is removed again.
        saved_[2].isEmpty() ? qunsetenv("RETAGUARDA_CONFIG") : qputenv("RETAGUARDA_CONFIG", saved_[2]);
        GerSettingsTest::TearDown();
    }

    // Opens the data module as the program does at start; returns the message it was refused with.
    QString Refusal() {
        TdtmDBGeral module;
        const QString message = FailureOf([&] { module.OpenFromSettings(); });
        EXPECT_FALSE(module.Connected());
        EXPECT_FALSE(QFileInfo::exists(TdtmDBGeral::DefaultDatabasePath())) << "no demonstration instead";
        EXPECT_EQ(ReadBytes(database_), content_);
        return message;
    }

    // Writes `text` as the settings file, with {db} standing for a database that exists.
    QString WriteFile(const QString& name, QString text) {
        // A name may hold folders, as config/retaguarda/retaguarda.ini does; QFile creates none,
        // so they are made before the write.
        const QString path = PathIn(name);
        QDir().mkpath(QFileInfo(path).path());
        WriteBytes(path, text.replace(QStringLiteral("{db}"), database_).toUtf8());
        return path;
    }

    QString database_;
    QByteArray content_;
    QList<QByteArray> saved_;
};

TEST_F(GerSettingsRefusal, AFileThatCannotBeUsedIsRefusedNamingFileSectionAndKey) {
    struct Case {
        const char* name;
        const char* settings;
        QStringList expected; // besides the file's path
    };
    const Case cases[] = {
        {"no [database]",
         "[installation]\none_branch=false\n",
         {"seção [database]", "chave database", "engine"}},
        {"unknown key",
         "[database]\ndatabase={db}\nhots=servidor\n",
         {"seção [database]", "chave hots", "não é conhecida", "host"}},
        {"unknown section",
         "[Database]\nengine=sqlite\ndatabase={db}\n",
         {"seção [Database]", "chave engine", "não é conhecida", "[database]", "minúsculas"}},
        {"key in the wrong case",
         "[database]\nEngine=sqlite\ndatabase={db}\n",
         {"seção [database]", "chave Engine", "minúsculas", "engine"}},
        {"bad port",
         "[database]\nengine=firebird\ndatabase=/dados/loja.fdb\nport=30a0\n",
         {"seção [database]", "chave port", "\"30a0\"", "1 a 65535"}},
        {"unknown engine",
         "[database]\nengine=postgres\ndatabase={db}\n",
         {"seção [database]", "chave engine", "\"postgres\"", "sqlite, firebird, odbc ou mariadb"}},
        {"no database named", "[database]\nengine=sqlite\n", {"seção [database]", "chave database"}},
        {"one branch not true or false",
         "[database]\ndatabase={db}\n[installation]\none_branch=sim\n",
         {"seção [installation]", "chave one_branch", "\"sim\"", "true", "false"}},
        {"one branch without its code",
         "[database]\ndatabase={db}\n[installation]\none_branch=true\n",
         {"seção [installation]", "chave branch", "obrigatório"}},
        {"branch code with a comma",
         "[database]\ndatabase={db}\n[installation]\nbranch=0001,0002\n",
         {"seção [installation]", "chave branch", "\"0001,0002\""}},
        {"missing folder",
         "[database]\ndatabase={db}\n[reports]\nfolder=/nao/existe/layouts\n",
         {"seção [reports]", "chave folder", "\"/nao/existe/layouts\"", "não existe"}},
        {"a line that is no key",
         "[database]\ndatabase={db}\nengine firebird\n",
         {"seção [database]", "chave engine firebird", "linha 3"}},
        {"a key outside any section",
         "database={db}\n[database]\nengine=sqlite\n",
         {"chave database", "linha 1", "fora de uma seção"}},
        {"a key twice",
         "[database]\ndatabase={db}\nengine=sqlite\ndatabase=/outro.db\n",
         {"seção [database]", "chave database", "mais de uma vez", "linha 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile(QStringLiteral("retaguarda.ini"), QString::fromUtf8(c.settings));
        THostSettings::SetPath(path);
        const QString message = Refusal();
        ExpectContainsAll(message, QStringList{QStringLiteral("\"%1\"").arg(path)} + c.expected);
        // Two messages joined into one would repeat this phrase, which a single message holds
        // once.
        EXPECT_EQ(message.count(QStringLiteral("arquivo de configuração")), 1) << "one message";
    }
}

TEST_F(GerSettingsRefusal, ANamedFileThatIsMissingIsRefusedWhoeverNamedIt) {
    const QString missing = PathIn("nao-existe.ini");
    THostSettings::SetPath(missing);
    ExpectContainsAll(Refusal(), {"\"" + missing + "\"", "--config", "não existe", "banco de demonstração"});

    // Cleared so that the environment variable alone names the file; the message then has to tell
    // of the variable, where the first told of --config.
    THostSettings::SetPath(QString());
    qputenv("RETAGUARDA_CONFIG", missing.toLocal8Bit());
    ExpectContainsAll(Refusal(), {"\"" + missing + "\"", "RETAGUARDA_CONFIG", "não existe"});

    // The path of the folder itself exists, so this refusal rests on its being a folder and not on
    // absence.
    qputenv("RETAGUARDA_CONFIG", PathIn(".").toLocal8Bit());
    ExpectContainsAll(Refusal(), {"é uma pasta"});
}

TEST_F(GerSettingsRefusal, TheDefaultFileIsRefusedAlikeWhenBroken) {
    const QString path =
        WriteFile(QStringLiteral("config/retaguarda/retaguarda.ini"), "[database]\nhots=x\n");
    // SetPath is not called here. Both assertions make sure that the file just written is the one
    // found by default, or the refusal below could concern another.
    ASSERT_EQ(THostSettings::DefaultPath(), path);
    ASSERT_EQ(THostSettings::Source(), THostSettings::TSource::Default);
    ExpectContainsAll(Refusal(), {"\"" + path + "\"", "chave hots"});
}

TEST_F(GerSettingsRefusal, WithNoFileAtAllTheDemonstrationOpensAndSaysSo) {
    TdtmDBGeral module;
    module.OpenFromSettings();
    EXPECT_TRUE(module.IsDemonstration());
    EXPECT_TRUE(QFileInfo::exists(TdtmDBGeral::DefaultDatabasePath()));
    module.Close();

    // A file that names a database opens that one, and only a demonstration file says it is one.
    THostSettings::SetPath(WriteFile(QStringLiteral("retaguarda.ini"), "[database]\ndatabase={db}\n"));
    // TDemoDatabase wrote this file too, so the answer comes from what the file holds and not from
    // where it lies.
    module.OpenFromSettings();
    EXPECT_TRUE(module.IsDemonstration()) << "a demonstration file under another name";
    module.Close();
    // The shop's own database: the same tables, without the demonstration's mark.
    const QString ownData = PathIn("propria.db");
    TDemoDatabase::Write(ownData);
    {
        // The block ends this connection's life before the module opens the same file.
        TADOConnection connection;
        connection.Open({"QSQLITE", {}, -1, ownData, {}, {}, {}});
        ASSERT_TRUE(QSqlQuery(connection.Database()).exec("PRAGMA application_id = 0"));
    }
    THostSettings::SetPath(
        WriteFile(QStringLiteral("retaguarda.ini"), "[database]\ndatabase=" + ownData + "\n"));
    module.OpenFromSettings();
    EXPECT_FALSE(module.IsDemonstration());
}
} // namespace
