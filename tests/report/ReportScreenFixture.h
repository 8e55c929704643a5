#pragma once

#include "LogScreenTestSupport.h"
#include "TestSupport.h"

#include "_ger/DBGeral.h"

#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

class TDateEditPlus;
class TReportPreviewDialog;
class TfrmLogCtrlAces;

// Every message box that opens while it lives: its text and the control that had the focus
// in the main window while it was shown. Each box is closed with OK a moment after it became
// the active window, as a user reads and closes it, and the main window is then activated
// again, as a window manager does when a box goes (the offscreen platform does not). With `closeOtherModals`
// any other modal window (a save, print or preview dialog: a report that started) is noted
// and closed too.
class MessageRecorder {
public:
    MessageRecorder(QWidget* mainWindow, bool closeOtherModals);
    ~MessageRecorder();

    QStringList texts;
    QList<QPointer<QWidget>> focusWhileShown;
    QStringList otherModals;

private:
    QTimer timer_;
    QPointer<QWidget> box_;
    QElapsedTimer boxShown_;
    QElapsedTimer boxActive_;
    QElapsedTimer lastActivation_;
    bool activateAgain_ = false;
};

// The access-control log screen opened through its form unit on the demonstration database,
// inside the host's MDI frame, with the report layouts of its package.
struct ReportScreen : ::testing::Test {
    QTemporaryDir folder;
    LogScreenTest::TMdiHost host;
    TdtmDBGeral dataModule;
    TfrmLogCtrlAces* screen = nullptr;
    // The demonstration log ends the day before it is written.
    const QDate lastDay = QDate::currentDate().addDays(-1);

    void SetUp() override { Open(); }
    void TearDown() override;
    // On the demonstration database; `installation`: more lines of the settings file.
    void Open(const QString& installation = QString());
    // On the database that the settings in force name.
    void OpenScreen();
    void Reactivate();

    // Types the digits of a date into the edit, after a click into it.
    void TypeDate(TDateEditPlus* edit, const QString& digits);
    // Leaves the focused control with Tab and lets its exit reaction run.
    void PressTab();
    // Lets what a step of the user set going come to rest: its boxes closed and the frame
    // active again, then `quietMs` in which no further box opens. False when the frame did
    // not come back.
    [[nodiscard]] bool Settle(const MessageRecorder& messages, int quietMs = 300);
    // Both dates typed, each edit left with Tab.
    void EnterPeriod(const QDate& start, const QDate& end);
    QWidget* Focused() const;
    bool FocusIsIn(QWidget* control) const;

    // Chooses a report layout with the mouse, in the opened list.
    void ChooseLayout(int index);
    // Checks rows (from 0) of the operation lookup, then OK.
    void PickOperations(std::initializer_list<int> rows);
    // Clicks a command: sbtPrint, sbtPreview or sbtSalvarComo.
    void Click(QWidget* command);
    // Save-as answered with `path`; true when the file was written.
    bool SaveAs(const QString& path);

    // Clicks the command; `during` runs on the window's thread, every 10 ms while the command
    // has not returned, until it answers true. Returns when the command does.
    void RunWhile(QWidget* command, std::function<bool()> during);
    // The preview that the screen's command opens, handed to `look` once it knows all its
    // pages; closed then with Escape, as a user closes it.
    void PreviewAndClose(const std::function<void(TReportPreviewDialog&)>& look);
    // Makes the window the active one, as a window manager makes the window that opens, which
    // the offscreen platform leaves to the program.
    static void ActivateOpened(QWidget* window);
    // RunWhile of the save-as, answered with `path`.
    void SaveWhile(const QString& path, std::function<bool()> during);
    // The progress dialog of the run under way, when it is up.
    static QWidget* ProgressDialog();
    // Clicks its "Cancelar".
    static void CancelRun(QWidget* progressDialog);
    // A `during` for RunWhile that clicks "Cancelar" `afterMs` after the run's progress dialog
    // came up, and starts `sinceCancel` then; `meanwhile` sees every poll before, with the
    // progress dialog when it is up.
    static std::function<bool()> CancelAfter(int afterMs, QElapsedTimer& sinceCancel,
                                             std::function<void(QWidget* progress)> meanwhile = {});

    static bool WriteFile(const QString& path, const QByteArray& bytes);
    // The file holds what it held before the run, and nothing was left beside it in the test's
    // folder.
    void ExpectLeftAsItWas(const QString& path, const QByteArray& before) const;
    // Neither the file nor anything named after it is in the test's folder.
    void ExpectNothingLeft(const QString& path) const;
};

QString DigitsOf(const QDate& date);

// A CSV file as the runner writes it: a heading line, then one line a row; fields between
// ';', quoted when they hold one. Each row by its columns' headings.
struct Csv {
    QStringList headings;
    QList<QMap<QString, QString>> rows;
};
Csv ReadCsv(const QString& path);

bool PdfToTextInstalled();
// The text of a PDF file as pdftotext reads it, page after page; with `layout`, each line of a
// page as one line of text, as it stands on the page.
QString PdfText(const QString& path, bool layout = false);
