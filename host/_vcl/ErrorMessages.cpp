/*
 * Keeps one taker for the whole process in a function-local static, made on first use, and asks it
 * afresh for each message.
 */
#include "ErrorMessages.h"

#include <QMessageBox>

namespace ErrorMessages {
namespace {
TTaker& taker() {
    static TTaker current;
    return current;
}
} // namespace

void SetTaker(TTaker newTaker) {
    taker() = std::move(newTaker);
}

void Show(TKind kind, QWidget* parent, const QString& title, const QString& text) {
    if (taker())
        taker()(kind, text);
    else
        QMessageBox::critical(parent, title, text);
}

} // namespace ErrorMessages
