/*
 * Opens the data module against files in a temporary folder and checks which it accepts, which it
 * refuses and what is left on disk afterwards. A file named in the settings has to exist and hold
 * the suite's tables; only the default file, used when no settings name one, is created on demand.
 * XDG_DATA_HOME is redirected for each test, so the default path falls inside the same folder and
 * the user's own data is not touched.
 */
#include "GerTestSupport.h"

#include "_ger/DBGeral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

namespace {
// Points the user's data folder, where the default database lives, into the test's folder.
class GerDataModuleTest : public GerSettingsTest {
protected:
    void SetUp() override {
        GerSettingsTest::SetUp();
        // Saved before it is replaced, so that TearDown can hand the old value back to whatever
        // runs next in the process.
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", PathIn("dados").toLocal8Bit());
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", savedDataHome_);
        GerSettingsTest::TearDown();
    }

    QStringList FilesIn(const QString& folder) const {
        // Hidden files are listed too, so a journal or temporary file left by an open would show.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QByteArray savedDataHome_;
};

int BranchCount(const TdtmDBGeral& module) {
    QSqlQuery query(module.adcGeral->Database());
    EXPECT_TRUE(query.exec("SELECT COUNT(*) FROM FILIAL") && query.next());
    return query.value(0).toInt();
}

// An SQLite database of some other program's, with a table of its own.
QByteArray ForeignDatabase(const QString& path) {
    {
        // The inner block destroys the query and the handle before removeDatabase, which warns and
        // breaks open queries when a connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec("CREATE TABLE CLIENTES (CODIGO INTEGER PRIMARY KEY, NOME TEXT)"));
        EXPECT_TRUE(query.exec("INSERT INTO CLIENTES VALUES (1, 'Maria')"));
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign");
    // Read after the connection is closed, so these are the final bytes to compare with.
    return ReadBytes(path);
}

TEST_F(GerDataModuleTest, AFileThatIsNotASuiteDatabaseIsRefusedAndLeftUnchanged) {
    struct Case {
        const char* name;
        // Writes the file and returns the bytes it must still hold after the refusal.
        std::function<QByteArray(const QString& path)> write;
        QStringList expected;
    };
    const Case cases[] = {
        {"text file",
         [](const QString& path) {
             // Repeated to 6200 bytes, well past the 100-byte header by which SQLite recognises a
             // database.
             WriteBytes(path, QByteArray("isto não é um banco de dados\n").repeated(200));
             return ReadBytes(path);
         },
         {"SQLite", "o arquivo não é um banco de dados", "(file is not a database)"}},
        {"empty file",
         [](const QString& path) {
             // SQLite opens a zero-length file as a new, empty database, so this case has to be
             // caught by a check of the module's own.
             WriteBytes(path, QByteArray());
             return QByteArray();
         },
         {"não é um banco de dados da retaguarda", "vazio"}},
        {"another program's database",
         ForeignDatabase,
         {"não é um banco de dados da retaguarda", "FILIAL e CAIXA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathIn("notas.db");
        // All cases use one path, so the file of the case before is removed first.
        QFile::remove(path);
        const QByteArray content = c.write(path);
        WriteSettings(QStringLiteral("engine=sqlite\ndatabase=%1\n").arg(path));

        TdtmDBGeral module;
        const QString message = FailureOf([&] { module.OpenFromSettings(); });
        ExpectContainsAll(message, QStringList{path} + c.expected);
        // "Unable" begins several of Qt's own error texts, which should not reach the user.
        EXPECT_FALSE(message.contains("Unable")) << message.toStdString();
        EXPECT_FALSE(module.Connected());
        EXPECT_EQ(ReadBytes(path), content);
        EXPECT_EQ(FilesIn(PathIn(".")), QStringList({"notas.db", "retaguarda.ini"}));
        // A refused file must not lead to the default database being created in its place.
        EXPECT_FALSE(QFileInfo::exists(TdtmDBGeral::DefaultDatabasePath()));
    }
}

TEST_F(GerDataModuleTest, ExplicitMissingFileRefusedAndNotCreated) {
    // The folder is missing as well as the file, and neither a typing error in the settings nor an
    // unmounted disk should end in a new, empty database.
    const QString path = PathIn("faltando/retaguarda.db");
    WriteSettings(QStringLiteral("database=%1\n").arg(path));

    TdtmDBGeral module;
    const QString message = FailureOf([&] { module.OpenFromSettings(); });
    ExpectContainsAll(message, {path, "SQLite", "não existe"});
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(TdtmDBGeral::DefaultDatabasePath()));
}

TEST_F(GerDataModuleTest, AbsentDefaultFileCreatedWithDemoDataAndKeptAfterwards) {
    const QString path = TdtmDBGeral::DefaultDatabasePath();
    ASSERT_EQ(path, PathIn("dados/retaguarda/retaguarda.db"));
    {
        TdtmDBGeral module;
        // Constructing the module sets the global pointer, and destroying it at the end of this
        // block clears it again.
        EXPECT_EQ(dtmDBGeral, &module);
        module.OpenFromSettings();
        EXPECT_TRUE(module.Connected());
        EXPECT_FALSE(module.UsesInterBase());
        EXPECT_EQ(BranchCount(module), 5);
        // The extra branch marks this very file: had the second start written the demonstration
        // data again, 9999 would be gone.
        QSqlQuery insert(module.adcGeral->Database());
        ASSERT_TRUE(
            insert.exec("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('9999', 'Filial de teste')"));
    }
    EXPECT_EQ(dtmDBGeral, nullptr);

    // The second start finds the file and uses it as it is.
    TdtmDBGeral module;
    module.OpenFromSettings();
    QSqlQuery query(module.adcGeral->Database());
    ASSERT_TRUE(query.exec("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = '9999'") && query.next());
    EXPECT_EQ(query.value(0).toString(), "Filial de teste");
    EXPECT_EQ(FilesIn(PathIn("dados/retaguarda")), QStringList({"retaguarda.db"}));
}
} // namespace
