/*
 * Builds the main window inside the test process, over the real loader and the test packages, and
 * drives it through menu actions, events and the event loop. The fixture loads the packages before
 * it creates the window and shows the window before the test body, since the visibility checks
 * need it on screen. What package code does is read from the log in TestTrace, which is shared by
 * the whole process and emptied before each test. Widgets without an accessor are found by object
 * name, so those names must match the window's.
 */
#include "TestSupport.h"
#include "TestTrace.h"

#include "HostMainWindow.h"

#include "_rtl/Exceptions.h"
#include "_vcl/TApplication.h"
#include "_vcl/THelpSystem.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The entry as the user reads it, its accelerator letter aside.
QString Shown(const QAction* action) {
    return QString(action->text()).remove(QLatin1Char('&'));
}

// Looks only at direct entries of the bar's menus, not at submenus, and compares without
// accelerators: "Relatórios" finds "&Relatórios". Returns null when nothing matches.
QAction* findAction(QMenuBar* bar, const QString& menu, const QString& entry) {
    for (QAction* menuAction : bar->actions())
        if (menuAction->menu() && Shown(menuAction) == menu)
            for (QAction* action : menuAction->menu()->actions())
                if (Shown(action) == entry)
                    return action;
    return nullptr;
}

// Member order matters: LoadAll() runs as the initializer of problems, so the window receives a
// loader that has already loaded. Destruction goes the other way, and the window ends before the
// loader it refers to.
struct MainWindow : ::testing::Test {
    TApplication application;
    TPackageLoader loader{{TEST_PACKAGES_DIR}};
    QList<TPackageProblem> problems = loader.LoadAll();
    THostMainWindow window{loader};

    void SetUp() override {
        // The members are already built here, so this also drops whatever loading the packages has
        // logged.
        TestTrace::Log().clear();
        application.SetMdiArea(window.MdiArea());
        window.show();
    }
};

TEST_F(MainWindow, MenuEntryOfAScreenCallsThePackagesEntryRoutine) {
    QAction* entry = findAction(window.menuBar(), "Relatórios", "Tela de TstScreen");
    ASSERT_NE(entry, nullptr);
    // Triggered twice to show that the routine runs again on each choice, not just on the first.
    entry->trigger();
    entry->trigger();
    EXPECT_EQ(TestTrace::Log(), QStringList({"IniProc TstScreen", "IniProc TstScreen"}));
}

// Every menu and every entry of a screen is reached with Alt and a letter of its own.
TEST_F(MainWindow, MenusAndScreensCarryAcceleratorLettersOfTheirOwn) {
    QStringList menus;
    for (QAction* menu : window.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, QStringList({"&Arquivo", "&Relatórios", "&Janela", "Aj&uda"}));
    QAction* reports = window.menuBar()->actions().at(1);
    QSet<QKeySequence> letters;
    for (QAction* entry : reports->menu()->actions()) {
        // mnemonic() turns the letter after the ampersand into its shortcut, Alt+T for "&Tela de
        // TstScreen", and gives an empty sequence when there is none.
        const QKeySequence letter = QKeySequence::mnemonic(entry->text());
        EXPECT_FALSE(letter.isEmpty()) << entry->text();
        EXPECT_FALSE(letters.contains(letter)) << entry->text();
        letters.insert(letter);
    }
    EXPECT_EQ(reports->menu()->actions().first()->text(), "&Tela de TstScreen");
}

TEST_F(MainWindow, LoadProblemsAreShownOnceWithoutStoppingTheHost) {
    window.ShowLoadProblems(problems);
    auto boxes = window.findChildren<QMessageBox*>("loadProblems");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_FALSE(boxes[0]->isModal());
    for (const char* package : {"TstBroken", "TstNeedsGhost", "TstNoFinalize"})
        EXPECT_TRUE(boxes[0]->informativeText().contains(package)) << package;
    // The other packages work meanwhile.
    findAction(window.menuBar(), "Relatórios", "Tela de TstScreen")->trigger();
    EXPECT_EQ(TestTrace::Log(), QStringList({"IniProc TstScreen"}));
}

TEST_F(MainWindow, OpeningTheScreenOfAnUnknownPackageIsRefusedByName) {
    try {
        window.OpenScreen("TstGhost");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "O pacote \"TstGhost\" não está carregado.");
    }
    EXPECT_THROW(window.OpenScreen("TstBase"), Exception); // loaded, but offers no screen
}

TEST_F(MainWindow, ADemonstrationDatabaseIsNamedInTheTitleAndTheStatusBar) {
    window.SetDatabaseDescription("Banco SQLite: /tmp/retaguarda.db");
    window.SetDemonstration(true);
    EXPECT_EQ(window.windowTitle(), "Retaguarda - BANCO DE DEMONSTRAÇÃO");
    auto* marking = window.statusBar()->findChild<QLabel*>("demonstrationMarking");
    ASSERT_NE(marking, nullptr);
    // A passing message of the bar does not cover it.
    window.statusBar()->showMessage("Gravando o relatório...");
    EXPECT_TRUE(marking->isVisible());
    EXPECT_EQ(marking->text(), "BANCO DE DEMONSTRAÇÃO");
    // As the user sees it: white letters on red, in the bar.
    const QImage bar = window.statusBar()->grab().toImage();
    // A point 2 pixels inside the label's left edge, at half its height, where the background
    // shows. The grabbed image is in device pixels, so the point is scaled: at a ratio of 2, (12,
    // 10) reads pixel (24, 20).
    const QPoint inside = marking->mapTo(window.statusBar(), QPoint(2, marking->height() / 2));
    EXPECT_EQ(bar.pixelColor(inside * bar.devicePixelRatio()), QColor(0xb0, 0, 0));

    window.SetDemonstration(false);
    EXPECT_EQ(window.windowTitle(), "Retaguarda");
    EXPECT_FALSE(marking->isVisible());
}

// A control's passing text (what a filter holds, while it has the focus) covers the database's
// name in the bar for a while, and the name comes back after it.
TEST_F(MainWindow, APassingTextCoversTheDatabaseNameForAWhile) {
    window.SetDatabaseDescription("Banco SQLite: /tmp/retaguarda.db");
    auto* database = window.statusBar()->findChild<QLabel*>("databaseDescription");
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(database->isVisible());
    EXPECT_EQ(database->text(), "Banco SQLite: /tmp/retaguarda.db");
    QStatusTipEvent passing("1 de 5 filiais: 0005 – Cantina Jardim Botânico");
    // QMainWindow answers a status tip by showing it as a temporary message, which hides the bar's
    // normal widgets. sendEvent() delivers at once, so the checks need no event loop.
    QApplication::sendEvent(&window, &passing);
    EXPECT_EQ(window.statusBar()->currentMessage(), "1 de 5 filiais: 0005 – Cantina Jardim Botânico");
    EXPECT_FALSE(database->isVisible());
    // An empty tip clears the message. The braces matter: with parentheses this line would declare
    // a function.
    QStatusTipEvent gone{QString()};
    QApplication::sendEvent(&window, &gone);
    EXPECT_TRUE(database->isVisible());
}

TEST_F(MainWindow, QuittingEndsTheProgramWhileTheHelpIsOpen) {
    QTemporaryDir folder;
    QFile helpFile(folder.filePath("Ajuda.hlp"));
    ASSERT_TRUE(helpFile.open(QIODevice::WriteOnly));
    helpFile.write("@topico 1 Geral\n<p>Ajuda geral.</p>\n");
    helpFile.close();
    application.SetHelpFolders({folder.path()});
    application.HelpContext("Ajuda.hlp", 1);
    // QPointer turns null if the window is deleted, so the last check holds whether quitting
    // destroys the help or just hides it.
    QPointer<QTextBrowser> help = application.Help().Window();
    ASSERT_TRUE(help && help->isVisible());

    // The program's own loop, as the host runs it: quitting the main window must end it.
    QTimer::singleShot(0, &window, [this] { window.close(); });
    // Guards against a hang: by default Qt leaves the loop when the last window closes, so a help
    // window left open could keep it running. After 5 seconds exec() then returns 2 and the check
    // for 0 fails.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(!help || !help->isVisible());
}

} // namespace
