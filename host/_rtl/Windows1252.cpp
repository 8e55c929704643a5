#include "Windows1252.h"

namespace {
// 0x80 to 0x9F, where the code page departs from Latin-1; 0 marks the five unassigned bytes,
// which are taken as the control characters of the same number, as Windows does.
const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QString DecodeWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const char16_t mapped = byte >= 0x80 && byte <= 0x9F ? high[byte - 0x80] : 0;
        text[i] = QChar(mapped ? mapped : byte);
    }
    return text;
}

QByteArray EncodeWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unicode = c.unicode();
        char byte = '?';
        if (unicode < 0x80 || (unicode >= 0xA0 && unicode <= 0xFF)) {
            byte = static_cast<char>(unicode);
        } else {
            for (int i = 0; i < 32; ++i)
                if (high[i] == unicode)
                    byte = static_cast<char>(0x80 + i);
        }
        bytes.append(byte);
    }
    return bytes;
}
