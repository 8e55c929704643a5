#include "SecretScrub.h"

namespace {
bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// A short password is often a few letters of other words too ("x" in "inexistente"): an
// occurrence glued to word characters on a side where the password itself begins or ends with
// one is part of another word, not the password, and stays as it is.
bool StandsAsItself(const QString& text, qsizetype at, const QString& secret) {
    const qsizetype end = at + secret.size();
    const bool gluedBefore = at > 0 && IsWordCharacter(secret.front()) && IsWordCharacter(text[at - 1]);
    const bool gluedAfter = end < text.size() && IsWordCharacter(secret.back()) && IsWordCharacter(text[end]);
    return !gluedBefore && !gluedAfter;
}
} // namespace

QString ScrubSecret(const QString& text, const QString& secret) {
    if (secret.isEmpty())
        return text;
    const QString mask = QStringLiteral("********");
    QString scrubbed;
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(secret); at >= 0; at = text.indexOf(secret, at)) {
        if (!StandsAsItself(text, at, secret)) {
            ++at;
            continue;
        }
        scrubbed += QStringView(text).mid(copied, at - copied);
        scrubbed += mask;
        at += secret.size();
        copied = at;
    }
    scrubbed += QStringView(text).mid(copied);
    return scrubbed;
}
