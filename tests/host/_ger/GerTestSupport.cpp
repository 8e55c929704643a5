/*
 * Gives database tests a settings file and an open demonstration database, and reads, writes and
 * compares files and messages for them. GerDemoConnectionTest writes the database, then the
 * settings that name it, and only then opens the module.
 */
#include "GerTestSupport.h"

#include "_ger/DemoDatabase.h"
#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"

#include <QFile>

void GerSettingsTest::TearDown() {
    // The path outlives the fixture, whose temporary folder goes with it.
    THostSettings::SetPath(QString());
}

void GerSettingsTest::WriteSettings(const QString& databaseSection) {
    const QString path = PathIn(QStringLiteral("retaguarda.ini"));
    WriteBytes(path, ("[database]\n" + databaseSection).toUtf8());
    THostSettings::SetPath(path);
}

void GerDemoConnectionTest::SetUp() {
    TDemoDatabase::Write(PathIn(QStringLiteral("demo.db")));
    WriteSettings("database=" + PathIn(QStringLiteral("demo.db")));
    dataModule.OpenFromSettings();
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed open ends only this function; the caller goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

void ExpectContainsAll(const QString& message, const QStringList& pieces) {
    for (const QString& piece : pieces)
        EXPECT_TRUE(message.contains(piece)) << piece.toStdString() << " not in: " << message.toStdString();
}

QString FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& failure) {
        return failure.Message();
    }
    // An exception of another type passes through to the caller.
    ADD_FAILURE() << "no Exception was raised";
    return {};
}
