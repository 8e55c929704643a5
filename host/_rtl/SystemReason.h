#pragma once

#include <QString>

// The operating system's reasons, as they reach a message through Qt or an engine, in the
// program's own words: the user reads Portuguese; the system's text stays after it, in
// parentheses, for the administrator who looks it up.
namespace SystemReason {

// The Portuguese words for the system's reason that `text` holds or is ("No space left on
// device", "Permission denied", ...), with `text` after them; `text` itself when it holds none
// that the program knows.
QString Described(const QString& text);

// The Portuguese words alone for the system's reason found in `text`; empty when none is known.
QString WordsFor(const QString& text);

// The system's own text for the error `code` (errno), as Qt and the engines carry it.
QString SystemText(int code);

// Described(SystemText(code)).
QString DescribedCode(int code);

} // namespace SystemReason
