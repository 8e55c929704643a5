/*
 * Keeps a list of living forms and drives them from creation to destruction. Adopt lists a form,
 * runs its creation step, places it and shows it; the form's destroyed signal takes it off the
 * list again, whoever deleted it. Activation inside the MDI frame arrives as a signal and is
 * passed on to the form. The busy cursor lives in Qt's application-wide override stack, not in a
 * field here.
 */
#include "TApplication.h"

#include "EventBoundary.h"
#include "TForm.h"
#include "THelpSystem.h"

#include "_rtl/Exceptions.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

TApplication* Application = nullptr;

TApplication::TApplication(QObject* parent)
    : QObject(parent)
    , help_(std::make_unique<THelpSystem>()) {
    Application = this;
}

// Forms go first, while Application still names this object, so code run by their destruction can
// reach it.
TApplication::~TApplication() {
    DestroyForms();
    SetCursor(TCursor::crDefault);
    if (Application == this)
        Application = nullptr;
}

QString TApplication::Title() const {
    return title_.isEmpty() ? QCoreApplication::applicationName() : title_;
}

QString ApplicationTitle() {
    return Application ? Application->Title() : QCoreApplication::applicationName();
}

void TApplication::SetMdiArea(QMdiArea* area) {
    mdiArea_ = area;
    connect(area, &QMdiArea::subWindowActivated, this, &TApplication::OnSubWindowActivated);
}

// The form is listed and watched before its creation step, so one that fails there is removed by
// its own destroyed signal. Showing lies outside the try: a failure there reaches the caller with
// the form still alive and listed.
void TApplication::Adopt(TForm* form) {
    forms_.append(TAdoptedForm{form, form});
    // A widget reports its end while its pointer still answers, but no longer as a TForm: it
    // is found by its address and never looked at.
    connect(form, &QObject::destroyed, this, [this](QObject* gone) {
        forms_.removeIf([gone](const TAdoptedForm& adopted) { return adopted.identity == gone; });
        emit FormsChanged();
    });
    try {
        form->RunCreate();
        form->Place(mdiArea_);
    } catch (...) {
        form->DestroyNow();
        throw;
    }
    emit FormsChanged();
    form->Show();
}

QList<TForm*> TApplication::Forms() const {
    QList<TForm*> forms;
    for (const TAdoptedForm& adopted : forms_)
        if (!adopted.form.isNull())
            forms.append(adopted.form.data());
    return forms;
}

TForm* TApplication::ActiveForm() const {
    if (mdiArea_)
        if (QMdiSubWindow* window = mdiArea_->activeSubWindow())
            if (auto* form = qobject_cast<TForm*>(window->widget()))
                return form;
    return qobject_cast<TForm*>(QApplication::activeWindow());
}

void TApplication::DestroyForms() {
    // A copy, because each deletion edits forms_ through the destroyed signal.
    const QList<TForm*> forms = Forms();
    for (TForm* form : forms)
        form->DestroyNow();
    forms_.clear();
}

void TApplication::OnSubWindowActivated(QMdiSubWindow* window) {
    // The frame reports null whenever the main window loses the focus; a form is activated
    // again only when another form had been active in between.
    if (!window)
        return;
    auto* form = qobject_cast<TForm*>(window->widget());
    if (!form || form == lastActivated_)
        return;
    // Set before the call, so a repeated signal during it is dropped. The sequence A, null, A runs
    // A's step once; A, B, A runs it twice.
    lastActivated_ = form;
    form->RunActivate();
}

// Requests are not counted: two for the hourglass push one override, and one for the default
// empties the whole stack.
void TApplication::SetCursor(TCursor cursor) {
    if (cursor == TCursor::crHourGlass) {
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

TCursor TApplication::Cursor() const {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor ? TCursor::crHourGlass : TCursor::crDefault;
}

void TApplication::SetHelpFolders(const QStringList& folders) {
    help_->SetFolders(folders);
}

void TApplication::HelpContext(const QString& helpFile, int context) {
    help_->ShowTopic(helpFile, context);
}

TBusyCursor::TBusyCursor() {
    Application->SetCursor(TCursor::crHourGlass);
}

TBusyCursor::~TBusyCursor() {
    Application->SetCursor(TCursor::crDefault);
}
