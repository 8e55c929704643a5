#include "TMessages.h"

#include "_rtl/Exceptions.h"
#include "_rtl/Windows1252.h"

#include <QFile>

namespace {
char16_t foldAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c;
}

// Keys are ASCII: only the letters A to Z fold, so "É" and "é" stay different keys.
bool sameKey(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldAsciiLetter(a[i].unicode()) != foldAsciiLetter(b[i].unicode()))
            return false;
    return true;
}
} // namespace

TMessages::TMessages(QObject* owner)
    : QObject(owner) {}

void TMessages::LoadFromFile(const QString& path) {
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Não foi possível ler o arquivo de mensagens \"%1\".").arg(path));
    LoadFromBytes(bytes);
}

void TMessages::LoadFromBytes(const QByteArray& bytes) {
    QStringList lines = DecodeWindows1252(bytes).split(u'\n');
    // A final line break ends the last line; it does not start an empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    lines_ = lines;
}

QString TMessages::Msg(const QString& key) const {
    for (const QString& line : lines_) {
        const qsizetype bar = line.indexOf(u'|');
        if (bar >= 0 && sameKey(QStringView(line).left(bar), key))
            return line.mid(bar + 1);
    }
    return QString();
}
