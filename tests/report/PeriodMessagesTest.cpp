// One message for each failure of the period checks, as the user meets them: on leaving a date
// edit with Tab, Shift+Tab or a click, while the window manager activates the screen again
// after every box.
#include "ReportScreenFixture.h"

#include "screen/TfrmLogCtrlAces.h"

#include "_mrv/TDateEditPlus.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>

namespace {

const QString orderMessage = QStringLiteral("Período inicial deve ser menor ou igual ao período final.");

QString NotAValidPeriod(const QString& shown) {
    return QStringLiteral("'%1'  não é um período válido.").arg(shown);
}

// Types the text key by key, as a keyboard sends it: each character with its own text,
// superscripts and fractions (AltGr on a Brazilian keyboard) included.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        const Qt::Key key = c.isDigit() && c.unicode() < 128 ? Qt::Key(Qt::Key_0 + c.digitValue())
                            : c == QLatin1Char('/')          ? Qt::Key_Slash
                                                             : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

void Paste(QWidget* widget, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

using OneMessagePerFailure = ReportScreen;

// How the user goes from the end date to the start date.
enum class Move { ShiftTab, Click };

TEST_F(OneMessagePerFailure, GoingFromAnInvalidEndDateToTheStartShowsItsMessageOnce) {
    const struct {
        const char* state;
        const char* start; // typed and left with Tab, or put in directly when not a date
        Move move;
    } cases[] = {
        {"início válido, Shift+Tab", "01042026", Move::ShiftTab},
        {"início válido, clique", "01042026", Move::Click},
        {"as duas datas inválidas, Shift+Tab", "31/02/2026", Move::ShiftTab},
        {"as duas datas inválidas, clique", "31/02/2026", Move::Click},
    };
    for (const auto& sequence : cases) {
        SCOPED_TRACE(sequence.state);
        TearDown();
        Open();
        const QString start = QString::fromLatin1(sequence.start);
        if (start.contains('/')) {
            screen->depDePeriodo->setText(start);
        } else {
            TypeDate(screen->depDePeriodo, start);
            PressTab();
        }
        TypeDate(screen->depAtePeriodo, QStringLiteral("31042026"));
        MessageRecorder messages(&host.window, true);
        if (sequence.move == Move::ShiftTab)
            QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::mouseClick(screen->depDePeriodo->LineEdit(), Qt::LeftButton);
        ASSERT_TRUE(Settle(messages, 1000));
        EXPECT_EQ(messages.texts, QStringList{NotAValidPeriod("31/04/2026")});
        EXPECT_TRUE(FocusIsIn(screen->depAtePeriodo));
        EXPECT_TRUE(messages.otherModals.isEmpty()) << messages.otherModals.join('|');
    }
}

TEST_F(OneMessagePerFailure, AReversedPeriodLeftWithTabShowsTheOrderMessageOnce) {
    screen->depDePeriodo->setText(QStringLiteral("10/03/2026"));
    screen->depAtePeriodo->setText(QStringLiteral("09/03/2026"));
    QTest::mouseClick(screen->depDePeriodo->LineEdit(), Qt::LeftButton);
    MessageRecorder messages(&host.window, true);
    PressTab();
    ASSERT_TRUE(Settle(messages, 1000));
    EXPECT_EQ(messages.texts, QStringList{orderMessage});
    EXPECT_TRUE(FocusIsIn(screen->depDePeriodo));
}

// The order of two dates is looked at only once both are dates: a date that is not one is
// named, in the edit at fault, whichever edit the user leaves.
TEST_F(OneMessagePerFailure, LeavingAValidDateNamesTheOtherDateThatIsNoDate) {
    const struct {
        const char* left;
        TDateEditPlus* TfrmLogCtrlAces::*leaving;
        TDateEditPlus* TfrmLogCtrlAces::*other;
        const char* otherText;
    } cases[] = {
        {"início", &TfrmLogCtrlAces::depDePeriodo, &TfrmLogCtrlAces::depAtePeriodo, "31/04/2026"},
        {"fim", &TfrmLogCtrlAces::depAtePeriodo, &TfrmLogCtrlAces::depDePeriodo, "31/02/2026"},
    };
    for (const auto& leaving : cases) {
        SCOPED_TRACE(leaving.left);
        TearDown();
        Open();
        TDateEditPlus* other = screen->*leaving.other;
        other->setText(QString::fromLatin1(leaving.otherText));
        TypeDate(screen->*leaving.leaving, QStringLiteral("01032026"));
        MessageRecorder messages(&host.window, true);
        PressTab();
        ASSERT_TRUE(Settle(messages));
        EXPECT_EQ(messages.texts, QStringList{NotAValidPeriod(QString::fromLatin1(leaving.otherText))});
        EXPECT_TRUE(FocusIsIn(other));
    }
}

// Superscripts and fractions are numbers to Unicode but no digits of a date: the edit does
// not take them, typed or pasted, and a date typed among them is the date of its digits.
TEST_F(OneMessagePerFailure, SuperscriptsAndFractionsAreNotTakenAsDigits) {
    TDateEditPlus* start = screen->depDePeriodo;
    QTest::mouseClick(start->LineEdit(), Qt::LeftButton);
    TypeText(start->LineEdit(), QStringLiteral("²²/¹²/²⁰²⁶"));
    EXPECT_EQ(start->EditText(), QString("__/__/____"));
    Paste(start->LineEdit(), QStringLiteral("²²/¹²/²⁰²⁶"));
    EXPECT_EQ(start->EditText(), QString("__/__/____"));
    Paste(start->LineEdit(), QStringLiteral("½¼³٣"));
    EXPECT_EQ(start->EditText(), QString("__/__/____"));
    EXPECT_TRUE(start->Text().isEmpty());

    QTest::keyClick(start->LineEdit(), Qt::Key_Home);
    TypeText(start->LineEdit(), QStringLiteral("1²5³0¹3½2¼024"));
    EXPECT_EQ(start->EditText(), QString("15/03/2024"));
    EXPECT_TRUE(start->IsDateValid());
}

// Random texts typed and pasted into the two date edits, and the focus moved by Tab,
// Shift+Tab and clicks: never more than one message for one step of the user, and never a
// message that keeps coming back. A message about the order comes only for two real dates.
using PeriodFuzz = ReportScreen;

QString RandomText(QRandomGenerator& random) {
    static const QString alphabet = QStringLiteral("0123456789012345678901234567890123456789///  abcxyzT-."
                                                   "²³¹½¼⁰⁶٣");
    switch (random.bounded(4)) {
    case 0: { // a date, real or not, whole or in part
        const QString date = QStringLiteral("%1%2%3")
                                 .arg(random.bounded(0, 33), 2, 10, QLatin1Char('0'))
                                 .arg(random.bounded(0, 14), 2, 10, QLatin1Char('0'))
                                 .arg(random.bounded(2019, 2028));
        return date.left(random.bounded(1, date.size() + 1));
    }
    case 1: // a date as written, separators included
        return QStringLiteral("%1/%2/%3")
            .arg(random.bounded(1, 32), 2, 10, QLatin1Char('0'))
            .arg(random.bounded(1, 13), 2, 10, QLatin1Char('0'))
            .arg(random.bounded(2019, 2028));
    default: {
        QString text;
        for (int i = random.bounded(0, 12); i > 0; --i)
            text += alphabet[random.bounded(alphabet.size())];
        return text;
    }
    }
}

TEST_F(PeriodFuzz, TypedAndPastedDatesShowAtMostOneMessagePerStep) {
    const quint32 seed = qEnvironmentVariableIsSet("PERIOD_FUZZ_SEED")
                             ? qEnvironmentVariableIntValue("PERIOD_FUZZ_SEED")
                             : 20261031u;
    const int steps = qEnvironmentVariableIsSet("PERIOD_FUZZ_STEPS")
                          ? qEnvironmentVariableIntValue("PERIOD_FUZZ_STEPS")
                          : 120;
    SCOPED_TRACE(QStringLiteral("PERIOD_FUZZ_SEED=%1").arg(seed).toStdString());
    QRandomGenerator random(seed);
    TDateEditPlus* dates[] = {screen->depDePeriodo, screen->depAtePeriodo};
    QWidget* elsewhere[] = {screen->rbtTodasFilial, screen->rbtTodosCaixa, screen->rbtTodasPermissao};
    const QStringList periodMessages = {QStringLiteral("Período inicial deve ser informado."),
                                        QStringLiteral("Período final deve ser informado."), orderMessage};
    QStringList done;
    MessageRecorder messages(&host.window, true);
    for (int step = 0; step < steps; ++step) {
        const auto inADate = [&]() -> QLineEdit* {
            for (TDateEditPlus* date : dates)
                if (FocusIsIn(date))
                    return date->LineEdit();
            return nullptr;
        };
        QString what;
        switch (random.bounded(7)) {
        case 0: {
            TDateEditPlus* date = dates[random.bounded(2)];
            const QPoint at(random.bounded(2, date->LineEdit()->width() - 2), date->LineEdit()->height() / 2);
            what = QStringLiteral("clique em %1").arg(date->objectName());
            QTest::mouseClick(date->LineEdit(), Qt::LeftButton, {}, at);
            break;
        }
        case 1:
        case 2:
            if (QLineEdit* edit = inADate()) {
                const QString text = RandomText(random);
                what = QStringLiteral("digita \"%1\"").arg(text);
                if (random.bounded(2))
                    QTest::keyClick(edit, Qt::Key_Home);
                TypeText(edit, text);
            }
            break;
        case 3:
            if (QLineEdit* edit = inADate()) {
                const QString text = RandomText(random);
                what = QStringLiteral("cola \"%1\"").arg(text);
                if (random.bounded(2))
                    edit->selectAll();
                Paste(edit, text);
            }
            break;
        case 4:
            what = QStringLiteral("Tab");
            QTest::keyClick(Focused(), Qt::Key_Tab);
            break;
        case 5:
            what = QStringLiteral("Shift+Tab");
            QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        default: {
            QWidget* control = elsewhere[random.bounded(3)];
            what = QStringLiteral("clique em %1").arg(control->objectName());
            LogScreenTest::Pick(static_cast<QRadioButton*>(control));
            break;
        }
        }
        if (what.isEmpty())
            continue;
        const QString texts = QStringLiteral(" [%1 | %2]").arg(dates[0]->EditText(), dates[1]->EditText());
        done << what + texts;
        const qsizetype before = messages.texts.size();
        ASSERT_TRUE(Settle(messages, 150)) << "a janela principal não voltou a ficar ativa\n"
                                           << done.join("\n");
        const QStringList shown = messages.texts.mid(before);
        ASSERT_LE(shown.size(), 1) << shown.join(" / ") << "\n" << done.join("\n");
        for (const QString& text : shown) {
            const bool aPeriodMessage =
                periodMessages.contains(text) || text.endsWith(QStringLiteral("'  não é um período válido."));
            EXPECT_TRUE(aPeriodMessage) << text;
            if (text == orderMessage) {
                EXPECT_TRUE(dates[0]->IsDateValid() && dates[1]->IsDateValid()) << done.join("\n");
            }
            done.last() += " -> " + text;
        }
        for (TDateEditPlus* date : dates)
            for (const QChar c : date->EditText())
                ASSERT_TRUE(!c.isNumber() || c.unicode() < 128) << date->EditText() << "\n"
                                                                << done.join("\n");
    }
    const qsizetype atTheEnd = messages.texts.size();
    ASSERT_TRUE(Settle(messages, 1000));
    EXPECT_EQ(messages.texts.size(), atTheEnd);
    // A run that met no failure tried nothing.
    EXPECT_GE(messages.texts.size(), steps / 20) << done.join("\n");
}

} // namespace
