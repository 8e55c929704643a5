#include "SecretScrub.h"

QString ScrubSecret(const QString& text, const QString& secret) {
    if (secret.isEmpty())
        return text;
    QString scrubbed = text;
    return scrubbed.replace(secret, QStringLiteral("********"));
}
