#include "_vcl/SuiteLanguage.h"
#include "_vcl/TGuardedApplication.h"

#include <gtest/gtest.h>

// One application for the whole test program, guarded like the host's; the offscreen platform unless the
// caller asked for another (the screenshot tools run under Xvfb).
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TGuardedApplication app(argc, argv);
    // Qt's own dialogs speak Portuguese, as they do in the program.
    const QString languageProblem = SuiteLanguage::Install();
    if (!languageProblem.isEmpty())
        qWarning("%s", qPrintable(languageProblem));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
