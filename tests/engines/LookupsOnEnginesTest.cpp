/*
 * Runs the log screen's branch and register lookups against real engines, with one fixture of
 * branches and registers. EngineLookups repeats its tests on four kinds of engine and checks the
 * dialect's text, the listed rows, the stored codes and the messages on failure. StoppedServer
 * starts a server of its own and stops and restarts it under an open screen. Both set-ups go in
 * the same order: create the database, point the settings at it, open the data module, then bring
 * up the screen. The choices live in the static strings stFilial and stCaixa, so the tests set
 * them before they click.
 */
#include "EngineDatabase.h"
#include "LogScreenFixture.h"
#include "TestSupport.h"

#include "_db/Field.h"
#include "_ger/DBGeral.h"
#include "_ger/SqlCommand.h"
#include "_mrv/TADOIBQuery.h"
#include "_mrv/TBtnPesquisa.h"
#include "_rtl/HostSettings.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUuid>
#include <functional>

using TestSupport::MessageBoxWatch;

namespace {

// The suite's schema, codes in CHAR columns. Branch 0003 has no register; register 0009/001
// belongs to no branch of FILIAL. Rows go in out of order, so that only the queries put them
// in order.
const QStringList fixture = {
    "CREATE TABLE FILIAL (CDFILIAL CHAR(4) NOT NULL PRIMARY KEY, NMFILIAL VARCHAR(30))",
    "CREATE TABLE CAIXA (CDFILIAL CHAR(4) NOT NULL, CDCAIXA CHAR(3) NOT NULL, NMCAIXA VARCHAR(30), "
    "PRIMARY KEY (CDFILIAL, CDCAIXA))",
    "INSERT INTO FILIAL VALUES ('0004', 'Filial Norte')",
    "INSERT INTO FILIAL VALUES ('0001', 'Matriz São Paulo')",
    "INSERT INTO FILIAL VALUES ('0003', 'Filial sem caixa')",
    "INSERT INTO FILIAL VALUES ('0002', 'Filial Centro')",
    "INSERT INTO CAIXA VALUES ('0004', '003', 'Caixa três')",
    "INSERT INTO CAIXA VALUES ('0001', '002', 'Caixa dois')",
    "INSERT INTO CAIXA VALUES ('0009', '001', 'Caixa sem filial')",
    "INSERT INTO CAIXA VALUES ('0002', '001', 'Caixa um')",
    "INSERT INTO CAIXA VALUES ('0001', '001', 'Caixa um')",
    "INSERT INTO CAIXA VALUES ('0004', '001', 'Caixa balcão')",
};

QStringList ColumnOf(TDataSet* rows, const QString& field) {
    QStringList values;
    for (rows->First(); !rows->Eof(); rows->Next())
        values << rows->FieldByName(field)->AsString();
    return values;
}

// Clicks a lookup button and closes the one message it is expected to show.
MessageBoxWatch MessageOfClick(QAbstractButton* button) {
    // The watch is armed before the click, because a modal box holds the click until something
    // closes it.
    MessageBoxWatch watch;
    TestSupport::CloseNextMessageBox(watch);
    QTest::mouseClick(button, Qt::LeftButton);
    return watch;
}

// The screen on the fixture database of one engine.
struct EngineLookups : LogScreen, ::testing::WithParamInterface<TEngineKind> {
    // Declared before the data module and therefore destroyed after it, so the data module is gone
    // before the database is dropped or its folder removed.
    TEngineDatabase database{GetParam()};
    TdtmDBGeral dataModule;

    void SetUp() override {
        QString why;
        REQUIRE_OR_SKIP(TEngineDatabase::Available(GetParam(), &why), why);
        if (GetParam() == TEngineKind::FirebirdEmbedded || GetParam() == TEngineKind::FirebirdServer)
            TEngineDatabase::UsePrivateFirebirdRoot();
        database.Create(fixture);
        // OpenFromSettings reads the file named here, so the path has to be set first; TearDown
        // clears it again.
        THostSettings::SetPath(database.SettingsPath());
        dataModule.OpenFromSettings();
        LogScreen::SetUp();
    }
    void TearDown() override { THostSettings::SetPath(QString()); }

    static void AnswerLookup(QStringList* listed, std::function<bool(int row, const QString& code)> pick) {
        LogScreenTest::AnswerNextLookup(listed, std::move(pick), 2);
    }
    // Picks no row, for lookups where only the listing matters.
    static bool None(int, const QString&) { return false; }
};

// Checks two things: that opening the data module set the dialect that belongs to the engine, and
// that each query then hands out its text for that dialect.
TEST_P(EngineLookups, EachEngineRunsTheTextOfItsDialect) {
    const TSqlDialect dialect = EngineDialect(GetParam());
    EXPECT_EQ(SqlCommand::Dialect(), dialect);
    EXPECT_EQ(screen->qryCaixa->CommandText(), screen->qryCaixa->Text(dialect).join('\n'));
    EXPECT_EQ(screen->qryFilial->CommandText(), screen->qryFilial->Text(dialect).join('\n'));
}

TEST_P(EngineLookups, BranchLookupOffersEveryBranchInCodeOrderAndStoresThePickedCodes) {
    LogScreenTest::Pick(screen->rbtListaFilial);
    Cli_acl47100::stFilial = "0002"; // picked before: still offered among every branch
    QStringList listed;
    AnswerLookup(&listed, [](int, const QString& code) { return code == "0004"; });
    QTest::mouseClick(screen->btnFilial, Qt::LeftButton);
    EXPECT_EQ(listed, QStringList({"0001 Matriz São Paulo", "0002 Filial Centro", "0003 Filial sem caixa",
                                   "0004 Filial Norte"}));
    // The new pick joins the earlier choice instead of replacing it, with a comma between the
    // codes.
    EXPECT_EQ(Cli_acl47100::stFilial, "0002,0004");
}

TEST_P(EngineLookups, RegisterLookupListsTheRegistersOfTheChosenBranchesThatFilialHolds) {
    struct Case {
        bool allBranches;
        QString branches;
        QStringList keys;
    };
    // A key is the four-character branch followed by the three-character register, so 0004 and 003
    // give 0004003. Register 0009001 is missing even when all branches are chosen, because FILIAL
    // has no branch 0009.
    const Case cases[] = {
        {true, "", {"0001001", "0001002", "0002001", "0004001", "0004003"}},
        {false, "0001,0004", {"0001001", "0001002", "0004001", "0004003"}},
        {false, "0002", {"0002001"}},
    };
    LogScreenTest::Pick(screen->rbtListaCaixa);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.branches.toStdString());
        // The radio button is clicked before the codes are assigned, so whatever the click stores
        // cannot replace the case's own value.
        LogScreenTest::Pick(c.allBranches ? screen->rbtTodasFilial : screen->rbtListaFilial);
        Cli_acl47100::stFilial = c.branches;
        Cli_acl47100::stCaixa.clear();
        QStringList listed;
        AnswerLookup(&listed, None);
        QTest::mouseClick(screen->btnCaixa, Qt::LeftButton);
        EXPECT_EQ(ColumnOf(screen->qryCaixa->Query(), "CAIXA"), c.keys);
        EXPECT_EQ(listed.size(), c.keys.size());
        // The lookup window took the activation; the next round starts only when the screen has it
        // back.
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    }
    // The register's key (branch then register) is what the pick stores.
    Cli_acl47100::stCaixa.clear();
    QStringList listed;
    // The loop's last case still holds: branch 0002 is chosen and has a single register, so row 0
    // is 0002001.
    AnswerLookup(&listed, [](int row, const QString&) { return row == 0; });
    QTest::mouseClick(screen->btnCaixa, Qt::LeftButton);
    EXPECT_EQ(Cli_acl47100::stCaixa, "0002001");
}

TEST_P(EngineLookups, ABranchWithoutRegistersIsReportedAndKeepsTheChoice) {
    LogScreenTest::Pick(screen->rbtListaFilial);
    LogScreenTest::Pick(screen->rbtListaCaixa);
    Cli_acl47100::stFilial = "0003";
    // A choice from another branch, so that any change made by the refused lookup would show.
    Cli_acl47100::stCaixa = "0001001";
    const MessageBoxWatch watch = MessageOfClick(screen->btnCaixa);
    EXPECT_EQ(watch.text, "Não há caixa cadastrado para a filial informada.");
    EXPECT_EQ(Cli_acl47100::stCaixa, "0001001");
}

TEST_P(EngineLookups, ADatabaseFailureEndsTheClickWithTheEnginesReasonAndTheScreenGoesOn) {
    // Goes through the fixture's own connection, so the table disappears without the screen's
    // connection having any part in it.
    database.Execute({"DROP TABLE CAIXA"});
    LogScreenTest::Pick(screen->rbtListaCaixa);
    Cli_acl47100::stCaixa = "0001001";
    const MessageBoxWatch watch = MessageOfClick(screen->btnCaixa);
    EXPECT_EQ(watch.count, 1);
    // The missing table's name has to appear, which shows that the engine's own reason reaches the
    // user.
    EXPECT_TRUE(watch.text.contains("CAIXA")) << watch.text;
    for (const char* variable : {"FIREBIRD_TEST_PASSWORD", "MARIADB_TEST_PASSWORD"}) {
        const QString password = qEnvironmentVariable(variable);
        // Every string contains the empty string, so an unset variable would make the check below
        // fail for no reason.
        if (!password.isEmpty()) {
            EXPECT_FALSE(watch.text.contains(password));
        }
    }
    EXPECT_EQ(Cli_acl47100::stCaixa, "0001001");
    // Choosing all registers after the failure shows that the screen still reacts; T is the value
    // stored for that choice.
    LogScreenTest::Pick(screen->rbtTodosCaixa);
    EXPECT_EQ(Cli_acl47100::stCaixa, "T");
}

// The engine's name becomes the last part of the test's name. GoogleTest accepts only letters,
// digits and underscores there, which is all EngineName returns for these kinds.
INSTANTIATE_TEST_SUITE_P(Engines, EngineLookups,
                         ::testing::Values(TEngineKind::SQLite, TEngineKind::FirebirdEmbedded,
                                           TEngineKind::FirebirdServer, TEngineKind::MariaDB),
                         [](const auto& info) { return EngineName(info.param).toStdString(); });

// A server of its own, stopped while the screen is open.
struct StoppedServer : LogScreen, ::testing::WithParamInterface<TEngineKind> {
    TEngineDatabase database{GetParam()};
    TdtmDBGeral dataModule;
    // Random for each test, so finding it in a message can only mean that the password itself was
    // shown.
    const QString password = QUuid::createUuid().toString(QUuid::Id128);

    void SetUp() override {
        QString why;
        // A Firebird server of its own needs what an embedded database needs; a MariaDB one, the
        // server programs and the driver that the run's MariaDB server needs.
        REQUIRE_OR_SKIP(
            TEngineDatabase::Available(
                GetParam() == TEngineKind::FirebirdServer ? TEngineKind::FirebirdEmbedded : GetParam(), &why),
            why);
        if (GetParam() == TEngineKind::FirebirdServer)
            TEngineDatabase::UsePrivateFirebirdRoot();
        // Comes before Create, which connects with the port and password set here and writes them
        // for the program.
        database.UseOwnServer(password);
        database.Create(fixture);
        THostSettings::SetPath(database.SettingsPath());
        dataModule.OpenFromSettings();
        LogScreen::SetUp();
    }
    void TearDown() override { THostSettings::SetPath(QString()); }
};

// The branch codes the next lookup lists, left with Cancel; or empty, with the message it showed
// instead in `watch`.
QStringList ListedByBranchLookup(TfrmLogCtrlAces* screen, MessageBoxWatch* watch) {
    QStringList listed;
    // One handler serves both outcomes: a message box is counted and its text kept, while a lookup
    // window has its rows read and is then cancelled. Cancelling leaves the stored choice alone,
    // so the function can be called repeatedly.
    TestSupport::OnNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ++watch->count;
            watch->text = box->text();
            box->done(QMessageBox::Ok);
            return;
        }
        auto* view = modal->findChild<QTableView*>();
        auto* cancel = modal->findChild<QPushButton*>(QStringLiteral("btnCancelar"));
        ASSERT_TRUE(view && cancel);
        // The codes are in column 1 of the lookup's model.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            listed << view->model()->index(row, 1).data().toString();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    QTest::mouseClick(screen->btnFilial, Qt::LeftButton);
    screen->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    return listed;
}

// The same screen and data module stay in use throughout while the server goes away and comes
// back, so reconnecting is left entirely to the program.
TEST_P(StoppedServer, AServerRestartedBetweenLookupsIsConnectedToAgainAndOneThatIsDownIsSaidSo) {
    const QStringList branches = {"0001", "0002", "0003", "0004"};
    LogScreenTest::Pick(screen->rbtListaFilial);
    Cli_acl47100::stFilial = "0001";
    // Shared by the first two lookups, so the count of 0 checked after the restart covers both of
    // them.
    MessageBoxWatch watch;
    EXPECT_EQ(ListedByBranchLookup(screen, &watch), branches);

    // Restarted while nobody looked: the next lookup connects again and goes on as if nothing had
    // happened.
    database.StopServer();
    database.StartServerAgain();
    EXPECT_EQ(ListedByBranchLookup(screen, &watch), branches);
    EXPECT_EQ(watch.count, 0) << watch.text;

    // Down: each lookup says so, in Portuguese, naming the server and never the password; the
    // choice stays as it was.
    database.StopServer();
    // StopServer keeps the port, so it can still be named here while the server is down.
    const QString notAnswering =
        QStringLiteral("O servidor do banco de dados (%1 em 127.0.0.1, porta %2) não está respondendo. "
                       "Tente de novo daqui a pouco")
            .arg(GetParam() == TEngineKind::MariaDB ? QStringLiteral("MariaDB") : QStringLiteral("Firebird"),
                 database.Port());
    // The first attempt meets a connection that broke, the second follows a lookup that has
    // already failed; both must give the same message.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // A fresh watch makes the count below belong to this attempt alone.
        watch = MessageBoxWatch();
        EXPECT_TRUE(ListedByBranchLookup(screen, &watch).isEmpty());
        EXPECT_EQ(watch.count, 1);
        // Only the beginning is compared, which leaves room for further text after it.
        EXPECT_TRUE(watch.text.startsWith(notAnswering)) << watch.text;
        EXPECT_FALSE(watch.text.contains(password)) << watch.text;
        EXPECT_FALSE(watch.text.contains("transaction")) << watch.text;
        EXPECT_EQ(Cli_acl47100::stFilial, "0001");
    }

    // Back: the next lookup works.
    database.StartServerAgain();
    watch = MessageBoxWatch();
    EXPECT_EQ(ListedByBranchLookup(screen, &watch), branches);
    EXPECT_EQ(watch.count, 0) << watch.text;
    // Connected again, the MariaDB server is still spoken to in its Oracle mode.
    EXPECT_EQ(SqlCommand::Dialect(), EngineDialect(GetParam()));
}

// Only the kinds with a server process are listed, since SQLite and embedded Firebird run inside
// the test and have nothing to stop.
INSTANTIATE_TEST_SUITE_P(Servers, StoppedServer,
                         ::testing::Values(TEngineKind::FirebirdServer, TEngineKind::MariaDB),
                         [](const auto& info) { return EngineName(info.param).toStdString(); });

} // namespace
