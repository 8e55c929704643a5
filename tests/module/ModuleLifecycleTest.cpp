/*
 * Tests the module's life from load to unload as the host drives it. The fixture loads the package
 * and finds IniProc; the tests call that routine and then compare the module's own variables, such
 * as boIdCriado and the three choice strings, with the forms the application lists. Those
 * variables outlive a screen, so the tests follow what creation, closing, a failed creation and an
 * unload each do to them. The last test stands apart: it starts the real program and reads its
 * package listing.
 */
#include "LogScreenTestSupport.h"
#include "TestSupport.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include "_mrv/TBtnPesquisa.h"
#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"
#include "_rtl/PackageLoader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Cli_acl47100;
using LogScreenTest::Pick;

namespace {

// The module as the host has it: loaded with its requirements from the build's packages
// folder, opened through its exported IniProc inside the host's frame.
struct LoadedModule : ::testing::Test {
    QTemporaryDir folder;
    LogScreenTest::TMdiHost host;
    TPackageLoader loader{{RETAGUARDA_PACKAGES_DIR}};
    // Set by SetUp once the package is loaded; null before that.
    void (*iniProc)() = nullptr;

    void SetUp() override {
        loader.Load(QStringLiteral("Pkg_acl47100"));
        iniProc = reinterpret_cast<void (*)()>(
            loader.Routine(QStringLiteral("Pkg_acl47100"), QStringLiteral("IniProc")));
    }
    void TearDown() override {
        // As the host at exit: the screens go before the packages whose code they run.
        Application->DestroyForms();
        loader.UnloadAll();
        // The settings path belongs to the process, not to the fixture, so without this reset a
        // test's own path could reach the next test after its temporary folder is gone.
        THostSettings::SetPath(QString());
    }

    // Every filter list chosen and, where a lookup would have written them, codes picked.
    void ChooseEveryList() {
        // The picks come before the strings because a pick itself rewrites the module's choice.
        // stCaixa is left alone on purpose: it goes from "T" to empty by the pick, which
        // ExpectTheChosenLists checks.
        Pick(frmLogCtrlAces->rbtListaFilial);
        Pick(frmLogCtrlAces->rbtListaCaixa);
        Pick(frmLogCtrlAces->rbtListaPermissao);
        stFilial = QStringLiteral("0001,0003");
        stPermissao = QStringLiteral("TRO_OPE,RED_Z");
    }
    static void ExpectTheChosenLists() {
        for (QRadioButton* list : {frmLogCtrlAces->rbtListaFilial, frmLogCtrlAces->rbtListaCaixa,
                                   frmLogCtrlAces->rbtListaPermissao})
            EXPECT_TRUE(list->isChecked()) << list->objectName();
        EXPECT_EQ(stFilial, "0001,0003");
        EXPECT_EQ(stCaixa, "");
        EXPECT_EQ(stPermissao, "TRO_OPE,RED_Z");
    }
    // The strings and the buttons are checked separately, since a screen could show all while the
    // module's variable still holds an old list.
    static void ExpectEveryFilterOnAll() {
        for (QString* choice : {&stFilial, &stCaixa, &stPermissao})
            EXPECT_EQ(*choice, "T");
        for (QRadioButton* all : {frmLogCtrlAces->rbtTodasFilial, frmLogCtrlAces->rbtTodosCaixa,
                                  frmLogCtrlAces->rbtTodasPermissao})
            EXPECT_TRUE(all->isChecked()) << all->objectName();
    }
    // Checks the application's own cursor and Qt's stack of override cursors. The second is null
    // only when every override that was set has been restored.
    static void ExpectTheDefaultCursor() {
        EXPECT_EQ(Application->Cursor(), TCursor::crDefault);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
};

TEST_F(LoadedModule, FirstIniProcCreatesAndShowsTheScreenUnderTheBusyCursor) {
    EXPECT_FALSE(boIdCriado);
    // Starts at the default, so the hourglass check below also fails if the window is never
    // activated during the call.
    TCursor cursorWhileOpening = TCursor::crDefault;
    QObject watch; // ends the watch with the test, before the frame goes
    // The activation comes while IniProc is still running, the one moment at which the busy cursor
    // can be seen from here; by the time the call returns it is back to the default.
    QObject::connect(host.area, &QMdiArea::subWindowActivated, &watch,
                     [&] { cursorWhileOpening = Application->Cursor(); });

    iniProc();

    ASSERT_EQ(Application->Forms(), QList<TForm*>{frmLogCtrlAces});
    EXPECT_TRUE(boIdCriado);
    EXPECT_TRUE(boPrimVez);
    ExpectEveryFilterOnAll();
    EXPECT_TRUE(frmLogCtrlAces->isVisible());
    EXPECT_EQ(host.area->activeSubWindow(), frmLogCtrlAces->SubWindow());
    EXPECT_EQ(cursorWhileOpening, TCursor::crHourGlass);
    ExpectTheDefaultCursor();
}

TEST_F(LoadedModule, SecondIniProcShowsTheOpenScreenAgainWithEveryChoiceKept) {
    iniProc();
    TfrmLogCtrlAces* const screen = frmLogCtrlAces;
    ChooseEveryList();
    // Minimized first, so that the second call has to restore the window and not merely leave it
    // as it was.
    screen->SubWindow()->showMinimized();

    iniProc();

    EXPECT_EQ(frmLogCtrlAces, screen);
    EXPECT_EQ(Application->Forms(), QList<TForm*>{screen});
    EXPECT_FALSE(screen->SubWindow()->isMinimized());
    EXPECT_TRUE(screen->isVisible());
    ExpectTheChosenLists();
    ExpectTheDefaultCursor();
}

TEST_F(LoadedModule, IniProcAfterACloseBuildsANewScreenWithTheCreationDefaults) {
    iniProc();
    // A QPointer turns null when its object is destroyed, which tells the end of the first screen
    // even though frmLogCtrlAces is set again later.
    QPointer<TfrmLogCtrlAces> first = frmLogCtrlAces;
    ChooseEveryList();

    first->Close();
    // The mark falls within Close itself, while the destruction may come later from the event
    // loop; hence the wait below before the next IniProc.
    EXPECT_FALSE(boIdCriado);
    ExpectTheChosenLists(); // closing leaves the choices to the next screen's creation
    ASSERT_TRUE(TestSupport::WaitFor([&] { return first.isNull(); }));

    iniProc();

    ASSERT_EQ(Application->Forms(), QList<TForm*>{frmLogCtrlAces});
    EXPECT_TRUE(frmLogCtrlAces->isVisible());
    EXPECT_TRUE(boIdCriado);
    EXPECT_TRUE(boPrimVez);
    ExpectEveryFilterOnAll();
    // With every filter back on all there is no list to fill, so none of the lookup buttons may be
    // enabled.
    for (TBtnPesquisa* lookup :
         {frmLogCtrlAces->btnFilial, frmLogCtrlAces->btnCaixa, frmLogCtrlAces->btnPermissao})
        EXPECT_FALSE(lookup->isEnabled()) << lookup->objectName();
}

TEST_F(LoadedModule, FailedCreationLeavesNoScreenAndTheNextIniProcTriesAgain) {
    // A layout of the report that cannot be read makes the base screen's creation step fail.
    const QString broken = folder.filePath("quebrado");
    ASSERT_TRUE(QDir().mkpath(broken + "/Acl471"));
    QFile layout(broken + "/Acl471/01-quebrado.json");
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    // The text stops after a comma with its object still open, so it is not valid JSON.
    layout.write(R"({"name": "Quebrado", )");
    layout.close();
    LogScreenTest::UseSettings(folder.path(), "quebrado.ini",
                               QStringLiteral("[reports]\nfolder=%1\n").arg(broken));

    try {
        iniProc();
        ADD_FAILURE() << "a criação da tela deveria ter falhado";
    } catch (const Exception& failure) {
        EXPECT_TRUE(failure.Message().contains("01-quebrado.json")) << failure.Message();
    }
    // Had the mark stayed set, the next IniProc would take a screen to be open and try to show one
    // that was never finished.
    EXPECT_FALSE(boIdCriado);
    EXPECT_TRUE(Application->Forms().isEmpty());
    ExpectTheDefaultCursor();

    // These settings name no reports folder, so the broken layout is out of the way and the same
    // routine can succeed.
    LogScreenTest::UseSettings(folder.path(), "sem-layouts.ini", QString());
    iniProc();
    EXPECT_TRUE(boIdCriado);
    ASSERT_EQ(Application->Forms(), QList<TForm*>{frmLogCtrlAces});
    EXPECT_TRUE(frmLogCtrlAces->isVisible());
}

TEST_F(LoadedModule, UnloadEmptiesTheChoiceStringsAndTheNextLoadMarksNoScreen) {
    iniProc();
    ChooseEveryList();
    Application->DestroyForms();

    loader.Unload(QStringLiteral("Pkg_acl47100"));
    // Emptied means the empty string, not the "T" of a new screen: that default comes from the
    // creation step, not from the load.
    for (QString* choice : {&stFilial, &stCaixa, &stPermissao})
        EXPECT_TRUE(choice->isEmpty()) << *choice;

    // The screens went without their close step; the load step alone says that none is open.
    loader.Load(QStringLiteral("Pkg_acl47100"));
    EXPECT_FALSE(boIdCriado);
    iniProc();
    EXPECT_EQ(Application->Forms(), QList<TForm*>{frmLogCtrlAces});
}

TEST(PackageDescription, ListsTheRequiredPackagesInTheirOrder) {
    QTemporaryDir home;
    const QString settings = LogScreenTest::WriteSettings(home.path(), "retaguarda.ini",
                                                          "[database]\ndatabase=" + home.filePath("loja.db"));
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both folders point into the temporary home, so the user's own configuration does not affect
    // the listing.
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    host.setProcessEnvironment(environment);
    host.start(RETAGUARDA_PROGRAM, {"--config", settings, "--packages"});
    ASSERT_TRUE(host.waitForFinished(30000));
    const QString listing = QString::fromUtf8(host.readAllStandardOutput());
    EXPECT_EQ(host.exitCode(), 0);
    // The block is compared as one text, so the order of the required packages counts, while other
    // output around it is allowed. The single arg call fills in all eight %1 places.
    EXPECT_TRUE(listing.contains(
        QString("Pkg_acl47100\n"
                "  versão: 1.0 (compatível desde a 1.0)\n"
                "  requer: _mrv %1, _rtl %1, _qr %1, _lib %1, _ger %1, _frm %1, _db %1, _vcl %1\n"
                "  units: Cli_acl47100\n"
                "  tela: Log Controle de Acesso (IniProc)\n")
            .arg(RETAGUARDA_VERSION)))
        << listing;
}

} // namespace
