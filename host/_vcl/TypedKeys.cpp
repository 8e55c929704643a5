#include "TypedKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
// The key that types a character: Qt numbers the keys of Latin-1 characters after their
// upper-case form.
int KeyOf(QChar character) {
    const QChar upper = character.toUpper();
    return upper.unicode() >= 0x20 && upper.unicode() <= 0xFF ? int(upper.unicode()) : int(Qt::Key_unknown);
}
} // namespace

namespace TypedKeys {

void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

void Type(QWidget* target, const QString& text) {
    for (const QChar character : text)
        Press(target, KeyOf(character), Qt::NoModifier, QString(character));
}

} // namespace TypedKeys
