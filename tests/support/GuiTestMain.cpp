#include <QApplication>
#include <gtest/gtest.h>

// One QApplication for the whole test program; the offscreen platform unless the caller
// asked for another (the screenshot tools run under Xvfb).
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
