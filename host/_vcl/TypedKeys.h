#pragma once

#include <QString>
#include <Qt>

class QWidget;

// Keys sent to a control as the keyboard sends them: pressed and released, through the
// control's own key handling, so that what they do is what the user's typing does (an input
// mask, the undo of an edit, Tab leaving the control).
namespace TypedKeys {

void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = QString());
// Each character of `text`, typed one after the other.
void Type(QWidget* target, const QString& text);

} // namespace TypedKeys
