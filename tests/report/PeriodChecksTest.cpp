/*
 * Drives the two date edits of the report screen with clicks and keys and checks what leaving one
 * of them brings: which message comes up and which edit has the focus afterwards. Each test sets a
 * MessageRecorder on the host window before the step it judges, takes the step, then compares the
 * recorded texts and the focus. Blank and well-ordered dates must leave the recorder empty, while
 * an impossible, partial or reversed date must give exactly one text.
 */
#include "ReportScreenFixture.h"

#include "screen/TfrmLogCtrlAces.h"

#include "_mrv/TDateEditPlus.h"

#include <QLineEdit>
#include <QTest>

namespace {

using PeriodOnLeaving = ReportScreen;

TEST_F(PeriodOnLeaving, ABlankStartDateShowsNothing) {
    MessageRecorder messages(&host.window, true);
    QTest::mouseClick(screen->depDePeriodo->LineEdit(), Qt::LeftButton);
    PressTab();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|');
    EXPECT_TRUE(FocusIsIn(screen->depAtePeriodo));
}

TEST_F(PeriodOnLeaving, AStartDateThatIsNoDateIsQuotedAndKeepsTheFocus) {
    // A date edit shows its unfilled places: the message quotes the text as shown.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"31022024", "'31/02/2024'  não é um período válido."},
        {"12", "'12/__/____'  não é um período válido."},
    };
    for (const auto& typedCase : cases) {
        SCOPED_TRACE(typedCase.typed);
        // The case before leaves its rejected text in the edit, so it is emptied for the new
        // digits to start from a blank date.
        screen->depDePeriodo->setText(QString());
        MessageRecorder messages(&host.window, true);
        TypeDate(screen->depDePeriodo, QString::fromLatin1(typedCase.typed));
        PressTab();
        EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(typedCase.message)});
        // The message comes while the focus is on its way out, then the focus comes back.
        ASSERT_EQ(messages.focusWhileShown.size(), 1);
        EXPECT_TRUE(messages.focusWhileShown[0] &&
                    screen->depAtePeriodo->isAncestorOf(messages.focusWhileShown[0]));
        EXPECT_TRUE(FocusIsIn(screen->depDePeriodo));
        // The part between the first two quotes is the text the message named: after "12" the edit
        // must still show 12/__/____.
        EXPECT_EQ(screen->depDePeriodo->EditText(), QString::fromUtf8(typedCase.message).section('\'', 1, 1));
        Reactivate();
    }
}

TEST_F(PeriodOnLeaving, AnEndDateBeforeTheStartSendsTheFocusToTheStartDate) {
    TypeDate(screen->depDePeriodo, QStringLiteral("10032024"));
    PressTab();
    // Set only once the start date has been left, so the list holds just what leaving the end date
    // brings.
    MessageRecorder messages(&host.window, true);
    TypeDate(screen->depAtePeriodo, QStringLiteral("09032024"));
    PressTab();
    EXPECT_EQ(messages.texts, QStringList{"Período inicial deve ser menor ou igual ao período final."});
    EXPECT_TRUE(FocusIsIn(screen->depDePeriodo));
    EXPECT_EQ(screen->depAtePeriodo->Text(), "09/03/2024"); // nothing is corrected
}

TEST_F(PeriodOnLeaving, EqualDatesAndAValidStartWithABlankEndPass) {
    MessageRecorder messages(&host.window, true);
    TypeDate(screen->depDePeriodo, QStringLiteral("10032024"));
    PressTab(); // into the blank end date
    PressTab(); // out of it, still blank
    TypeDate(screen->depDePeriodo, QStringLiteral("10032024"));
    PressTab();
    TypeDate(screen->depAtePeriodo, QStringLiteral("10032024"));
    PressTab();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|');
    EXPECT_TRUE(FocusIsIn(screen->rbtTodosCaixa));
}

} // namespace
