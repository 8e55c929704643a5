#pragma once

#include "_ger/DBGeral.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// A test with a folder of its own and a settings file in it that THostSettings reads.
class GerSettingsTest : public ::testing::Test {
protected:
    void TearDown() override;

    QString PathIn(const QString& name) const { return folder_.filePath(name); }
    void WriteSettings(const QString& databaseSection);

private:
    QTemporaryDir folder_;
};

// A test whose data module is open on a demonstration database of its own.
class GerDemoConnectionTest : public GerSettingsTest {
protected:
    void SetUp() override;

    TdtmDBGeral dataModule;
};

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

// Every piece occurs in the message.
void ExpectContainsAll(const QString& message, const QStringList& pieces);

// The message of the Exception that `action` raises; fails the test when it raises none.
QString FailureOf(const std::function<void()>& action);
