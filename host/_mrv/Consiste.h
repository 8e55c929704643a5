#pragma once

#include <QString>
#include <QWidget>

// The suite's checks and error reports shared by every screen.
namespace Consiste {

// True when the text holds nothing but blanks.
bool EmptyString(const QString& s);

// Shows the text as an error, in a modal box over the screen the user works in and titled
// with its caption. With `stop` the action under way then ends quietly (EAbort): the user
// has been told already, so the event boundary adds nothing.
void MensErro(const QString& text, bool stop = true);

// Gives every control directly inside the container its own enabled setting; the container
// itself and the controls nested deeper keep theirs.
void SetChildEnabled(QWidget* container, bool enabled);

} // namespace Consiste
