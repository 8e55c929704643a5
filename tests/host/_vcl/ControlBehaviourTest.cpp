#include "TestSupport.h"

#include "_vcl/Events.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Two radio buttons of one group, counting their click reactions and checking, inside each
// reaction, that the sibling was unchecked first.
struct RadioPair : ::testing::Test {
    QGroupBox group{"Filial"};
    QRadioButton* all = new QRadioButton("Todas", &group);
    QRadioButton* list = new QRadioButton("Lista", &group);
    int allReactions = 0;
    int listReactions = 0;
    bool siblingWasUnchecked = true;

    void SetUp() override {
        all->setGeometry(6, 18, 60, 17);
        list->setGeometry(6, 43, 60, 17);
        all->setChecked(true);
        Events::BindRadioClick(all, [this](QObject*) {
            ++allReactions;
            siblingWasUnchecked &= !list->isChecked();
        });
        Events::BindRadioClick(list, [this](QObject*) {
            ++listReactions;
            siblingWasUnchecked &= !all->isChecked();
        });
        group.resize(152, 68);
        group.show();
    }
};

TEST_F(RadioPair, ReactionRunsWhenTheButtonBecomesCheckedByUserOrProgram) {
    QTest::mouseClick(list, Qt::LeftButton);
    EXPECT_EQ(listReactions, 1);
    EXPECT_FALSE(all->isChecked());

    all->setChecked(true);
    EXPECT_EQ(allReactions, 1);
    EXPECT_FALSE(list->isChecked());

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(listReactions, 2);
    EXPECT_TRUE(siblingWasUnchecked);
}

TEST_F(RadioPair, NoReactionForACheckedButtonOrForUnchecking) {
    QTest::mouseClick(all, Qt::LeftButton);
    all->setChecked(true);
    EXPECT_EQ(allReactions, 0);

    Events::Uncheck(all);
    EXPECT_FALSE(all->isChecked());
    EXPECT_FALSE(list->isChecked());
    EXPECT_EQ(allReactions + listReactions, 0);

    // Still one group: checking either one again works as before.
    QTest::mouseClick(list, Qt::LeftButton);
    EXPECT_EQ(listReactions, 1);
    all->setChecked(true);
    EXPECT_FALSE(list->isChecked());
    EXPECT_EQ(allReactions, 1);
}

TEST(GroupBox, DisabledGroupBlocksItsChildrenWhileEachKeepsItsOwnSetting) {
    QGroupBox group("Caixa");
    auto* all = new QRadioButton("Todos", &group);
    auto* list = new QRadioButton("Lista", &group);
    auto* lookup = new QPushButton(&group);
    list->move(0, 25);
    lookup->move(60, 25);
    all->setChecked(true);
    lookup->setEnabled(false);
    int clicks = 0;
    Events::BindClick(lookup, [&](QObject*) { ++clicks; });
    group.show();

    group.setEnabled(false);
    list->setEnabled(true); // its own setting changes; it stays blocked by the group
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(Events::OwnEnabled(list));
    EXPECT_FALSE(Events::OwnEnabled(lookup));
    QTest::mouseClick(list, Qt::LeftButton);
    EXPECT_FALSE(list->isChecked());

    lookup->setEnabled(true);
    QTest::mouseClick(lookup, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);

    group.setEnabled(true);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(lookup->isEnabled());
    QTest::mouseClick(lookup, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

struct ExitForm : ::testing::Test {
    QWidget form;
    QLineEdit* start = new QLineEdit(&form);
    QLineEdit* end = new QLineEdit(&form);
    int exits = 0;

    void SetUp() override {
        end->move(0, 30);
        form.show();
        ASSERT_TRUE(TestSupport::Activate(&form));
        start->setFocus();
        ASSERT_TRUE(TestSupport::WaitFor([&] { return start->hasFocus(); }));
    }
};

TEST_F(ExitForm, ReactionRunsOnceWhenTheFocusLeavesAndMayGiveItBack) {
    Events::BindExit(start, [&](QObject* sender) {
        ++exits;
        EXPECT_EQ(sender, start);
        EXPECT_TRUE(end->hasFocus()); // the focus has moved by the time the reaction runs
        start->setFocus();
    });
    QTest::keyClick(start, Qt::Key_Tab);
    ASSERT_TRUE(TestSupport::WaitFor([&] { return exits == 1; }));
    EXPECT_TRUE(TestSupport::WaitFor([&] { return start->hasFocus(); }));
    QTest::qWait(50);
    EXPECT_EQ(exits, 1);
}

// Focus that an exit reaction gives back only passed through the next control: leaving that
// control again is no exit of its own.
TEST_F(ExitForm, FocusGivenBackByAReactionIsNoExitOfTheControlItPassedThrough) {
    int endExits = 0;
    Events::BindExit(start, [&](QObject*) {
        ++exits;
        if (exits == 1)
            start->setFocus();
    });
    Events::BindExit(end, [&](QObject*) {
        ++endExits;
        start->setFocus();
    });
    QTest::keyClick(start, Qt::Key_Tab);
    ASSERT_TRUE(TestSupport::WaitFor([&] { return exits == 1 && start->hasFocus(); }));
    QTest::qWait(50);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(endExits, 0);

    // A real visit to the end date is left as usual.
    QTest::mouseClick(end, Qt::LeftButton);
    ASSERT_TRUE(TestSupport::WaitFor([&] { return exits == 2 && end->hasFocus(); }));
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(TestSupport::WaitFor([&] { return endExits == 1; }));
}

// Only the user leaves an edit: the focus that the program moves, and the focus that comes
// back when the window is activated again after a message box, are no exits, nor is a
// leaving whose reaction comes due while a message box of another window is up.
TEST_F(ExitForm, FocusMovedByTheProgramOrByTheWindowsActivationIsNoExit) {
    int endExits = 0;
    Events::BindExit(start, [&](QObject*) { ++exits; });
    Events::BindExit(end, [&](QObject*) { ++endExits; });
    end->setFocus();
    start->setFocus();
    QTest::qWait(50);
    EXPECT_EQ(exits + endExits, 0);

    // The focus given to the end while a box is up arrives with the window's activation.
    TestSupport::OnNextModal([&](QWidget* box) {
        TestSupport::WaitFor([&] { return box->isActiveWindow(); });
        box->close();
    });
    QMessageBox::information(&form, "Retaguarda", "Mensagem");
    end->setFocus();
    ASSERT_TRUE(TestSupport::Activate(&form));
    ASSERT_TRUE(TestSupport::WaitFor([&] { return end->hasFocus(); }));
    QTest::qWait(50);
    EXPECT_EQ(exits + endExits, 0);

    // Left with Shift+Tab, and a box comes before the reaction's turn: the reaction gives way.
    QTest::keyClick(end, Qt::Key_Backtab, Qt::ShiftModifier);
    TestSupport::OnNextModal([](QWidget* box) {
        QTest::qWait(100);
        box->close();
    });
    QMessageBox::information(&form, "Retaguarda", "Outra mensagem");
    ASSERT_TRUE(TestSupport::Activate(&form));
    QTest::qWait(50);
    EXPECT_EQ(exits + endExits, 0);

    QTest::keyClick(start, Qt::Key_Tab);
    EXPECT_TRUE(TestSupport::WaitFor([&] { return exits == 1; }));
    EXPECT_EQ(endExits, 0);
}

TEST_F(ExitForm, FocusGoingToAnotherWindowIsNoExit) {
    Events::BindExit(start, [&](QObject*) { ++exits; });
    TestSupport::OnNextModal([](QWidget* box) { box->close(); });
    QMessageBox::information(&form, "Retaguarda", "Mensagem");
    QTest::qWait(50);
    EXPECT_EQ(exits, 0);

    // No window is active after a message box closes on this platform.
    ASSERT_TRUE(TestSupport::Activate(&form));
    EXPECT_EQ(exits, 0);
    QTest::mouseClick(end, Qt::LeftButton);
    EXPECT_TRUE(TestSupport::WaitFor([&] { return exits == 1; }));
}

} // namespace
