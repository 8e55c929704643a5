#include "Events.h"

#include "EventBoundary.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QPointer>

namespace Events {

void BindClick(QAbstractButton* button, TNotifyEvent handler) {
    QObject::connect(button, &QAbstractButton::clicked, button, [button, handler = std::move(handler)] {
        EventBoundary::Handle([&] { handler(button); });
    });
}

void BindRadioClick(QRadioButton* button, TNotifyEvent handler) {
    // toggled(true) comes for the user's click and for setChecked(true) alike, after the
    // sibling's toggled(false), and not at all for a button that was checked already.
    QObject::connect(button, &QAbstractButton::toggled, button,
                     [button, handler = std::move(handler)](bool checked) {
                         if (checked)
                             EventBoundary::Handle([&] { handler(button); });
                     });
}

void BindChange(QComboBox* list, TNotifyEvent handler) {
    QObject::connect(list, &QComboBox::currentIndexChanged, list,
                     [list, handler = std::move(handler)] { EventBoundary::Handle([&] { handler(list); }); });
}

namespace {
bool contains(const QWidget* container, const QWidget* widget) {
    return widget && (widget == container || container->isAncestorOf(widget));
}

// Only the user leaves an edit: with Tab or Shift+Tab, a click or a shortcut. The focus that
// our code gives (a check sending it back to the edit at fault, a list check taking it to its
// choice) and the focus that a window gets back when it is activated again (after a message
// box, the moment the window manager gets to it) move no user out of anything, so they run
// no exit reaction: otherwise a check's own focus would start the next check.
bool movedByTheUser(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
}

// Watches one edit for the user leaving it; it goes with the edit. Qt tells why the focus
// moves only to the widgets' focus events, which come just before QApplication::focusChanged,
// so the watch sees the application's focus events and keeps the reason of the move under way.
class ExitWatch : public QObject {
public:
    ExitWatch(QWidget* edit, TNotifyEvent handler)
        : QObject(edit)
        , edit_(edit)
        , handler_(std::move(handler))
        , focusInside_(contains(edit, QApplication::focusWidget())) {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { FocusChanged(now); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            reason_ = static_cast<QFocusEvent*>(event)->reason();
        return QObject::eventFilter(watched, event);
    }

private:
    // Whether the focus is inside the edit, as far as the edit's own form is concerned: focus
    // that goes off to another window (a message box, a lookup dialog) and comes back has not
    // left the edit. Only `now` is looked at: the widget left may be one being destroyed.
    void FocusChanged(QWidget* now) {
        if (!now || FormOf(now) != FormOf(edit_))
            return;
        const bool inside = contains(edit_, now);
        const bool left = focusInside_ && !inside;
        focusInside_ = inside;
        if (!left || !movedByTheUser(reason_))
            return;
        // Queued: the focus change must be complete before the reaction runs, and a reaction
        // that opens a dialog must not do so from inside Qt's focus handling. The call is
        // dropped if the edit is gone, and while a message or dialog of another window is up:
        // whatever opened it has taken over, and a second message would stand on the first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal != edit_->window())
                    return;
                EventBoundary::Handle([this] { handler_(edit_); });
            },
            Qt::QueuedConnection);
    }

    QWidget* edit_;
    TNotifyEvent handler_;
    bool focusInside_;
    Qt::FocusReason reason_ = Qt::OtherFocusReason;
};
} // namespace

void BindExit(QWidget* edit, TNotifyEvent handler) {
    new ExitWatch(edit, std::move(handler));
}

void Uncheck(QRadioButton* button) {
    // An exclusive set refuses to leave every button unchecked; lift it for the moment.
    QButtonGroup* group = button->group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (groupExclusive)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (groupExclusive)
        group->setExclusive(true);
}

bool OwnEnabled(const QWidget* control) {
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

QWidget* FormOf(QWidget* control) {
    for (QWidget* widget = control; widget; widget = widget->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(widget->parentWidget()))
            return widget;
        if (widget->isWindow())
            return widget;
    }
    return nullptr;
}

} // namespace Events
