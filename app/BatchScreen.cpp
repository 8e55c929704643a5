/*
 * Operates a report screen by setting its controls and clicking its buttons, so the screen's own
 * handlers do the work. Dialogs that a click would open are answered by arranging the answer
 * before the click and withdrawing it afterwards. That order is needed because the dialog runs
 * inside the click.
 */
#include "BatchScreen.h"

#include "_frm/TfrmDadosGerRel.h"
#include "_mrv/Pesqlista.h"
#include "_mrv/TDateEditPlus.h"
#include "_mrv/TPesquisaListaDialog.h"
#include "_rtl/Exceptions.h"
#include "_vcl/TSaveDialog.h"
#include "_vcl/TypedKeys.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>

TBatchScreen::TBatchScreen(TfrmDadosGerRel& screen)
    : screen_(screen) {}

// Does not return null: a missing name, or a control of another type under that name, throws with
// the screen's caption and the name sought.
template <class T> T* TBatchScreen::Control(const QString& name) const {
    T* control = screen_.findChild<T*>(name);
    if (!control)
        throw Exception(
            QStringLiteral("A tela \"%1\" não tem o controle \"%2\".").arg(screen_.Caption(), name));
    return control;
}

QStringList TBatchScreen::Layouts() const {
    QStringList names;
    for (int i = 0; i < screen_.cbbReportNames->count(); ++i)
        names << screen_.cbbReportNames->itemText(i);
    return names;
}

int TBatchScreen::Layout() const {
    return screen_.cbbReportNames->currentIndex();
}

void TBatchScreen::ChooseLayout(int index) {
    screen_.cbbReportNames->setCurrentIndex(index);
}

bool TBatchScreen::CanChooseList(const TBatchFilter& filter) const {
    return Control<QRadioButton>(filter.listChoice)->isEnabled();
}

// CanChooseList should be true first, as click() does nothing on a disabled button. Without codes
// the choice is still checked but no lookup opens.
QStringList TBatchScreen::ChooseList(const TBatchFilter& filter, const QStringList& codes) {
    Control<QRadioButton>(filter.listChoice)->click();
    if (codes.isEmpty())
        return {};
    QStringList missing;
    // The answer holds references to codes and missing, locals of this call, so it must be
    // withdrawn before the return. For codes 1 and 7 where only 1 is listed, CheckedCodes gives
    // "1", missing becomes "7" and the result is false, which cancels the lookup.
    Pesqlista::AnswerNextLookup([&](TPesquisaListaDialog& lookup) {
        lookup.CheckCodes(codes.join(Pesqlista::CodeListSeparator));
        const QStringList listed =
            lookup.CheckedCodes().split(Pesqlista::CodeListSeparator, Qt::SkipEmptyParts);
        // Codes are compared as exact text, and one asked for twice is reported missing once.
        const QSet<QString> found(listed.cbegin(), listed.cend());
        for (const QString& code : codes)
            if (!found.contains(code) && !missing.contains(code))
                missing << code;
        return missing.isEmpty();
    });
    Control<QAbstractButton>(filter.lookupButton)->click();
    // A lookup that refused before its list opened leaves its answer unused.
    Pesqlista::AnswerNextLookup({});
    return missing;
}

void TBatchScreen::TypeDate(const QString& edit, const QString& text) {
    QLineEdit* line = Control<TDateEditPlus>(edit)->LineEdit();
    // Home first, so that typing starts at the first position wherever the cursor was.
    TypedKeys::Press(line, Qt::Key_Home);
    TypedKeys::Type(line, text);
}

// The name is forgotten after the click, so that a command which ended before its dialog opened
// does not leave it to a later one.
void TBatchScreen::SaveAs(const QString& fileName) {
    TSaveDialog::SetNextFileName(fileName);
    screen_.sbtSalvarComo->click();
    TSaveDialog::ForgetNextFileName();
}
