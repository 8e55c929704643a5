#include "SystemReason.h"

#include <QList>
#include <cerrno>
#include <cstring>

namespace SystemReason {
QString SystemText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

QString DescribedCode(int code) {
    return Described(SystemText(code));
}

namespace {

struct TKnownReason {
    int code;
    const char* words;
};

// The reasons a shop meets with its files and disks. They are matched by the system's own text
// for the code, in the language the C library speaks here, as Qt and the engines take it from
// there.
const TKnownReason knownReasons[] = {
    {ENOSPC, "não há espaço livre no disco"},
    {EDQUOT, "a cota de disco do usuário acabou"},
    {EFBIG, "o arquivo ficaria maior do que o disco permite"},
    {EACCES, "o usuário não tem permissão para isso"},
    {EPERM, "a operação não é permitida"},
    {EROFS, "o disco ou a pasta só pode ser lido"},
    {ENOENT, "o arquivo ou a pasta não existe"},
    {ENOTDIR, "uma parte do caminho não é uma pasta"},
    {EISDIR, "o caminho é uma pasta, não um arquivo"},
    {ENAMETOOLONG, "o nome do arquivo é longo demais"},
    {EIO, "houve um erro de leitura ou gravação no disco"},
    {EMFILE, "o programa tem arquivos abertos demais"},
    {ENFILE, "o sistema tem arquivos abertos demais"},
    {EBUSY, "o arquivo está em uso"},
    {ETXTBSY, "o arquivo está em uso"},
    {ELOOP, "o caminho tem ligações simbólicas em círculo"},
};

struct TReasonText {
    QString system;
    QString words;
};

// Read once: the C library's texts do not change while the program runs.
const QList<TReasonText>& reasonTexts() {
    static const QList<TReasonText> texts = [] {
        QList<TReasonText> list;
        for (const TKnownReason& reason : knownReasons)
            list.append({SystemText(reason.code), QString::fromUtf8(reason.words)});
        return list;
    }();
    return texts;
}

} // namespace

QString WordsFor(const QString& text) {
    for (const TReasonText& reason : reasonTexts())
        if (text.contains(reason.system, Qt::CaseInsensitive))
            return reason.words;
    return QString();
}

QString Described(const QString& text) {
    const QString words = WordsFor(text);
    return words.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(words, text.trimmed());
}

} // namespace SystemReason
