/*
 * Drives a masked date edit with simulated keys and mouse clicks and checks its text, date,
 * colour, hint, focus and drop-down calendar. The fixture puts two such edits into a shown group
 * box and fixes the clock, so that results relative to today are constant. Typing goes to the
 * inner line edit, while most results are read from the outer control. The calendar is a popup,
 * found through the application while it is open.
 */
#include "TestSupport.h"

#include "_mrv/Consiste.h"
#include "_mrv/TDateEditPlus.h"
#include "_rtl/Clock.h"
#include "_vcl/Events.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A Wednesday, whatever day the tests run on.
const QDate today(2026, 11, 18);

struct Period : ::testing::Test {
    QGroupBox group{"Período"};
    TDateEditPlus* start = new TDateEditPlus(&group);
    TDateEditPlus* end = new TDateEditPlus(&group);

    void SetUp() override {
        group.resize(152, 68);
        start->setGeometry(40, 15, 100, 21);
        end->setGeometry(40, 39, 100, 21);
        // The blue and the pale background differ from the usual palette, so the tests can tell
        // the control's own colours from inherited ones.
        for (TDateEditPlus* edit : {start, end}) {
            edit->SetValidDateColor(Qt::blue);
            edit->SetColor(QColor(255, 255, 225));
        }
        Clock::Fix(QDateTime(today, QTime(9, 30)));
        group.show();
        group.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&group));
    }
    // A null date and time is passed so that the fixed moment does not carry over into other
    // tests.
    void TearDown() override { Clock::Fix(QDateTime()); }

    // Does not clear the edit, so a loop that reuses one calls setText with an empty string first.
    void Type(TDateEditPlus* edit, const QString& keys) {
        edit->setFocus();
        QTest::keyClicks(edit->LineEdit(), keys);
    }
    QColor TextColour(TDateEditPlus* edit) { return edit->LineEdit()->palette().color(QPalette::Text); }
    QColor NormalTextColour() { return group.palette().color(QPalette::Text); }
    QToolButton* DropDown(TDateEditPlus* edit) { return edit->findChild<QToolButton*>(); }
};

// One typing case with the two readings of the edit: text leaves out the unfilled places, editText
// shows them as underscores. Typing 1203 gives 12/03/ in the first and 12/03/____ in the second.
struct Typed {
    const char* keys;
    QString text;
    QString editText;
    QDate date; // invalid: not a date
    QString weekday;
};

TEST_F(Period, ReadsWhatTheUserTyped) {
    // The cases go from blank through half typed to complete. 31/02/2024 has all eight digits but
    // is no calendar day, so it counts as invalid, while 29/02/2024 is valid because 2024 is a
    // leap year.
    const Typed cases[] = {
        {"", "", "__/__/____", {}, ""},
        {"1203", "12/03/", "12/03/____", {}, ""},
        {"1503202", "15/03/202", "15/03/202_", {}, ""},
        {"15032024", "15/03/2024", "15/03/2024", {2024, 3, 15}, "Sexta"},
        {"01012000", "01/01/2000", "01/01/2000", {2000, 1, 1}, "Sábado"},
        {"31022024", "31/02/2024", "31/02/2024", {}, ""},
        {"29022024", "29/02/2024", "29/02/2024", {2024, 2, 29}, "Quinta"},
    };
    for (const Typed& typed : cases) {
        SCOPED_TRACE(typed.keys);
        start->setText("");
        Type(start, typed.keys);
        EXPECT_EQ(start->Text(), typed.text);
        // A blank edit must read as empty, without the separators of the mask; a half-typed one
        // must not.
        EXPECT_EQ(Consiste::EmptyString(start->Text()), typed.text.isEmpty());
        EXPECT_EQ(start->EditText(), typed.editText);
        EXPECT_EQ(start->IsDateValid(), typed.date.isValid());
        // Without SetSaveTime the time part is midnight, and anything that is not a date gives a
        // null QDateTime.
        EXPECT_EQ(start->GetDate(), typed.date.isValid() ? QDateTime(typed.date, QTime(0, 0)) : QDateTime());
        EXPECT_EQ(TextColour(start), typed.date.isValid() ? QColor(Qt::blue) : NormalTextColour());
        EXPECT_EQ(start->toolTip(), typed.weekday);
    }
}

TEST_F(Period, ColourAndHintFollowTheTypingAndTheBackgroundIsTheEditsColour) {
    Type(start, "1503202");
    EXPECT_EQ(TextColour(start), NormalTextColour());
    // The eighth digit completes 15/03/2024, and colour and hint must change with that key, before
    // the edit is left.
    QTest::keyClick(start->LineEdit(), Qt::Key_4);
    EXPECT_EQ(TextColour(start), QColor(Qt::blue));
    EXPECT_EQ(start->toolTip(), "Sexta");
    // Removing one digit makes the date incomplete again, so both the colour and the weekday have
    // to be taken back.
    QTest::keyClick(start->LineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(TextColour(start), NormalTextColour());
    EXPECT_TRUE(start->toolTip().isEmpty());
    EXPECT_EQ(start->LineEdit()->palette().color(QPalette::Base), QColor(255, 255, 225));
}

TEST_F(Period, SaveTimeGivesTheCurrentTimeOfDay) {
    start->setText("15/03/2024");
    start->SetSaveTime(true);
    // The limits are read from the system clock, not from the 9:30 fixed in SetUp, so the time in
    // the result has to come from the system clock between these two readings.
    const QTime before = QTime::currentTime();
    const QDateTime date = start->GetDate();
    const QTime after = QTime::currentTime();
    EXPECT_EQ(date.date(), QDate(2024, 3, 15));
    EXPECT_GE(date.time(), before);
    EXPECT_LE(date.time(), after);
}

TEST_F(Period, TakesTheFocusAndTheTabOrderAsOneControl) {
    int exits = 0;
    Events::BindExit(start, [&](QObject*) { ++exits; });
    start->setFocus();
    EXPECT_TRUE(start->LineEdit()->hasFocus());
    // In Qt, hasFocus on a widget answers for its focus proxy, so the outer control and its line
    // edit can both report the focus.
    EXPECT_TRUE(start->hasFocus());

    QTest::keyClick(start->LineEdit(), Qt::Key_Tab);
    // A single Tab reaches the next date edit, so the drop-down button must not be a stop on the
    // way.
    EXPECT_TRUE(end->LineEdit()->hasFocus());
    // The exit is waited for, because it may be reported only after the focus has already moved.
    ASSERT_TRUE(TestSupport::WaitFor([&] { return exits == 1; }));
}

TEST_F(Period, FitsItsGeometryWithTheButtonInsideAndTakesTheFont) {
    QPixmap leaf(16, 16);
    leaf.fill(Qt::lightGray);
    start->SetButtonBitmap(leaf);
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    start->setFont(font);

    // Neither the bitmap nor the font may make the control grow beyond the 100 x 21 set by the
    // fixture.
    EXPECT_EQ(start->size(), QSize(100, 21));
    const QRect inside = start->rect();
    EXPECT_TRUE(inside.contains(start->LineEdit()->geometry()));
    EXPECT_TRUE(inside.contains(DropDown(start)->geometry()));
    // The button ends flush with the right edge, so no gap is left beside it.
    EXPECT_EQ(DropDown(start)->geometry().right(), inside.right());
    EXPECT_FALSE(DropDown(start)->icon().isNull());
    EXPECT_EQ(start->LineEdit()->font().pixelSize(), 11);
}

TEST_F(Period, APickInTheCalendarFillsTheDateWithoutLeavingTheEdit) {
    int exits = 0;
    Events::BindExit(start, [&](QObject*) { ++exits; });
    Type(start, "10032024");
    QTest::mouseClick(DropDown(start), Qt::LeftButton);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    auto* calendar = popup->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    // The calendar opens on the typed date, which is the starting point for the arrow keys below.
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 10));

    // The keys go to the table inside QCalendarWidget, which shows the days. Five steps to the
    // right lead from 10 to 15 March, a Friday, hence the hint Sexta.
    auto* days = calendar->findChild<QTableView*>();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);

    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(start->Text(), "15/03/2024");
    EXPECT_EQ(start->toolTip(), "Sexta");
    EXPECT_TRUE(start->LineEdit()->hasFocus());
    // Gives a delayed exit the time to arrive; without the wait the count could be zero merely
    // because it was checked too early.
    QTest::qWait(20);
    EXPECT_EQ(exits, 0);
}

TEST_F(Period, ABlankEditOpensTheCalendarOnToday) {
    QTest::mouseClick(DropDown(end), Qt::LeftButton);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->findChild<QCalendarWidget*>()->selectedDate(), today);
    // Escape closes the calendar without a pick, so the day it opened on must not end up in the
    // blank edit.
    QTest::keyClick(popup->findChild<QTableView*>(), Qt::Key_Escape);
    EXPECT_TRUE(end->Text().isEmpty());
}

TEST_F(Period, TheCalendarOpensFromTheKeyboardAndItsTodayButtonPicksToday) {
    struct Opening {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Both ways of opening run on the same edit, so each round clears it and types the date again.
    for (const Opening& opening :
         {Opening{"Alt+Down", Qt::Key_Down, Qt::AltModifier}, Opening{"F4", Qt::Key_F4, Qt::NoModifier}}) {
        SCOPED_TRACE(opening.name);
        start->setText("");
        Type(start, "01022025");
        QTest::keyClick(start->LineEdit(), opening.key, opening.modifiers);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->findChild<QCalendarWidget*>()->selectedDate(), QDate(2025, 2, 1));
        auto* todayButton = popup->findChild<QPushButton*>(QStringLiteral("btnHoje"));
        ASSERT_NE(todayButton, nullptr);
        EXPECT_EQ(todayButton->text(), "&Hoje");
        // The expected date is the fixed today, although the calendar stood on 01/02/2025.
        QTest::mouseClick(todayButton, Qt::LeftButton);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(start->Text(), "18/11/2026");
        EXPECT_TRUE(start->LineEdit()->hasFocus());
    }
}

// The keys for a date without typing it, from the edit as it is (today: Wednesday 18/11/2026).
TEST_F(Period, KeysMoveTheDateOrTypeToday) {
    // The digits typed beforehand, the key with the character it produces, and the full mask
    // expected afterwards.
    struct Case {
        const char* before;
        Qt::Key key;
        const char* text;
        QString after;
    };
    // H gives today whatever is in the edit, even a half-typed date. Plus and minus move by a day,
    // Page Up and Page Down by a month forward and back, and a blank edit counts from today. A
    // month step that lands on a missing day takes the last one of that month: 31/01/2026 becomes
    // 28/02/2026, and 31/03/2024 becomes 29/02/2024.
    const Case cases[] = {
        {"", Qt::Key_H, "h", "18/11/2026"},
        {"", Qt::Key_H, "H", "18/11/2026"},
        {"01012000", Qt::Key_H, "h", "18/11/2026"},
        {"120", Qt::Key_H, "h", "18/11/2026"},
        {"", Qt::Key_Plus, "+", "19/11/2026"},
        {"", Qt::Key_Minus, "-", "17/11/2026"},
        {"", Qt::Key_PageUp, "", "18/12/2026"},
        {"", Qt::Key_PageDown, "", "18/10/2026"},
        {"31122026", Qt::Key_Plus, "+", "01/01/2027"},
        {"01032024", Qt::Key_Minus, "-", "29/02/2024"},
        {"31012026", Qt::Key_PageUp, "", "28/02/2026"},
        {"31032024", Qt::Key_PageDown, "", "29/02/2024"},
        {"15012026", Qt::Key_PageDown, "", "15/12/2025"},
        // A date half typed, or no date, is left for the user to finish.
        {"120", Qt::Key_Plus, "+", "12/0_/____"},
        {"31022024", Qt::Key_PageUp, "", "31/02/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " + " + QKeySequence(c.key).toString().toStdString());
        start->setText("");
        Type(start, c.before);
        const QString text = QString::fromLatin1(c.text);
        // Key and character are sent separately, since the page keys have no character and H is
        // tried in both cases, the capital one with Shift.
        QTest::sendKeyEvent(QTest::Click, start->LineEdit(), c.key, text,
                            text == "H" ? Qt::ShiftModifier : Qt::NoModifier);
        // The masked text is compared, so an unfinished date also shows that its empty places were
        // left alone.
        EXPECT_EQ(start->EditText(), c.after);
    }
}

} // namespace
