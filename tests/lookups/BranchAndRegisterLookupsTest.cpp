/*
 * Clicks the branch and register lookup buttons of the screen on a freshly written demo database,
 * then checks what the dialogs list, which codes are stored and which messages appear. A test that
 * clicks first arms a handler for the next modal dialog, because the click runs the dialog and
 * returns only once it has closed. Picked codes live in the static strings stFilial and stCaixa of
 * Cli_acl47100: a test sets them to stage an earlier choice and reads them back afterwards. The
 * database can be altered freely, since each test gets its own folder and file.
 */
#include "LogScreenFixture.h"
#include "TestSupport.h"

#include "_db/Field.h"
#include "_ger/DBGeral.h"
#include "_ger/DemoDatabase.h"
#include "_ger/LockWait.h"
#include "_mrv/TADOIBQuery.h"
#include "_mrv/TBtnPesquisa.h"
#include "_rtl/HostSettings.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::MessageBoxWatch;

namespace {

// The screen on a demo database: five branches "0001" to "0005" with their registers.
struct Lookups : LogScreen {
    // Declared before the data module and so destroyed after it: the folder is deleted only when
    // the data module that opened the database in it is gone.
    QTemporaryDir folder;
    TdtmDBGeral dataModule;

    // The order matters: the database file is written, the settings name it, the data module opens
    // what the settings name, and only then is the screen built.
    void SetUp() override {
        TDemoDatabase::Write(folder.filePath("demo.db"));
        LogScreenTest::UseSettings(folder.path(), "retaguarda.ini",
                                   "[database]\ndatabase=" + folder.filePath("demo.db"));
        dataModule.OpenFromSettings();
        LogScreen::SetUp();
    }
    // The settings path is set through a static call and outlives the fixture. Clearing it keeps a
    // later test from being sent to a file in the deleted folder.
    void TearDown() override { THostSettings::SetPath(QString()); }

    // The predicate runs when the dialog opens, after this call has returned, so `pick` is
    // captured by value and `listedKeys` must still be alive then. Rows outside `pick` keep the
    // check they already have; an empty `pick` therefore just records the rows and presses OK.
    static void AnswerLookup(QStringList* listedKeys, const QStringList& pick) {
        LogScreenTest::AnswerNextLookup(listedKeys,
                                        [pick](int, const QString& code) { return pick.contains(code); });
    }
};

// The screen's queries declare their parameters in this order, all of them text parameters
// before the first click gives them a value.
TEST_F(Lookups, TheQueriesDeclareTextParameters) {
    const struct {
        TADOIBQuery* query;
        QStringList names;
    } queries[] = {{screen->qryFilial, {"P_CDFILIAL", "P_TCDFILIAL"}},
                   {screen->qryCaixa, {"P_CDFILIAL", "P_CDLOJA", "P_TCDFILIAL"}}};
    for (const auto& q : queries) {
        QStringList names;
        for (int i = 0; i < q.query->Params().Count(); ++i) {
            names << q.query->Params()[i].Name();
            EXPECT_EQ(q.query->Params()[i].DataType(), ftString) << names.last().toStdString();
        }
        // Comparing whole lists catches a missing, an extra and a misplaced parameter alike.
        EXPECT_EQ(names, q.names);
    }
}

TEST_F(Lookups, BranchLookupOffersEveryBranchAndStoresThePickedCodes) {
    LogScreenTest::Pick(screen->rbtListaFilial);
    Cli_acl47100::stFilial = "0002"; // picked before: offered checked, among every branch
    QStringList listed;
    AnswerLookup(&listed, {"0001", "0003"});
    QTest::mouseClick(screen->btnFilial, Qt::LeftButton);
    EXPECT_EQ(listed, QStringList({"0001", "0002", "0003", "0004", "0005"}));
    // The result is a union: "0002" was already checked when the dialog opened, and the helper
    // adds "0001" and "0003" without unchecking it. The codes are joined by commas in list order.
    EXPECT_EQ(Cli_acl47100::stFilial, "0001,0002,0003");
}

TEST_F(Lookups, RegisterLookupListsThePickedBranchesRegistersByTheirKey) {
    LogScreenTest::Pick(screen->rbtListaFilial);
    Cli_acl47100::stFilial = "0001,0003";
    LogScreenTest::Pick(screen->rbtListaCaixa);
    QStringList listedBranches;
    AnswerLookup(&listedBranches, {});
    QTest::mouseClick(screen->btnCaixa, Qt::LeftButton);
    // The first visible column is the register's branch.
    EXPECT_FALSE(listedBranches.isEmpty());
    // An empty list would pass this loop without a single check, hence the expectation before it.
    for (const QString& branch : listedBranches)
        EXPECT_TRUE(branch == "0001" || branch == "0003") << branch;

    // The query stays open after the dialog has closed, so its rows can be walked here directly.
    ASSERT_TRUE(screen->qryCaixa->Active());
    TDataSet* rows = screen->qryCaixa->Query();
    QStringList keys;
    for (rows->First(); !rows->Eof(); rows->Next())
        keys << rows->FieldByName("CAIXA")->AsString();
    // A key is the four characters of the branch followed by three more: "0001" and "001" give
    // "0001001".
    EXPECT_EQ(keys.first(), "0001001");
    for (const QString& key : keys)
        EXPECT_EQ(key.size(), 7);
    // All keys have the same length, so plain text order puts the registers of "0001" before those
    // of "0003".
    EXPECT_TRUE(std::is_sorted(keys.cbegin(), keys.cend()));
}

TEST_F(Lookups, BranchAndRegisterListsShowEveryVisibleFieldUnderItsLabel) {
    LogScreenTest::Pick(screen->rbtListaFilial);
    Cli_acl47100::stFilial = "0001";
    LogScreenTest::Pick(screen->rbtListaCaixa);
    // The empty first header is the check box column. It is not expected among the blank columns,
    // because a cell with a check state counts as filled.
    const struct {
        TBtnPesquisa* button;
        QStringList headers;
    } lookups[] = {
        {screen->btnFilial, {"", "Código", "Nome"}},
        {screen->btnCaixa, {"", "Filial", "Código", "Nome"}},
    };
    for (const auto& lookup : lookups) {
        // A new record for each button: the helper appends to it, and a shared one would carry the
        // first dialog's headers into the second comparison.
        LogScreenTest::TLookupColumns seen;
        LogScreenTest::LookAtNextLookup(&seen);
        QTest::mouseClick(lookup.button, Qt::LeftButton);
        EXPECT_EQ(seen.headers, lookup.headers) << lookup.button->objectName();
        EXPECT_EQ(seen.blankColumns, QStringList()) << lookup.button->objectName();
    }
}

TEST_F(Lookups, RegisterLookupRefusesWhileTheBranchListIsEmptyAndSendsNoQuery) {
    LogScreenTest::Pick(screen->rbtListaFilial);
    LogScreenTest::Pick(screen->rbtListaCaixa);
    // Staged so that the refusal can be seen to leave an earlier register choice alone.
    Cli_acl47100::stCaixa = "0001001";
    MessageBoxWatch watch;
    TestSupport::CloseNextMessageBox(watch);
    QTest::mouseClick(screen->btnCaixa, Qt::LeftButton);
    EXPECT_EQ(watch.count, 1);
    EXPECT_EQ(watch.text, "Filial deve ser informada.");
    EXPECT_EQ(watch.title, "Log Controle de Acesso");
    // A query that is still closed shows that the refusal came before the database was asked.
    EXPECT_FALSE(screen->qryCaixa->Active());
    EXPECT_EQ(Cli_acl47100::stCaixa, "0001001");
    EXPECT_EQ(screen->focusWidget(), screen->rbtListaFilial);
}

TEST_F(Lookups, EmptyResultsAreReportedAndKeepTheChoices) {
    // Leaves branch "0002" in place without registers, so the lookup has a valid branch and still
    // finds nothing.
    QSqlQuery(dataModule.adcGeral->Database()).exec("DELETE FROM CAIXA WHERE CDFILIAL = '0002'");
    LogScreenTest::Pick(screen->rbtListaFilial);
    Cli_acl47100::stFilial = "0002";
    LogScreenTest::Pick(screen->rbtListaCaixa);
    Cli_acl47100::stCaixa = "0001001";
    MessageBoxWatch watch;
    TestSupport::CloseNextMessageBox(watch);
    QTest::mouseClick(screen->btnCaixa, Qt::LeftButton);
    EXPECT_EQ(watch.text, "Não há caixa cadastrado para a filial informada.");
    EXPECT_EQ(Cli_acl47100::stCaixa, "0001001");
    // Here the focus goes to the register choice; when the branch is missing it goes to the branch
    // choice instead.
    EXPECT_EQ(screen->focusWidget(), screen->rbtListaCaixa);

    QSqlQuery(dataModule.adcGeral->Database()).exec("DELETE FROM FILIAL");
    screen->activateWindow();
    // A second watch, so that the text of the first message cannot pass for this one.
    MessageBoxWatch branch;
    TestSupport::CloseNextMessageBox(branch);
    QTest::mouseClick(screen->btnFilial, Qt::LeftButton);
    EXPECT_EQ(branch.text, "Não há filial cadastrada.");
    EXPECT_EQ(Cli_acl47100::stFilial, "0002");
}

TEST_F(Lookups, ADatabaseFailureEndsTheClickWithTheEnginesReasonAndTheScreenGoesOn) {
    // Without its table the query fails in the engine, which is a different path from a query that
    // finds no rows.
    QSqlQuery(dataModule.adcGeral->Database()).exec("DROP TABLE CAIXA");
    LogScreenTest::Pick(screen->rbtListaCaixa);
    MessageBoxWatch watch;
    TestSupport::CloseNextMessageBox(watch);
    QTest::mouseClick(screen->btnCaixa, Qt::LeftButton);
    EXPECT_EQ(watch.count, 1);
    // SQLite names the missing table in its error text, so finding the name shows that the
    // engine's reason reached the user.
    EXPECT_TRUE(watch.text.contains("CAIXA")) << watch.text;
    EXPECT_EQ(Cli_acl47100::stCaixa, "");
    LogScreenTest::Pick(screen->rbtTodosCaixa);
    EXPECT_EQ(Cli_acl47100::stCaixa, "T");
}

// Another program holds the database (BEGIN EXCLUSIVE) when the user looks the branches up: the
// lookup waits, under the busy cursor, for as long as the settings say, then says in Portuguese
// what holds it up; the screen goes on, and once the other program lets go the lookup works.
TEST_F(Lookups, ALockedDatabaseIsWaitedOnUnderTheBusyCursorThenSaidSoAndTheLookupWorksOnceFree) {
    LogScreenTest::UseSettings(folder.path(), "retaguarda.ini",
                               "[database]\ndatabase=" + folder.filePath("demo.db") + "\nlock_wait=1");
    // Opened again so that the new lock_wait is read; SetUp had opened it with settings that
    // lacked the entry.
    dataModule.OpenFromSettings();
    // SQLite locks belong to a connection, so a second named connection to the same file can play
    // the other program within this process.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "outro programa");
    other.setDatabaseName(folder.filePath("demo.db"));
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));

    QList<Qt::CursorShape> cursorsWhileWaiting;
    int waitedMs = 0;
    // The observer refers to local variables, so it must be taken off again before the test ends.
    TLockWait::SetPauseObserver([&](int waited) {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // No override cursor is recorded as an arrow, which makes the comparison with the wait
        // cursor fail further down.
        cursorsWhileWaiting << (cursor ? cursor->shape() : Qt::ArrowCursor);
        waitedMs = waited;
    });
    LogScreenTest::Pick(screen->rbtListaFilial);
    Cli_acl47100::stFilial = "0002";
    MessageBoxWatch watch;
    // Starts as true so that the test also fails if no message ever appears.
    bool busyCursorOverTheMessage = true;
    // Handled here and not by CloseNextMessageBox, because the cursor has to be looked at while
    // the message is still open.
    TestSupport::OnNextModal([&](QWidget* modal) {
        ++watch.count;
        busyCursorOverTheMessage = QGuiApplication::overrideCursor() != nullptr;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            watch.text = box->text();
            box->done(QMessageBox::Ok);
        } else {
            // Any other dialog is closed too; left open, it would keep the click from returning.
            modal->close();
        }
    });
    QTest::mouseClick(screen->btnFilial, Qt::LeftButton);
    TLockWait::SetPauseObserver(nullptr);

    EXPECT_FALSE(cursorsWhileWaiting.isEmpty());
    EXPECT_EQ(cursorsWhileWaiting.count(Qt::WaitCursor), cursorsWhileWaiting.size());
    // With lock_wait=1 the last reported wait must come close to one second; 900 leaves a
    // tolerance of 100 ms.
    EXPECT_GE(waitedMs, 900);
    EXPECT_EQ(watch.count, 1);
    EXPECT_TRUE(watch.text.startsWith("Outro programa está usando o banco de dados")) << watch.text;
    EXPECT_TRUE(watch.text.contains("tente de novo")) << watch.text;
    EXPECT_TRUE(watch.text.endsWith("(database is locked)")) << watch.text;
    // The Qt driver's own wording, such as "Unable to fetch row", must stay out; only the engine's
    // reason is quoted, in brackets at the end.
    EXPECT_FALSE(watch.text.contains("Unable")) << watch.text;
    EXPECT_FALSE(busyCursorOverTheMessage);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Cli_acl47100::stFilial, "0002");

    // The screen goes on as before.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    LogScreenTest::Pick(screen->rbtTodasFilial);
    EXPECT_EQ(Cli_acl47100::stFilial, "T");
    EXPECT_FALSE(screen->btnFilial->isEnabled());
    LogScreenTest::Pick(screen->rbtListaFilial);
    EXPECT_TRUE(screen->btnFilial->isEnabled());

    // Ends the exclusive transaction and so releases the lock.
    ASSERT_TRUE(QSqlQuery(other).exec("ROLLBACK"));
    QStringList listed;
    AnswerLookup(&listed, {"0004"});
    QTest::mouseClick(screen->btnFilial, Qt::LeftButton);
    EXPECT_EQ(listed, QStringList({"0001", "0002", "0003", "0004", "0005"}));
    // Going through the "all" choice has dropped the earlier "0002", so the newly picked code
    // stands alone.
    EXPECT_EQ(Cli_acl47100::stFilial, "0004");
    other.close();
    // Qt wants no QSqlDatabase object to refer to a connection when it is removed, so the local
    // handle is emptied first.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("outro programa");
}

} // namespace
