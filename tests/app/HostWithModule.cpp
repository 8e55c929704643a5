/*
 * Brings the host up on a throwaway demo database and takes it down again. The settings file is
 * written and closed before the data module opens from it, and the packages are loaded before the
 * main window is built on their loader.
 */
#include "HostWithModule.h"

#include "TestSupport.h"

#include "_ger/DemoDatabase.h"
#include "_rtl/HostSettings.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

void HostWithModule::SetUp() {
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
    ASSERT_TRUE(TestSupport::Activate(window.get()));
}

void HostWithModule::TearDown() {
    // Forms go first, then the window that was built on the loader, and the packages last. A
    // failed SetUp can leave the loader null.
    application.DestroyForms();
    window.reset();
    if (loader)
        loader->UnloadAll();
    THostSettings::SetPath(QString());
}

QAction* HostWithModule::screenEntry() {
    for (QAction* menu : window->menuBar()->actions())
        if (menu->menu() && menu->text() == "&Relatórios")
            for (QAction* entry : menu->menu()->actions())
                if (entry->text() == "&Log Controle de Acesso")
                    return entry;
    return nullptr;
}
