#pragma once

#include "HostMainWindow.h"

#include "_ger/DBGeral.h"
#include "_rtl/PackageLoader.h"
#include "_vcl/TApplication.h"

#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The host as it starts: the data module on a demo database, every package of the build's
// packages folder loaded through the loader, the main window with its menus.
struct HostWithModule : ::testing::Test {
    QTemporaryDir folder;
    TApplication application;
    TdtmDBGeral dataModule;
    std::unique_ptr<TPackageLoader> loader;
    std::unique_ptr<THostMainWindow> window;

    void SetUp() override;
    void TearDown() override;

    // The menu entry of the access-control log screen.
    QAction* screenEntry();
};
