#include "LogScreenTestSupport.h"

#include "TestSupport.h"

#include "_rtl/HostSettings.h"

#include <QDir>
#include <QFile>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

namespace LogScreenTest {

TMdiHost::TMdiHost()
    : area(new QMdiArea) {
    window.setCentralWidget(area);
    window.resize(900, 700);
    application.SetMdiArea(area);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

namespace {
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    file.write(content);
}
} // namespace

QString WriteSettings(const QString& folder, const QString& fileName, const QString& content) {
    const QString path = QDir(folder).filePath(fileName);
    WriteFile(path, content.toUtf8());
    return path;
}

void UseSettings(const QString& folder, const QString& fileName, const QString& content) {
    THostSettings::SetPath(WriteSettings(folder, fileName, content));
}

void WriteLayouts(const QString& folder, int count) {
    const QDir reports(QDir(folder).filePath(QStringLiteral("Acl471")));
    ASSERT_TRUE(reports.mkpath(QStringLiteral(".")));
    for (int layout = 1; layout <= count; ++layout)
        WriteFile(reports.filePath(QStringLiteral("%1-layout.json").arg(layout, 2, 10, QLatin1Char('0'))),
                  QStringLiteral(R"({"name": "Layout %1", "query": {"default": "SELECT 1 AS N"},)"
                                 R"( "columns": [{"field": "N"}]})")
                      .arg(layout)
                      .toUtf8());
}

void Pick(QRadioButton* choice) {
    QStyleOptionButton option;
    option.initFrom(choice);
    const QRect indicator = choice->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, choice);
    QTest::mouseClick(choice, Qt::LeftButton, {}, indicator.center());
}

} // namespace LogScreenTest
