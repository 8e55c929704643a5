// Long runs from the real screen: the save-as runs off the window's thread, with the busy
// cursor until the first row and a progress dialog after half a second; Cancel at any point
// leaves no file (and the one there before as it was); a failure half-way says so once; the
// next run on the same screen works.
#include "ReportScreenFixture.h"

#include "screen/TfrmLogCtrlAces.h"

#include "_vcl/TSaveDialog.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <random>

namespace {

QByteArray NumberedLayout(const QString& name, const QString& query) {
    return QStringLiteral(R"({"name": "%1", "query": {"default": "%2"},
        "columns": [{"field": "N", "heading": "N"}, {"field": "T", "heading": "Texto"}],
        "total": "Total"})")
        .arg(name, query)
        .toUtf8();
}

// The screen's layouts 1, 3 and 4 taken by layouts of the test's own, through the reports folder
// of the settings: rows without end; a first row that takes minutes; rows that fail half-way.
const int endlessLayout = 0;
const int realLayout = 1;
const int slowFirstRowLayout = 2;
const int failingLayout = 3;

struct ReportRunOnScreen : ReportScreen {
    QTemporaryDir reports;
    std::mt19937 random{std::random_device()()};

    void SetUp() override {
        ASSERT_TRUE(reports.isValid());
        const QString folder = reports.filePath(QStringLiteral("Acl471"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const struct {
            const char* file;
            QString query;
        } layouts[] = {
            {"01-log-detalhado.json",
             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i AS N, "
                            "'linha ' || i AS T FROM n")},
            {"03-log-por-caixa.json",
             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                            "4000000000) SELECT i AS N, 'x' AS T FROM n WHERE i = 4000000000")},
            {"04-log-por-funcao.json",
             QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400000) "
                 "SELECT CASE WHEN i = 300000 THEN abs(-9223372036854775807 - 1) ELSE i END AS N, "
                 "'linha' AS T FROM n")},
        };
        for (const auto& [file, query] : layouts) {
            QFile out(folder + '/' + QLatin1String(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(NumberedLayout(QString::fromLatin1(file), query));
        }
        Open(QStringLiteral("[reports]\nfolder=%1\n").arg(reports.path()));
        EnterPeriod(lastDay.addDays(-6), lastDay);
    }

    int RandomMs(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }
};

// Counts the paint events that a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QString LabelText(QWidget* dialog, const char* name) {
    auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

TEST_F(ReportRunOnScreen, LongSaveShowsItsProgressWhileTheWindowsGoOnAndCancelLeavesNoFile) {
    ChooseLayout(endlessLayout);
    // Another screen of the host, which goes on taking input during the run.
    auto* otherScreen = new QLineEdit;
    QMdiSubWindow* other = host.area->addSubWindow(otherScreen);
    other->show();
    const QByteArray before = "o relatório de ontem\n";
    for (const QString name : {"longo.csv", "longo.pdf", "longo.xlsx"}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        ASSERT_TRUE(WriteFile(path, before));
        MessageRecorder messages(&host.window, false);
        // The window's own timer, and the screen's paint events, all through the run.
        int timerShots = 0;
        QTimer windowTimer;
        QObject::connect(&windowTimer, &QTimer::timeout, [&] {
            ++timerShots;
            screen->update();
        });
        windowTimer.start(10);
        PaintCounter paintCounter(screen);

        QElapsedTimer clock;
        QElapsedTimer sinceCancel;
        qint64 shownAfterMs = -1;
        QString rowsShown;
        bool printRefused = false;
        const int cancelAfterMs = RandomMs(0, 600);
        clock.start();
        SaveWhile(path, [&] {
            QWidget* dialog = ProgressDialog();
            if (!dialog)
                return false;
            if (shownAfterMs < 0) {
                shownAfterMs = clock.elapsed();
                // The report's screen takes no command while its run lasts; the other screen
                // takes its keys.
                QTest::mouseClick(screen->sbtPrint, Qt::LeftButton);
                printRefused = !QApplication::activeModalWidget();
                other->setFocus();
                QTest::keyClicks(otherScreen, QStringLiteral("abc"));
            }
            if (clock.elapsed() < shownAfterMs + cancelAfterMs)
                return false;
            rowsShown = LabelText(dialog, "lblLinhas");
            sinceCancel.start();
            CancelRun(dialog);
            return true;
        });
        const qint64 answeredMs = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
        const qint64 lasted = clock.elapsed();

        EXPECT_GE(shownAfterMs, 450);
        EXPECT_LT(shownAfterMs, 1500);
        EXPECT_NE(rowsShown, QStringLiteral("0"));
        EXPECT_FALSE(rowsShown.isEmpty());
        EXPECT_GE(answeredMs, 0);
        EXPECT_LT(answeredMs, 200);
        EXPECT_GE(timerShots, lasted / 10 / 3) << lasted << " ms";
        EXPECT_GE(paintCounter.paints, 3);
        EXPECT_TRUE(printRefused);
        EXPECT_EQ(otherScreen->text().right(3), QStringLiteral("abc"));
        EXPECT_EQ(ProgressDialog(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
        ExpectLeftAsItWas(path, before);
    }
    // The next run on the same screen goes through.
    ChooseLayout(realLayout);
    EXPECT_TRUE(SaveAs(folder.filePath(QStringLiteral("depois.csv"))));
    EXPECT_GT(ReadCsv(folder.filePath(QStringLiteral("depois.csv"))).rows.size(), 0);
}

TEST_F(ReportRunOnScreen, CancelWhileTheFirstRowIsComputedIsAnsweredAtOnce) {
    ChooseLayout(slowFirstRowLayout);
    const QString path = folder.filePath(QStringLiteral("lento.pdf"));
    bool busyBeforeFirstRow = false;
    QElapsedTimer sinceCancel;
    const int cancelAfterMs = RandomMs(0, 400);
    QElapsedTimer shown;
    SaveWhile(path, [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        busyBeforeFirstRow = busyBeforeFirstRow || (cursor && cursor->shape() == Qt::BusyCursor);
        QWidget* dialog = ProgressDialog();
        if (!dialog)
            return false;
        if (!shown.isValid())
            shown.start();
        if (shown.elapsed() < cancelAfterMs)
            return false;
        EXPECT_EQ(LabelText(dialog, "lblLinhas"), QStringLiteral("0"));
        sinceCancel.start();
        CancelRun(dialog);
        return true;
    });
    ASSERT_TRUE(sinceCancel.isValid());
    EXPECT_LT(sinceCancel.elapsed(), 200);
    EXPECT_TRUE(busyBeforeFirstRow);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ExpectNothingLeft(path);
}

TEST_F(ReportRunOnScreen, FailureHalfWayIsSaidOnceAndLeavesNothing) {
    ChooseLayout(failingLayout);
    const QByteArray before = "o relatório de ontem\n";
    for (const QString name : {"falha.csv", "falha.pdf"}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        ASSERT_TRUE(WriteFile(path, before));
        MessageRecorder messages(&host.window, false);
        SaveWhile(path, nullptr);
        ASSERT_TRUE(Settle(messages));
        EXPECT_EQ(messages.texts,
                  QStringList{QStringLiteral("O banco de dados recusou a consulta: integer overflow")});
        ExpectLeftAsItWas(path, before);
    }
    ChooseLayout(realLayout);
    EXPECT_TRUE(SaveAs(folder.filePath(QStringLiteral("depois.pdf"))));
}

} // namespace
