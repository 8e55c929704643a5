#include "TestSupport.h"

#include "_vcl/SuiteLanguage.h"
#include "_vcl/TGuardedApplication.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {
// The desktop that was asked for is not there: every test of the run says so.
class MissingDesktop : public ::testing::Environment {
public:
    explicit MissingDesktop(QString why)
        : why_(std::move(why)) {}
    void SetUp() override { REQUIRE_OR_SKIP(false, why_.toStdString()); }

private:
    QString why_;
};

// Runs this program again inside tools/desktop-session.sh, which starts the virtual screen
// and the window manager around it. Returns only when that cannot be done.
void RunOnADesktop(char** argv) {
    std::vector<char*> arguments{const_cast<char*>("bash"),
                                 const_cast<char*>(RETAGUARDA_TOOLS_DIR "/desktop-session.sh")};
    for (char** argument = argv; *argument; ++argument)
        arguments.push_back(*argument);
    arguments.push_back(nullptr);
    execvp("bash", arguments.data());
}
} // namespace

// One application for the whole test program, guarded like the host's; the offscreen platform
// unless the caller asked for another (the screenshot tools run under Xvfb). With
// RETAGUARDA_TEST_DESKTOP the program runs on a desktop of its own, Xvfb with openbox.
int main(int argc, char** argv) {
    const bool desktopAsked = qEnvironmentVariableIsSet("RETAGUARDA_TEST_DESKTOP");
    if (desktopAsked && !qEnvironmentVariableIsSet("RETAGUARDA_DESKTOP"))
        RunOnADesktop(argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TGuardedApplication app(argc, argv);
    // Qt's own dialogs speak Portuguese, as they do in the program.
    const QString languageProblem = SuiteLanguage::Install();
    if (!languageProblem.isEmpty())
        qWarning("%s", qPrintable(languageProblem));
    ::testing::InitGoogleTest(&argc, argv);
    if (desktopAsked && !TestSupport::OnDesktop()) {
        const QString why = qEnvironmentVariableIsSet("RETAGUARDA_DESKTOP_MISSING")
                                ? qEnvironmentVariable("RETAGUARDA_DESKTOP_MISSING")
                                : QStringLiteral("tools/desktop-session.sh não pôde ser executado");
        ::testing::AddGlobalTestEnvironment(new MissingDesktop(why));
    }
    return RUN_ALL_TESTS();
}
