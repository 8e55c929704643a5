#include "TestSupport.h"

#include "HostMainWindow.h"

#include "_ger/DBGeral.h"
#include "_ger/DemoDatabase.h"
#include "_rtl/HostSettings.h"
#include "_vcl/TApplication.h"
#include "_vcl/TForm.h"

#include <QFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The host as it starts: the data module on a demo database, every package of the build's
// packages folder loaded through the loader, the main window with its menus.
struct HostWithModule : ::testing::Test {
    QTemporaryDir folder;
    TApplication application;
    TdtmDBGeral dataModule;
    std::unique_ptr<TPackageLoader> loader;
    std::unique_ptr<THostMainWindow> window;

    void SetUp() override {
        TDemoDatabase::Write(folder.filePath("demo.db"));
        QFile settings(folder.filePath("retaguarda.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("[database]\ndatabase=%1\n").arg(folder.filePath("demo.db")).toUtf8());
        settings.close();
        THostSettings::SetPath(settings.fileName());
        dataModule.OpenFromSettings();

        loader = std::make_unique<TPackageLoader>(QStringList{RETAGUARDA_PACKAGES_DIR});
        ASSERT_TRUE(loader->LoadAll().isEmpty());
        window = std::make_unique<THostMainWindow>(*loader);
        application.SetMdiArea(window->MdiArea());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        application.DestroyForms();
        window.reset();
        loader->UnloadAll();
        THostSettings::SetPath(QString());
    }

    QAction* screenEntry() {
        for (QAction* menu : window->menuBar()->actions())
            if (menu->menu() && menu->text() == "Relatórios")
                for (QAction* entry : menu->menu()->actions())
                    if (entry->text() == "Log Controle de Acesso")
                        return entry;
        return nullptr;
    }
};

TEST_F(HostWithModule, MenuOpensTheScreenOnceAndAfterACloseANewOne) {
    EXPECT_TRUE(loader->IsLoaded("Pkg_acl47100"));
    QAction* entry = screenEntry();
    ASSERT_NE(entry, nullptr);

    entry->trigger();
    ASSERT_EQ(Application->Forms().size(), 1);
    QPointer<TForm> first = Application->Forms().first();
    EXPECT_EQ(first->objectName(), "frmLogCtrlAces");
    EXPECT_EQ(first->Caption(), "Log Controle de Acesso");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(window->MdiArea()->activeSubWindow(), first->SubWindow());

    entry->trigger();
    EXPECT_EQ(Application->Forms(), QList<TForm*>{first.data()});

    first->Close();
    EXPECT_TRUE(TestSupport::WaitFor([&] { return first.isNull(); }));
    entry->trigger();
    ASSERT_EQ(Application->Forms().size(), 1);
    EXPECT_NE(Application->Forms().first(), nullptr);
    EXPECT_TRUE(Application->Forms().first()->isVisible());
}

} // namespace
