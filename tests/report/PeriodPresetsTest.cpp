// The periods of the date edits' pop-up menu, on the real screen with a fixed today: each one
// types both dates as the user would, so that leaving the start date runs its checks.
#include "ReportScreenFixture.h"

#include "screen/TfrmLogCtrlAces.h"

#include "_mrv/TDateEditPlus.h"
#include "_rtl/Clock.h"
#include "_vcl/Events.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTest>

namespace {

// Counts how often each date edit is left. The handlers are bound after the base SetUp, since they
// need the screen's edits. Nothing here sets the counters back, so a test zeroes them right before
// the step it measures.
struct PeriodPresets : ReportScreen {
    void SetUp() override {
        ReportScreen::SetUp();
        Events::BindExit(screen->depDePeriodo, [this](QObject*) { ++startExits; });
        Events::BindExit(screen->depAtePeriodo, [this](QObject*) { ++endExits; });
    }
    void TearDown() override {
        // The fixed day belongs to Clock and not to this fixture, so it would outlast the test;
        // the null QDateTime replaces it.
        Clock::Fix(QDateTime());
        ReportScreen::TearDown();
    }

    // The pop-up menu open now, once it is up.
    QMenu* ShownMenu() {
        // Polls the active popup until it is a visible QMenu. If the wait runs out with no menu up
        // the result is null, so callers assert on it before sending keys.
        QMenu* menu = nullptr;
        TestSupport::WaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        });
        return menu;
    }
    // Presses an entry's accelerator letter, as the user picks it from the keyboard, and lets
    // what it set going come to rest.
    void ChooseWithKey(QMenu* menu, QChar letter, const MessageRecorder& messages) {
        // keyClick takes a char, so an accelerator has to be a Latin-1 character, as the letters
        // and digits in the tables are.
        QTest::keyClick(menu, letter.toLatin1());
        EXPECT_TRUE(TestSupport::WaitFor([&] { return !menu || !menu->isVisible(); }));
        EXPECT_TRUE(Settle(messages, 100));
    }

    int startExits = 0;
    int endExits = 0;
};

// How the user asks for the menu.
enum class Opening { MenuKeyInTheStart, ShiftF10InTheEnd, RightClickOnTheGroup };

// One menu entry: the key that picks it and the dates, as dd/MM/yyyy text, that both edits must
// then show. The caption only labels a failure.
struct Expected {
    const char* caption;
    QChar letter;
    const char* start;
    const char* end;
};
// A fixed today and the periods the menu must give on it; the name goes only into the failure
// trace.
struct Day {
    const char* name;
    QDate today;
    QList<Expected> periods;
};

TEST_F(PeriodPresets, EachPeriodTypesBothDatesAsTheUserWould) {
    // Weeks run from Sunday to Saturday, so both Wednesday 18/11/2026 and Sunday 15/11/2026 belong
    // to 15/11 to 21/11. The rolling periods count today: seven days up to 18/11 start on 12/11.
    // On 1 January, yesterday and last month fall in the year before, and on 31 March last month
    // has no day 31 and must end on 28/02.
    const QList<Day> days = {
        {"quarta-feira, 18/11/2026",
         {2026, 11, 18},
         {{"Hoje", 'h', "18/11/2026", "18/11/2026"},
          {"Ontem", 'o', "17/11/2026", "17/11/2026"},
          {"Esta semana", 's', "15/11/2026", "21/11/2026"},
          {"Semana passada", 'p', "08/11/2026", "14/11/2026"},
          {"Este mês", 'e', "01/11/2026", "30/11/2026"},
          {"Mês passado", 'm', "01/10/2026", "31/10/2026"},
          {"Últimos 7 dias", '7', "12/11/2026", "18/11/2026"},
          {"Últimos 30 dias", '3', "20/10/2026", "18/11/2026"},
          {"Este ano", 'a', "01/01/2026", "31/12/2026"},
          {"Ano passado", 'n', "01/01/2025", "31/12/2025"}}},
        {"domingo, 15/11/2026",
         {2026, 11, 15},
         {{"Hoje", 'h', "15/11/2026", "15/11/2026"},
          {"Ontem", 'o', "14/11/2026", "14/11/2026"},
          {"Esta semana", 's', "15/11/2026", "21/11/2026"},
          {"Semana passada", 'p', "08/11/2026", "14/11/2026"},
          {"Este mês", 'e', "01/11/2026", "30/11/2026"},
          {"Mês passado", 'm', "01/10/2026", "31/10/2026"},
          {"Últimos 7 dias", '7', "09/11/2026", "15/11/2026"},
          {"Últimos 30 dias", '3', "17/10/2026", "15/11/2026"},
          {"Este ano", 'a', "01/01/2026", "31/12/2026"},
          {"Ano passado", 'n', "01/01/2025", "31/12/2025"}}},
        {"1º de janeiro, quinta-feira, 01/01/2026",
         {2026, 1, 1},
         {{"Hoje", 'h', "01/01/2026", "01/01/2026"},
          {"Ontem", 'o', "31/12/2025", "31/12/2025"},
          {"Esta semana", 's', "28/12/2025", "03/01/2026"},
          {"Semana passada", 'p', "21/12/2025", "27/12/2025"},
          {"Este mês", 'e', "01/01/2026", "31/01/2026"},
          {"Mês passado", 'm', "01/12/2025", "31/12/2025"},
          {"Últimos 7 dias", '7', "26/12/2025", "01/01/2026"},
          {"Últimos 30 dias", '3', "03/12/2025", "01/01/2026"},
          {"Este ano", 'a', "01/01/2026", "31/12/2026"},
          {"Ano passado", 'n', "01/01/2025", "31/12/2025"}}},
        {"dia 31, terça-feira, 31/03/2026",
         {2026, 3, 31},
         {{"Hoje", 'h', "31/03/2026", "31/03/2026"},
          {"Ontem", 'o', "30/03/2026", "30/03/2026"},
          {"Esta semana", 's', "29/03/2026", "04/04/2026"},
          {"Semana passada", 'p', "22/03/2026", "28/03/2026"},
          {"Este mês", 'e', "01/03/2026", "31/03/2026"},
          {"Mês passado", 'm', "01/02/2026", "28/02/2026"},
          {"Últimos 7 dias", '7', "25/03/2026", "31/03/2026"},
          {"Últimos 30 dias", '3', "02/03/2026", "31/03/2026"},
          {"Este ano", 'a', "01/01/2026", "31/12/2026"},
          {"Ano passado", 'n', "01/01/2025", "31/12/2025"}}},
    };
    // One recorder serves every pick on every day, and its list is compared once, after the loops.
    MessageRecorder messages(&host.window, false);
    // A period long before any of these: typing a new start date makes the two dates reversed
    // for a moment, which no check may see as the user's.
    EnterPeriod(QDate(2000, 1, 1), QDate(2000, 1, 2));
    int turn = 0;
    for (const Day& day : days) {
        SCOPED_TRACE(day.name);
        // Fixed before the day's menus open, because the expected dates hold only for that today.
        Clock::Fix(QDateTime(day.today, QTime(10, 0)));
        for (const Expected& period : day.periods) {
            SCOPED_TRACE(period.caption);
            // Back to an old, well-ordered period before each pick, so that a pick which typed
            // nothing cannot pass on dates left by an earlier one.
            screen->depDePeriodo->setText(QStringLiteral("01/01/2000"));
            screen->depAtePeriodo->setText(QStringLiteral("02/01/2000"));
            // The turn runs on from one day to the next. With ten periods a day, an entry meets
            // another way of opening on the following day: "Hoje" has turns 0, 10, 20 and 30,
            // which give openings 0, 1, 2 and 0.
            const auto opening = Opening(turn++ % 3);
            if (opening == Opening::MenuKeyInTheStart) {
                QTest::mouseClick(screen->depDePeriodo->LineEdit(), Qt::LeftButton);
                QTest::keyClick(screen->depDePeriodo->LineEdit(), Qt::Key_Menu);
            } else if (opening == Opening::ShiftF10InTheEnd) {
                QTest::mouseClick(screen->depAtePeriodo->LineEdit(), Qt::LeftButton);
                QTest::keyClick(screen->depAtePeriodo->LineEdit(), Qt::Key_F10, Qt::ShiftModifier);
            } else {
                // The event carries the same point twice, in the group's own coordinates and on
                // the screen.
                QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(8, 60),
                                        screen->grbPeriodo->mapToGlobal(QPoint(8, 60)));
                QApplication::sendEvent(screen->grbPeriodo, &click);
            }
            // Clicking into an edit or opening the menu may itself cause exits. Pending events run
            // first and the counters are zeroed after them, so that only the pick is counted.
            QTest::qWait(20);
            startExits = 0;
            endExits = 0;
            QMenu* menu = ShownMenu();
            ASSERT_NE(menu, nullptr);
            ChooseWithKey(menu, period.letter, messages);
            EXPECT_EQ(screen->depDePeriodo->Text(), period.start);
            EXPECT_EQ(screen->depAtePeriodo->Text(), period.end);
            // One exit of the start and none of the end means that the start was typed, left, and
            // the end typed with the focus staying there. This holds for a menu opened from the
            // end date too: going back to the start must not count as leaving the end.
            EXPECT_EQ(startExits, 1) << "the start date was left with Tab, as the user leaves it";
            EXPECT_EQ(endExits, 0);
            EXPECT_TRUE(FocusIsIn(screen->depAtePeriodo));
        }
    }
    EXPECT_EQ(messages.texts, QStringList()) << "a period of the menu is one the checks take";
}

TEST_F(PeriodPresets, TheMenusListThePeriodsAboveTheEditsOwnCommands) {
    const QStringList periods = {"Hoje",     "Ontem",       "Esta semana",    "Semana passada",
                                 "Este mês", "Mês passado", "Últimos 7 dias", "Últimos 30 dias",
                                 "Este ano", "Ano passado"};
    // Makes the entries comparable: a separator becomes "-", the accelerator's ampersand goes, and
    // so does the shortcut text after a tab. "&Copiar\tCtrl+C" would give "Copiar".
    const auto captions = [](QMenu* menu) {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator()
                          ? QStringLiteral("-")
                          : action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0));
        return texts;
    };

    QTest::mouseClick(screen->depDePeriodo->LineEdit(), Qt::LeftButton);
    QTest::keyClick(screen->depDePeriodo->LineEdit(), Qt::Key_Menu);
    QMenu* menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    const QStringList inTheEdit = captions(menu);
    // The first eleven entries are the ten periods and the separator that sets them apart from the
    // edit's commands.
    EXPECT_EQ(inTheEdit.mid(0, 11), periods + QStringList{"-"});
    EXPECT_TRUE(inTheEdit.contains("Copiar")) << inTheEdit.join('|').toStdString();
    // The letters of the periods are theirs alone in the menu.
    QList<QKeySequence> letters;
    // Entries without an accelerator give an empty key sequence and are left out, as they would
    // otherwise count as duplicates of one another. The edit's own commands are included.
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && !QKeySequence::mnemonic(action->text()).isEmpty())
            letters << QKeySequence::mnemonic(action->text());
    // The set keeps one of each, so it is smaller than the list as soon as two entries share a
    // letter. A shared letter would only move the selection between them instead of choosing one,
    // and ChooseWithKey relies on a single key press.
    EXPECT_EQ(QSet<QKeySequence>(letters.begin(), letters.end()).size(), letters.size());
    QTest::keyClick(menu, Qt::Key_Escape);
    // The first menu has to be gone before the next is asked for, because ShownMenu takes
    // whichever popup is active and could return the old one.
    EXPECT_TRUE(TestSupport::WaitFor([&] { return !menu || !menu->isVisible(); }));

    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(8, 60),
                            screen->grbPeriodo->mapToGlobal(QPoint(8, 60)));
    QApplication::sendEvent(screen->grbPeriodo, &click);
    menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    // The whole list is compared here, not just its start: the group box has no editing commands,
    // so neither a separator nor any other entry may follow the periods.
    EXPECT_EQ(captions(menu), periods);
    QTest::keyClick(menu, Qt::Key_Escape);
}

} // namespace
