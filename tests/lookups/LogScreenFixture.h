#pragma once

#include "LogScreenTestSupport.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include <gtest/gtest.h>

// The access-control log screen opened through its form unit, as the host opens it: inside
// the MDI frame of an active main window.
struct LogScreen : ::testing::Test {
    LogScreenTest::TMdiHost host;
    TfrmLogCtrlAces* screen = nullptr;

    void SetUp() override {
        // The package's load-time step: no screen exists yet.
        Cli_acl47100::Initialization();
        Cli_acl47100::CriaLogCtrlAces();
        screen = Cli_acl47100::frmLogCtrlAces;
        ASSERT_NE(screen, nullptr);
    }
};
