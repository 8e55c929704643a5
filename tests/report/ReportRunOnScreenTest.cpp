// Long runs from the real screen: the save-as runs off the window's thread, with the busy
// cursor until the first row and a progress dialog after half a second; Cancel at any point
// leaves no file (and the one there before as it was); a failure half-way says so once; the
// next run on the same screen works.
#include "ReportScreenFixture.h"

#include "screen/TfrmLogCtrlAces.h"

#include "_qr/ReportPreviewDialog.h"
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
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>
#include <random>

namespace {

QByteArray NumberedLayout(const QString& name, const QString& query) {
    return QStringLiteral(R"({"name": "%1", "query": {"default": "%2"},
        "columns": [{"field": "N", "heading": "N"}, {"field": "T", "heading": "Texto"}],
        "total": "Total"})")
        .arg(name, query)
        .toUtf8();
}

// The screen's layouts 1, 3, 4 and 5 taken by layouts of the test's own, through the reports
// folder of the settings: rows without end; a first row that takes minutes; rows that fail
// half-way; a thousand rows at once, and the next one only after minutes.
const int endlessLayout = 0;
const int realLayout = 1;
const int slowFirstRowLayout = 2;
const int failingLayout = 3;
const int stalledRowsLayout = 4;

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
            {"05-resumo-por-filial-e-funcao.json",
             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                            "4000000000) SELECT i AS N, 'linha ' || i AS T FROM n WHERE i <= 1000 OR i = "
                            "4000000000")},
        };
        for (const auto& [file, query] : layouts) {
            QFile out(folder + '/' + QLatin1String(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(NumberedLayout(QString::fromLatin1(file), query));
        }
        Open(QStringLiteral("[reports]\nfolder=%1\n").arg(reports.path()));
        EnterPeriod(lastDay.addDays(-6), lastDay);
    }

    // The report's preview, while it is up.
    static TReportPreviewDialog* PreviewWindow() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<TReportPreviewDialog*>(window); preview && preview->isVisible())
                return preview;
        return nullptr;
    }

    // Nothing of the run is left on screen, and it said nothing.
    static void ExpectRunGoneSilently(const MessageRecorder& messages) {
        EXPECT_EQ(ProgressDialog(), nullptr);
        EXPECT_EQ(PreviewWindow(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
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
    QString rowsShown;
    QElapsedTimer sinceCancel;
    SaveWhile(path, CancelAfter(RandomMs(0, 400), sinceCancel, [&](QWidget* dialog) {
                  const QCursor* cursor = QGuiApplication::overrideCursor();
                  busyBeforeFirstRow = busyBeforeFirstRow || (cursor && cursor->shape() == Qt::BusyCursor);
                  if (dialog)
                      rowsShown = LabelText(dialog, "lblLinhas");
              }));
    ASSERT_TRUE(sinceCancel.isValid());
    EXPECT_LT(sinceCancel.elapsed(), 200);
    EXPECT_TRUE(busyBeforeFirstRow);
    EXPECT_EQ(rowsShown, QStringLiteral("0"));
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

// Cancel in the progress of a preview closes the preview with its run, at once and without a
// word; the next preview opens as ever.
TEST_F(ReportRunOnScreen, CancelInThePreviewsProgressClosesThePreview) {
    ChooseLayout(endlessLayout);
    MessageRecorder messages(&host.window, false);
    bool previewShown = false;
    QElapsedTimer sinceCancel;
    RunWhile(screen->sbtPreview, CancelAfter(RandomMs(0, 400), sinceCancel, [&](QWidget*) {
                 previewShown = previewShown || PreviewWindow();
             }));
    ASSERT_TRUE(sinceCancel.isValid());
    EXPECT_LT(sinceCancel.elapsed(), 200);
    EXPECT_TRUE(previewShown);
    ExpectRunGoneSilently(messages);

    ChooseLayout(realLayout);
    int pages = 0;
    PreviewAndClose([&](TReportPreviewDialog& dialog) {
        pages = dialog.findChild<QLabel*>("pageCount")->text().mid(3).toInt();
        EXPECT_FALSE(TestSupport::InkedLines(dialog.PageImage()).isEmpty());
    });
    EXPECT_GT(pages, 0);
}

// The preview closed by its user while the rows are still read ends the run at once, the
// engine's statement too: the next row would take minutes to come.
TEST_F(ReportRunOnScreen, ClosingThePreviewWhileTheRowsAreReadEndsTheRunAtOnce) {
    ChooseLayout(stalledRowsLayout);
    MessageRecorder messages(&host.window, false);
    QString countWhenClosed;
    QElapsedTimer sinceClose;
    bool waitedInVain = false;
    RunWhile(screen->sbtPreview, [&] {
        if (sinceClose.isValid()) {
            // A run that closing did not end is cancelled rather than waited for.
            QWidget* dialog = ProgressDialog();
            if (sinceClose.elapsed() < 3000 || !dialog)
                return false;
            waitedInVain = true;
            CancelRun(dialog);
            return true;
        }
        TReportPreviewDialog* preview = PreviewWindow();
        if (!preview)
            return false;
        ActivateOpened(preview);
        countWhenClosed = preview->findChild<QLabel*>("pageCount")->text();
        sinceClose.start();
        QTest::keyClick(preview, Qt::Key_Escape);
        return false;
    });
    ASSERT_TRUE(sinceClose.isValid());
    EXPECT_LT(sinceClose.elapsed(), 200);
    EXPECT_FALSE(waitedInVain);
    EXPECT_EQ(countWhenClosed, QStringLiteral("de ..."));
    ExpectRunGoneSilently(messages);

    ChooseLayout(realLayout);
    EXPECT_TRUE(SaveAs(folder.filePath(QStringLiteral("depois.csv"))));
}

// A print into a file, cancelled from its progress, leaves no file where the printer writes, and
// one that was there before as it was.
TEST_F(ReportRunOnScreen, PrintCancelledFromItsProgressLeavesThePrintersFileAsItWas) {
    ChooseLayout(endlessLayout);
    const QString path = folder.filePath(QStringLiteral("impresso.pdf"));
    const QByteArray before = "a impressão de ontem\n";
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "existing file" : "no file");
        if (existed) {
            ASSERT_TRUE(WriteFile(path, before));
        }
        bool printerChosen = false;
        TestSupport::OnNextModal([&](QWidget* modal) {
            auto* ask = qobject_cast<QPrintDialog*>(modal);
            ASSERT_NE(ask, nullptr) << modal->metaObject()->className();
            auto* fileName = ask->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(fileName, nullptr);
            fileName->setText(path);
            // Qt's dialog asks before it lets a file be printed over.
            if (existed) {
                TestSupport::OnNextModal([](QWidget* confirm) {
                    auto* box = qobject_cast<QMessageBox*>(confirm);
                    ASSERT_NE(box, nullptr) << confirm->metaObject()->className();
                    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
                });
            }
            printerChosen = true;
            ask->accept();
        });
        // From the moment the printer is chosen: what the run says after its Cancel.
        std::optional<MessageRecorder> messages;
        QElapsedTimer sinceCancel;
        RunWhile(screen->sbtPrint, CancelAfter(0, sinceCancel, [&](QWidget* dialog) {
                     if (dialog && !messages)
                         messages.emplace(&host.window, false);
                 }));
        ASSERT_TRUE(printerChosen);
        ASSERT_TRUE(sinceCancel.isValid());
        EXPECT_LT(sinceCancel.elapsed(), 200);
        ExpectRunGoneSilently(*messages);
        if (existed)
            ExpectLeftAsItWas(path, before);
        else
            ExpectNothingLeft(path);
    }
}

} // namespace
