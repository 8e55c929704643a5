/*
 * Turns numbers, names, texts and dates into the bytes that PDF expects. Numbers share one path:
 * Number calls AppendNumber, which has PutNumber format into a stack buffer. PutNumber writes no
 * terminating null, so its callers rely on the end it returns. No state is kept between calls.
 */
#include "PdfSyntax.h"

#include <charconv>
#include <cmath>

namespace PdfSyntax {

char* PutNumber(char* out, double value, int decimals) {
    char* const end = out + numberBytes;
    // Most of a report's places are on the grid of whole device units.
    if (const double whole = std::trunc(value); whole == value && std::abs(value) < 1e15)
        return std::to_chars(out, end, static_cast<long long>(whole)).ptr;
    // Indexed by decimals, which must therefore lie between 0 and 4.
    static constexpr long long scales[] = {1, 10, 100, 1000, 10000};
    const long long scale = scales[decimals];
    long long scaled = std::llround(value * double(scale));
    // The sign is taken after rounding, so -0.001 at two decimals gives "0" and not "-0".
    if (scaled < 0) {
        *out++ = '-';
        scaled = -scaled;
    }
    out = std::to_chars(out, end, scaled / scale).ptr;
    long long fraction = scaled % scale;
    if (fraction == 0)
        return out;
    int places = decimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    *out++ = '.';
    char digits[8];
    const auto part = std::to_chars(digits, digits + sizeof digits, fraction);
    // Restores the zeros that the integer fraction lost: 0.06 scales to 6, one digit for two
    // places, so one zero goes first.
    for (qsizetype zeros = places - (part.ptr - digits); zeros > 0; --zeros)
        *out++ = '0';
    for (const char* digit = digits; digit < part.ptr; ++digit)
        *out++ = *digit;
    return out;
}

void AppendNumber(std::string& out, double value, int decimals) {
    char digits[numberBytes];
    out.append(digits, PutNumber(digits, value, decimals));
}

QByteArray Number(double value, int decimals) {
    std::string out;
    AppendNumber(out, value, decimals);
    return QByteArray::fromStdString(out);
}

QByteArray Name(const QByteArray& name) {
    QByteArray out("/");
    for (const char byte : name) {
        const auto code = static_cast<unsigned char>(byte);
        // '#' is escaped too, since it introduces the escapes; a space becomes #20.
        if (code > 0x20 && code < 0x7F && !QByteArrayView("()<>[]{}/%#").contains(byte))
            out += byte;
        else
            out += '#' + QByteArray::number(code, 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

QByteArray TextString(const QString& text) {
    QByteArray out("<FEFF");
    // A character beyond U+FFFF is two UTF-16 units and gives two groups of four digits.
    for (const QChar character : text)
        out += QByteArray::number(character.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

QByteArray Date(const QDateTime& moment) {
    // In minutes, sign kept: -12600 seconds gives -210, written -03'30'.
    const int offset = moment.offsetFromUtc() / 60;
    const QByteArray zone = offset == 0 ? QByteArray("Z")
                                        : QStringLiteral("%1%2'%3'")
                                              .arg(offset < 0 ? '-' : '+')
                                              .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                                              .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
                                              .toLatin1();
    return "(D:" + moment.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zone + ')';
}

} // namespace PdfSyntax
