/*
 * Takes an application and its forms through creation, activation, closing, the busy cursor and F1
 * help, inside an MDI host window. The form class used here writes its steps to one journal shared
 * by the file and reads from it the close action and whether creation must fail. A test therefore
 * sets the journal first, acts on the form, then compares the recorded steps. The help tests write
 * a small help file to a temporary folder and press F1 in the form's edit.
 */
#include "TestSupport.h"

#include "_rtl/Exceptions.h"
#include "_vcl/TApplication.h"
#include "_vcl/TForm.h"
#include "_vcl/THelpSystem.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using TestSupport::MessageBoxWatch;

namespace {

// What the forms below saw happen to them.
struct Journal {
    QStringList steps;
    TCloseAction closeAction = TCloseAction::caFree;
    bool failCreation = false;
};
Journal journal;

class JournalForm : public TForm {
public:
    JournalForm() {
        SetCaption("Tela de teste");
        SetFormStyle(TFormStyle::fsMDIChild);
        SetBorderStyle(TBorderStyle::bsSingle);
        SetClientSize(319, 214);
        SetInitialPosition(20, 30);
        SetHelpFile("Teste.hlp");
        SetHelpContext(42);
        edit = new QLineEdit(this);
    }
    QLineEdit* edit;

protected:
    void DoCreate() override {
        // The visibility is recorded with the step: "create:0" means that the step ran before the
        // form was shown.
        journal.steps << QStringLiteral("create:%1").arg(isVisible());
        if (journal.failCreation)
            throw Exception("criação falhou");
    }
    void DoActivate() override { journal.steps << "activate"; }
    void DoClose(TCloseAction& action) override {
        journal.steps << "close";
        action = journal.closeAction;
    }
};

struct Host : ::testing::Test, TestSupport::TMdiHost {
    QTemporaryDir helpFolder;

    // The journal outlives each test, so steps, a close action or a creation failure left by one
    // would otherwise reach the next.
    void SetUp() override { journal = Journal{}; }
};

TEST_F(Host, CreatedFormRunsItsCreationStepThenShowsAndActivates) {
    auto* form = Application->CreateForm<JournalForm>();
    EXPECT_EQ(journal.steps, QStringList({"create:0", "activate"}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(area->activeSubWindow(), form->SubWindow());
    EXPECT_EQ(form->size(), QSize(319, 214));
    EXPECT_EQ(Application->Forms(), QList<TForm*>{form});

    // A fixed-size form: the frame refuses to resize it.
    form->SubWindow()->resize(600, 500);
    // The request for 600 by 500 leaves the 319 by 214 that the constructor set as the client
    // size.
    EXPECT_EQ(form->size(), QSize(319, 214));
}

TEST_F(Host, ActivationRunsEachTimeTheFormBecomesActive) {
    auto* first = Application->CreateForm<JournalForm>();
    auto* second = Application->CreateForm<JournalForm>();
    // Creating the two forms has already logged their own steps; from here on the journal holds
    // only what Show causes.
    journal.steps.clear();
    first->Show();
    second->Show();
    second->Show(); // already active
    // The second form is active after its creation, so the first two calls each change the active
    // form and the third changes nothing: three calls, two entries.
    EXPECT_EQ(journal.steps, QStringList({"activate", "activate"}));
    EXPECT_EQ(Application->ActiveForm(), second);
}

TEST_F(Host, FailedCreationDestroysTheFormAndReachesTheCaller) {
    journal.failCreation = true;
    EXPECT_THROW(Application->CreateForm<JournalForm>(), Exception);
    // Neither the application's list nor the MDI area may keep a trace of a form whose creation
    // step threw.
    EXPECT_TRUE(Application->Forms().isEmpty());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(Host, CloseStepDecidesWhatHappensToTheForm) {
    // A QPointer turns null when its object is destroyed, so the end of the form can be observed
    // without touching a dead pointer.
    QPointer<JournalForm> form = Application->CreateForm<JournalForm>();
    journal.closeAction = TCloseAction::caNone;
    form->Close();
    EXPECT_TRUE(form->isVisible());

    journal.closeAction = TCloseAction::caHide;
    form->Close();
    EXPECT_FALSE(form->SubWindow()->isVisible());
    // A hidden form is still one of the application's forms; only caFree takes it off the list.
    EXPECT_EQ(Application->Forms().size(), 1);

    journal.closeAction = TCloseAction::caFree;
    // The previous step left the form hidden, so it is shown again before the last close.
    form->Show();
    form->Close();
    // Waits instead of checking at once, because the destruction may come only when events are
    // processed.
    EXPECT_TRUE(TestSupport::WaitFor([&] { return form.isNull(); }));
    EXPECT_TRUE(Application->Forms().isEmpty());
    // The close step ran for all three calls, also for the one that it refused with caNone.
    EXPECT_EQ(journal.steps.count("close"), 3);
}

TEST_F(Host, BusyCursorComesBackToDefaultWhateverFails) {
    // The throw destroys both cursor objects, the nested one first, before the checks below run.
    try {
        TBusyCursor busy;
        EXPECT_EQ(Application->Cursor(), TCursor::crHourGlass);
        TBusyCursor nested;
        throw Exception("falhou");
    } catch (const Exception&) {
    }
    EXPECT_EQ(Application->Cursor(), TCursor::crDefault);
    // Qt keeps override cursors on a stack and gives null only when it is empty, so an override
    // left behind by either object would show here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Host, F1OpensTheHelpTopicOfTheForm) {
    QFile help(helpFolder.filePath("Teste.hlp"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    // The form asks for context 42; that topic's title must end up in the window title, after
    // "Ajuda - ".
    help.write(
        "# ajuda de teste\n@topico 42 Tela de teste\n<p>Como usar a tela.</p>\n@topico 7 Outra\n<p>x</p>\n");
    help.close();
    Application->SetHelpFolders({helpFolder.path()});

    auto* form = Application->CreateForm<JournalForm>();
    form->edit->setFocus();
    QTest::keyClick(form->edit, Qt::Key_F1);
    ASSERT_TRUE(TestSupport::WaitFor([] { return Application->Help().Window() != nullptr; }));
    QTextBrowser* browser = Application->Help().Window();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->windowTitle(), "Ajuda - Tela de teste");
    EXPECT_TRUE(browser->toPlainText().contains("Como usar a tela."));
    browser->close();
}

TEST_F(Host, F1ExplainsAnUnknownHelpFileOrContext) {
    QFile help(helpFolder.filePath("Teste.hlp"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    // The file holds topic 7 alone, so the form's context 42 is missing even when the file itself
    // is found.
    help.write("@topico 7 Outra\n<p>x</p>\n");
    help.close();

    struct Case {
        QStringList folders;
        QString expected;
    };
    // Without a folder the file is not found; with the folder it is found, but has no topic 42.
    // Both cases use the same form and differ only in the folders.
    const Case cases[] = {
        {{}, "O arquivo de ajuda \"Teste.hlp\" não foi encontrado"},
        {{helpFolder.path()}, "O arquivo de ajuda \"Teste.hlp\" não tem o tópico 42."},
    };
    auto* form = Application->CreateForm<JournalForm>();
    for (const Case& c : cases) {
        // No window is active after a message box closes on this platform.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        Application->SetHelpFolders(c.folders);
        MessageBoxWatch watch;
        // Arranged before the key press, because the message box may hold up that call until
        // something closes it.
        TestSupport::CloseNextMessageBox(watch);
        form->edit->setFocus();
        QTest::keyClick(form->edit, Qt::Key_F1);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return watch.count == 1; }));
        EXPECT_TRUE(watch.text.startsWith(c.expected)) << watch.text.toStdString();
    }
}

} // namespace
