#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QObject>
#include <QRadioButton>
#include <QWidget>
#include <functional>

// A handler of a widget's event, given the object the event came from.
using TNotifyEvent = std::function<void(QObject* sender)>;

// Binding handlers to events the way the suite's screens expect them to fire. Every handler
// runs inside the event boundary; a binding ends when its widget is destroyed.
namespace Events {

// A button's click: by mouse, keyboard or click().
void BindClick(QAbstractButton* button, TNotifyEvent handler);

// A radio button's click reaction: runs whenever the button goes from unchecked to checked,
// by the user or by the program, after its sibling has been unchecked; never when it is
// unchecked and never when it was checked already.
void BindRadioClick(QRadioButton* button, TNotifyEvent handler);

// A drop-down list's change of selection, by the user or by the program.
void BindChange(QComboBox* list, TNotifyEvent handler);

// An edit's exit reaction: runs when the user moves the focus out of the edit (or anything
// inside it) to another control of the same form, by Tab, Shift+Tab, a click or a shortcut.
// It runs once the focus has moved, so it may give the focus back or open a dialog. Moving
// to another window does not count as leaving, nor does focus that the program moves or that
// comes back with the window's activation; nor does it run while a dialog or message box of
// another window is up.
void BindExit(QWidget* edit, TNotifyEvent handler);

// Unchecks a radio button without checking its sibling. Runs no click reaction.
void Uncheck(QRadioButton* button);

// The control's own enabled setting, whatever its parents' state: a control inside a
// disabled group keeps its own setting and gets it back when the group is enabled.
bool OwnEnabled(const QWidget* control);

// The form a control belongs to: the widget inside a multiple-document sub-window, or the
// control's window.
QWidget* FormOf(QWidget* control);

} // namespace Events
