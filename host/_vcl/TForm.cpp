/*
 * Lets a screen live either as a plain window or as the content of an MDI sub-window; subWindow_,
 * set by Place, decides which of the two the other methods act on. Size, position and border must
 * be set before Place, which reads them once. Showing and closing go through the event boundary,
 * since Qt runs handlers inside them, and a close request ends in the action left by DoClose.
 */
#include "TForm.h"

#include "EventBoundary.h"
#include "TApplication.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>

TForm::TForm(QWidget* parent)
    : QWidget(parent) {
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // Answers while the focus is in this form; a window-wide context would make F1 ambiguous
    // between several forms in one MDI frame.
    help->setContext(Qt::WidgetWithChildrenShortcut);
    // Queued, so that a message about an unknown topic is not opened from inside the key
    // handling of the shortcut.
    connect(
        help, &QShortcut::activated, this,
        [this] { EventBoundary::Handle([this] { Application->HelpContext(helpFile_, helpContext_); }); },
        Qt::QueuedConnection);
}

TForm::~TForm() = default;

void TForm::SetClientSize(int width, int height) {
    clientSize_ = QSize(width, height);
    resize(clientSize_);
}

void TForm::SetInitialPosition(int left, int top) {
    initialPosition_ = QPoint(left, top);
}

void TForm::Place(QMdiArea* area) {
    const bool fixed = borderStyle_ == TBorderStyle::bsSingle && clientSize_.isValid();
    if (fixed)
        setFixedSize(clientSize_);
    if (formStyle_ != TFormStyle::fsMDIChild || !area) {
        // A negative left means that no position was asked for; top is not looked at.
        if (initialPosition_.x() >= 0)
            move(initialPosition_);
        return;
    }
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (!fixed)
        flags |= Qt::WindowMaximizeButtonHint;
    subWindow_ = area->addSubWindow(this, flags);
    // What happens on close is the form's close step to say, not the frame's.
    subWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
    subWindow_->setWindowIcon(windowIcon());
    if (fixed) {
        // The client size is fixed already, so the frame is fitted around it and then frozen at
        // its outer size.
        subWindow_->adjustSize();
        subWindow_->setFixedSize(subWindow_->size());
    }
    if (initialPosition_.x() >= 0)
        subWindow_->move(initialPosition_);
}

void TForm::Show() {
    EventBoundary::Call([this] {
        if (subWindow_) {
            if (subWindow_->isMinimized())
                subWindow_->showNormal();
            subWindow_->show();
            subWindow_->raise();
            if (QMdiArea* area = subWindow_->mdiArea())
                area->setActiveSubWindow(subWindow_);
        } else {
            show();
            raise();
            activateWindow();
        }
    });
}

void TForm::Close() {
    EventBoundary::Call([this] {
        if (subWindow_)
            subWindow_->close();
        else
            close();
    });
}

void TForm::RunActivate() {
    EventBoundary::Handle([this] { DoActivate(); });
}

// No last form is remembered here, so coming back from another window runs the step again, unlike
// in the MDI frame.
void TForm::changeEvent(QEvent* event) {
    // A form framed by the MDI frame is activated through the frame (TApplication).
    if (event->type() == QEvent::ActivationChange && !subWindow_ && isWindow() && isActiveWindow())
        RunActivate();
    QWidget::changeEvent(event);
}

// Closing a sub-window first closes the widget inside it, so a framed form comes here too, and
// ignoring the event keeps the frame open. A close step that fails also leaves the form open.
void TForm::closeEvent(QCloseEvent* event) {
    TCloseAction action = subWindow_ ? TCloseAction::caMinimize : TCloseAction::caHide;
    if (!EventBoundary::Handle([&] { DoClose(action); })) {
        event->ignore();
        return;
    }
    switch (action) {
    case TCloseAction::caNone:
        event->ignore();
        break;
    case TCloseAction::caMinimize:
        event->ignore();
        if (subWindow_)
            subWindow_->showMinimized();
        else
            showMinimized();
        break;
    case TCloseAction::caHide:
        event->accept();
        break;
    case TCloseAction::caFree:
        event->accept();
        // Deferred, as Qt is still inside the close handling of these objects.
        if (subWindow_)
            subWindow_->deleteLater();
        else
            deleteLater();
        break;
    }
}

// The sub-window is the form's parent and takes it along. Either way this object is gone on
// return, so the caller must not touch it again.
void TForm::DestroyNow() {
    if (subWindow_)
        delete subWindow_.data();
    else
        delete this;
}
