/*
 * Plays the user of the log screen for the report tests. Open writes the demonstration database
 * and the settings that name it, then OpenScreen connects the data module and creates the screen;
 * TearDown takes this down in reverse. In between, the fixture sends real clicks and keys. Because
 * a command may block in a modal window, whatever has to happen meanwhile is arranged beforehand,
 * through a handler for the next modal, a prepared file name or a polling timer. The free
 * functions at the end read back the CSV and PDF files that a run wrote.
 */
#include "ReportScreenFixture.h"

#include "TestSupport.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include "_ger/DemoDatabase.h"
#include "_mrv/TBtnPesquisa.h"
#include "_mrv/TDataSetCheckModel.h"
#include "_mrv/TDateEditPlus.h"
#include "_qr/ReportPreviewDialog.h"
#include "_rtl/HostSettings.h"
#include "_vcl/TSaveDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {
// How long a user looks at a box before closing it.
constexpr int readingMs = 150;
} // namespace

// A modal window runs its own event loop while the code that opened it waits, so a timer can still
// look at it. Each tick does one job: with no modal up it brings the main window back, otherwise
// it deals with the topmost modal. The handler keeps a bare pointer to the main window, which must
// therefore outlive the recorder.
MessageRecorder::MessageRecorder(QWidget* mainWindow, bool closeOtherModals) {
    QObject::connect(&timer_, &QTimer::timeout, [this, mainWindow, closeOtherModals] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            // Asked again now and then, as a user would: a busy desktop may not get to, or may
            // refuse, the program's own request.
            if (activateAgain_ && (!lastActivation_.isValid() || lastActivation_.hasExpired(500))) {
                // The second argument is false for the first request and true for repeats, since
                // the clock starts only after a request and is invalidated once the window is
                // active.
                TestSupport::RequestActivation(mainWindow, lastActivation_.isValid());
                lastActivation_.start();
            }
            if (activateAgain_ && mainWindow->isActiveWindow()) {
                activateAgain_ = false;
                lastActivation_.invalidate();
            }
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // A new box restarts both clocks. box_ is a QPointer and turns null when its box is
            // destroyed, so a later box at the same address still counts as new.
            if (box != box_) {
                box_ = box;
                boxShown_.start();
                boxActive_.invalidate();
            }
            // A box that the window manager has not activated yet is not up for the user; once
            // it is, the user takes a moment to read it (and the window manager to settle).
            if (box->isActiveWindow() && !boxActive_.isValid())
                boxActive_.start();
            // Normally the reading time counts from activation. A box that never becomes active is
            // closed about a second after it was first seen, so the test does not hang on it.
            const bool read =
                boxActive_.isValid() ? boxActive_.hasExpired(readingMs) : boxShown_.hasExpired(1000);
            if (!read)
                return;
            // Text and focus are noted before done(), because closing the box lets the waiting
            // code go on and move the focus. Both lists grow together, so the same index means the
            // same box.
            texts << box->text();
            focusWhileShown << mainWindow->focusWidget();
            box->done(QMessageBox::Ok);
            activateAgain_ = true;
        } else if (closeOtherModals) {
            otherModals << QString::fromLatin1(modal->metaObject()->className());
            modal->close();
            activateAgain_ = true;
        }
    });
    timer_.start(10);
}

MessageRecorder::~MessageRecorder() {
    timer_.stop();
}

// SetUp has already called this once with no extra lines. A test that calls it again with its own
// keeps the database already written and replaces only the settings.
void ReportScreen::Open(const QString& installation) {
    ASSERT_TRUE(folder.isValid());
    const QString database = folder.filePath(QStringLiteral("demo.db"));
    if (!QFile::exists(database))
        TDemoDatabase::Write(database);
    // The extra lines follow the database key, so they belong to [database] unless they begin with
    // a section heading of their own.
    LogScreenTest::UseSettings(folder.path(), QStringLiteral("retaguarda.ini"),
                               QStringLiteral("[database]\ndatabase=%1\n%2").arg(database, installation));
    OpenScreen();
}

void ReportScreen::OpenScreen() {
    dataModule.OpenFromSettings();
    Cli_acl47100::Initialization();
    Cli_acl47100::CriaLogCtrlAces();
    screen = Cli_acl47100::frmLogCtrlAces;
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->cbbReportNames->count(), 5);
}

// The forms go first, while the unit and the data module they work on are still there. Clearing
// the settings path keeps the next test from reading a file in this test's folder, which is
// deleted with the fixture.
void ReportScreen::TearDown() {
    Application->DestroyForms();
    Cli_acl47100::Finalization();
    dataModule.Close();
    THostSettings::SetPath(QString());
}

// After a modal window no window is active; keys and focus changes need the frame back.
void ReportScreen::Reactivate() {
    ASSERT_TRUE(TestSupport::Activate(&host.window));
}

// The click leaves the caret wherever it landed; Home moves it to the front, so the digits fill
// the date from its first position.
void ReportScreen::TypeDate(TDateEditPlus* edit, const QString& digits) {
    QTest::mouseClick(edit->LineEdit(), Qt::LeftButton);
    QTest::qWait(20);
    QTest::keyClick(edit->LineEdit(), Qt::Key_Home);
    QTest::keyClicks(edit->LineEdit(), digits);
}

void ReportScreen::PressTab() {
    QTest::keyClick(Focused(), Qt::Key_Tab);
    // The exit reaction runs queued, once the focus has moved.
    QTest::qWait(50);
}

bool ReportScreen::Settle(const MessageRecorder& messages, int quietMs) {
    // A box that keeps coming back is cut short after a few.
    constexpr int enough = 6;
    // The count is taken before waiting, so a box recorded during the wait or the quiet time
    // causes another round. With one box, the count goes from 0 to 1, and a second round with seen
    // = 1 ends the loop. The limit of six applies to all boxes since the recorder was made, and
    // reaching it still answers true.
    qsizetype seen;
    do {
        seen = messages.texts.size();
        const bool atRest = TestSupport::WaitFor(
            [&] { return !QApplication::activeModalWidget() && host.window.isActiveWindow(); }, 20000);
        if (!atRest)
            return false;
        QTest::qWait(quietMs);
    } while (messages.texts.size() != seen && messages.texts.size() < enough);
    return true;
}

void ReportScreen::EnterPeriod(const QDate& start, const QDate& end) {
    TypeDate(screen->depDePeriodo, DigitsOf(start));
    PressTab();
    TypeDate(screen->depAtePeriodo, DigitsOf(end));
    PressTab();
}

QWidget* ReportScreen::Focused() const {
    return host.window.focusWidget();
}

bool ReportScreen::FocusIsIn(QWidget* control) const {
    QWidget* focused = Focused();
    // The focus may sit in an inner widget, as with the line edit of a date edit. The control
    // itself is compared separately because isAncestorOf does not count a widget as its own
    // ancestor.
    return focused && (focused == control || control->isAncestorOf(focused));
}

void ReportScreen::ChooseLayout(int index) {
    QComboBox* list = screen->cbbReportNames;
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(TestSupport::WaitFor([&] { return view->isVisible(); }));
    // The list takes no click until a moment after it opened (a click that opened it is no
    // choice); on a busy machine that moment can come late, and the user clicks again.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QRect item = view->visualRect(list->model()->index(index, 0));
    // Visibility is checked before each click, so a list that has closed is not clicked again.
    for (int attempt = 0; attempt < 5 && view->isVisible(); ++attempt) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        TestSupport::WaitFor([&] { return !view->isVisible(); }, 1000);
    }
    ASSERT_FALSE(view->isVisible());
    ASSERT_EQ(list->currentIndex(), index);
}

void ReportScreen::PickOperations(std::initializer_list<int> rows) {
    const QList<int> toCheck(rows);
    bool opened = false;
    // Registered before the click below, which does not return until the lookup has closed.
    TestSupport::OnNextModal([&](QWidget* modal) {
        opened = true;
        auto* grid = modal->findChild<QTableView*>(QStringLiteral("grdLista"));
        auto* ok = modal->findChild<QPushButton*>(QStringLiteral("btnOK"));
        ASSERT_TRUE(grid && ok);
        for (int row : toCheck) {
            const QModelIndex check = grid->model()->index(row, TDataSetCheckModel::CheckColumn);
            // A row scrolled out of sight has its rectangle outside the viewport, where a click
            // would miss it.
            grid->scrollTo(check);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(check).center());
        }
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTest::mouseClick(screen->btnPermissao, Qt::LeftButton);
    ASSERT_TRUE(opened);
    Reactivate();
}

void ReportScreen::Click(QWidget* command) {
    QTest::mouseClick(command, Qt::LeftButton);
}

bool ReportScreen::SaveAs(const QString& path) {
    TSaveDialog::SetNextFileName(path);
    Click(screen->sbtSalvarComo);
    Reactivate();
    // Still pending means that no save dialog took the name, as when the command refused to run.
    // This has to be read before the name is forgotten.
    const bool answered = !TSaveDialog::NextFileNamePending();
    // A refused command asks nothing: the answer must not wait for a later dialog.
    TSaveDialog::ForgetNextFileName();
    return answered && QFile::exists(path);
}

// The timer fires only while the command lets events through, so `during` runs inside the click.
// Once it answers true it is dropped, and later ticks do nothing. Polling stops before Reactivate,
// so `during` cannot run after the command has returned.
void ReportScreen::RunWhile(QWidget* command, std::function<bool()> during) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (during && during())
            during = nullptr;
    });
    poll.start(10);
    Click(command);
    poll.stop();
    Reactivate();
}

void ReportScreen::PreviewAndClose(const std::function<void(TReportPreviewDialog&)>& look) {
    bool looked = false;
    TestSupport::OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TReportPreviewDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        looked = true;
        ActivateOpened(dialog);
        // The count comes once every row is read, which may be after the first page shows.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !dialog->findChild<QLabel*>("pageCount")->text().endsWith('.'); }, 20000));
        look(*dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Click(screen->sbtPreview);
    Reactivate();
    // Fails when the command opened no preview, in which case `look` never ran.
    EXPECT_TRUE(looked);
}

void ReportScreen::ActivateOpened(QWidget* window) {
    QApplication::setActiveWindow(window);
    ASSERT_EQ(QApplication::activeWindow(), window);
}

// Gives no verdict on the file; ExpectLeftAsItWas and ExpectNothingLeft check what became of it.
void ReportScreen::SaveWhile(const QString& path, std::function<bool()> during) {
    TSaveDialog::SetNextFileName(path);
    RunWhile(screen->sbtSalvarComo, std::move(during));
    TSaveDialog::ForgetNextFileName();
}

QWidget* ReportScreen::ProgressDialog() {
    // Only a visible dialog counts, so one that is merely hidden does not pass for a run under
    // way.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("dlgProgressoRelatorio") && window->isVisible())
            return window;
    return nullptr;
}

void ReportScreen::CancelRun(QWidget* progressDialog) {
    auto* cancel = progressDialog->findChild<QPushButton*>(QStringLiteral("btnCancelar"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
}

// `sinceCancel` is held by reference and must outlive the run. The clock is shared, so copies of
// the returned function measure from the same start. With afterMs = 200, the first poll that finds
// the dialog starts the clock and answers false; the first poll at 200 ms or later clicks and
// answers true, which ends the polling in RunWhile.
std::function<bool()> ReportScreen::CancelAfter(int afterMs, QElapsedTimer& sinceCancel,
                                                std::function<void(QWidget*)> meanwhile) {
    auto shown = std::make_shared<QElapsedTimer>();
    return [afterMs, &sinceCancel, meanwhile = std::move(meanwhile), shown] {
        QWidget* dialog = ProgressDialog();
        if (meanwhile)
            meanwhile(dialog);
        if (!dialog)
            return false;
        if (!shown->isValid())
            shown->start();
        if (shown->elapsed() < afterMs)
            return false;
        // Started before the click, so time spent handling the click counts as well.
        sinceCancel.start();
        CancelRun(dialog);
        return true;
    };
}

bool ReportScreen::WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void ReportScreen::ExpectLeftAsItWas(const QString& path, const QByteArray& before) const {
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    // The filter matches substrings: for "out.csv", a leftover "out.csv.tmp" would appear as a
    // second entry and fail the comparison.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QFileInfo(path).fileName()),
              QStringList{QFileInfo(path).fileName()});
}

// Matches on the name without its last suffix, so for "out.csv" a leftover "out.tmp" is found too.
void ReportScreen::ExpectNothingLeft(const QString& path) const {
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QFileInfo(path).completeBaseName()),
        QStringList());
}

// Day first, without separators, as TypeDate types it: 5 March 2024 gives "05032024".
QString DigitsOf(const QDate& date) {
    return date.toString(QStringLiteral("ddMMyyyy"));
}

namespace {

// Reads a;"b;""c""" as two fields, a and b;"c". The doubled quote is tested before the single one,
// otherwise it would close and reopen the field and be lost. An empty line gives one empty field.
QStringList CsvFields(const QString& line) {
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"')
            fields.last() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted)
            fields << QString();
        else
            fields.last() += c;
    }
    return fields;
}

} // namespace

Csv ReadCsv(const QString& path) {
    Csv csv;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return csv;
    QString text = QString::fromUtf8(file.readAll());
    // A byte order mark left in place would become part of the first heading, and looking up that
    // column by name would fail.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return csv;
    csv.headings = CsvFields(lines.first());
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = CsvFields(line);
        QMap<QString, QString> row;
        // A short row gets empty strings for its missing columns, and fields beyond the headings
        // are dropped.
        for (qsizetype i = 0; i < csv.headings.size(); ++i)
            row.insert(csv.headings[i], fields.value(i));
        csv.rows << row;
    }
    return csv;
}

bool PdfToTextInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString PdfText(const QString& path, bool layout) {
    QProcess process;
    // The dash as output name makes pdftotext write to standard output, which is read below.
    QStringList arguments{path, QStringLiteral("-")};
    if (layout)
        arguments.prepend(QStringLiteral("-layout"));
    process.start(QStringLiteral("pdftotext"), arguments);
    EXPECT_TRUE(process.waitForFinished(20000));
    return QString::fromUtf8(process.readAllStandardOutput());
}
