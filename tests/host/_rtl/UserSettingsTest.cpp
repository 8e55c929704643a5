#include "_rtl/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The user's settings live in the user's configuration folder, in a file made when something
// is first remembered; what cannot be kept there is simply not remembered.
TEST(UserSettings, AreKeptInTheUsersConfigurationFolderAndReadBackByANewRun) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    const QString path = TUserSettings::Path();
    EXPECT_EQ(path, home.filePath("config/retaguarda/usuario.ini"));
    EXPECT_EQ(TUserSettings::Text("last_save/folder"), "") << "nothing remembered yet";

    TUserSettings::SetText("last_save/folder", "/srv/relatórios, 2026");
    TUserSettings::SetText("last_save/type", "csv");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(TUserSettings::Text("last_save/folder"), "/srv/relatórios, 2026");
    EXPECT_EQ(TUserSettings::Text("last_save/type"), "csv");

    // A file edited by hand, with a bare comma in a value.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[last_save]\nfolder=/srv/a,b\n");
    file.close();
    EXPECT_EQ(TUserSettings::Text("last_save/folder"), "/srv/a,b");

    // A configuration folder that cannot be written: nothing is kept, nothing fails.
    const QString blocked = home.filePath("blocked");
    QFile(blocked).open(QIODevice::WriteOnly);
    TUserSettings::SetPath(blocked + "/usuario.ini");
    EXPECT_NO_THROW(TUserSettings::SetText("last_save/type", "pdf"));
    EXPECT_NO_THROW(TUserSettings::Text("last_save/type"));
    TUserSettings::SetPath(QString());
    qputenv("XDG_CONFIG_HOME", configBefore);
}

} // namespace
