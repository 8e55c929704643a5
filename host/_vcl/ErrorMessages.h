#pragma once

#include <QString>
#include <functional>

class QWidget;

// Where the suite's error messages go. A user sees each one in a modal box over the screen
// being worked in; a run without a user (a scheduled report) takes them instead, so that no
// box waits for a click that never comes.
namespace ErrorMessages {

enum class TKind {
    // A check refused what was asked (MensErro): the user is told what to correct.
    Refusal,
    // Something failed on the way and reached the event boundary.
    Failure,
};

using TTaker = std::function<void(TKind kind, const QString& text)>;

// While a taker is set, every message goes to it instead of a box; an empty taker gives the
// boxes back.
void SetTaker(TTaker taker);

// Shows the message: to the taker when there is one, else in a modal error box.
void Show(TKind kind, QWidget* parent, const QString& title, const QString& text);

} // namespace ErrorMessages
