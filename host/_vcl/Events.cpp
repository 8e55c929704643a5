#include "Events.h"

#include "EventBoundary.h"

#include <QApplication>
#include <QButtonGroup>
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

// While an exit reaction runs. The focus it moves (back to the edit it left, say) was only
// passing through the control it leaves: that control was never really entered, so leaving
// it is no exit of its own.
bool exitReactionRunning = false;
} // namespace

void BindExit(QWidget* edit, TNotifyEvent handler) {
    // Whether the focus is inside the edit, as far as the edit's own form is concerned: focus
    // that goes off to another window (a message box, a lookup dialog) and comes back has not
    // left the edit. Only `now` is looked at: `old` may be a widget being destroyed.
    auto focusInside = std::make_shared<bool>(contains(edit, QApplication::focusWidget()));
    QObject::connect(qApp, &QApplication::focusChanged, edit,
                     [edit, focusInside, handler = std::move(handler)](QWidget*, QWidget* now) {
                         if (!now || FormOf(now) != FormOf(edit))
                             return;
                         const bool inside = contains(edit, now);
                         const bool left = *focusInside && !inside;
                         *focusInside = inside;
                         if (!left || exitReactionRunning)
                             return;
                         // Queued: the focus change must be complete before the reaction
                         // runs, and a reaction that opens a dialog must not do so from inside
                         // Qt's focus handling. The call is dropped if the edit is gone.
                         QMetaObject::invokeMethod(
                             edit,
                             [edit, handler] {
                                 const bool outer = !exitReactionRunning;
                                 exitReactionRunning = true;
                                 EventBoundary::Handle([&] { handler(edit); });
                                 if (outer)
                                     exitReactionRunning = false;
                             },
                             Qt::QueuedConnection);
                     });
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
