#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>

namespace {

struct TProbeRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

TProbeRun RunProbe(const char* mode) {
    QProcess probe;
    // The run's own sanitizer options, as every test program and the program under test get them.
    probe.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    probe.start(QStringLiteral(EXIT_LEAK_CHECK_PROBE),
                {QStringLiteral(DYNAMIC_TLS_BLOCK), QString::fromLatin1(mode)});
    EXPECT_TRUE(probe.waitForFinished(30000));
    return {probe.exitCode(), QString::fromUtf8(probe.readAllStandardOutput()),
            QString::fromUtf8(probe.readAllStandardError())};
}

// The leak check at the end of a process that used the thread-local data of a library it opened
// (the Firebird client, Qt's plug-ins) ends in a verdict, never in a crash of its own: up to GCC 13
// the sanitizers' runtime took a block of such data that lies 16 bytes into a page for one of an
// old C library and read a made-up range in front of it, which the leak check then scanned.
// Pointers kept in that data still count, and a real leak is still reported.
TEST(SanitizedRun, TheLeakCheckAtExitSurvivesThreadLocalDataOfAnOpenedLibraryAndStillFindsLeaks) {
    const struct {
        const char* mode;
        bool leakReported;
    } cases[] = {{"held-in-tls", false}, {"leaked", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const TProbeRun run = RunProbe(c.mode);
        // Where the runtime took the block for an old one: the case that crashed.
        EXPECT_TRUE(run.output.contains("offset=16")) << run.output.toStdString();
        EXPECT_FALSE(run.errors.contains("LeakSanitizer has encountered a fatal error"))
            << run.errors.toStdString();
        EXPECT_EQ(run.errors.contains("Direct leak of 123 byte(s)"), c.leakReported)
            << run.errors.toStdString();
        EXPECT_EQ(run.exitCode != 0, c.leakReported) << run.errors.toStdString();
    }
}

} // namespace
