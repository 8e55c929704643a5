#include "PdfSyntax.h"

#include <charconv>
#include <cmath>

namespace PdfSyntax {

void AppendNumber(std::string& out, double value, int decimals) {
    static constexpr long long scales[] = {1, 10, 100, 1000, 10000};
    const long long scale = scales[decimals];
    long long scaled = std::llround(value * double(scale));
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    char digits[24];
    const auto whole = std::to_chars(digits, digits + sizeof digits, scaled / scale);
    out.append(digits, whole.ptr);
    long long fraction = scaled % scale;
    if (fraction == 0)
        return;
    int places = decimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    out += '.';
    const auto part = std::to_chars(digits, digits + sizeof digits, fraction);
    out.append(size_t(places - (part.ptr - digits)), '0');
    out.append(digits, part.ptr);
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
        if (code > 0x20 && code < 0x7F && !QByteArrayView("()<>[]{}/%#").contains(byte))
            out += byte;
        else
            out += '#' + QByteArray::number(code, 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

QByteArray TextString(const QString& text) {
    QByteArray out("<FEFF");
    for (const QChar character : text)
        out += QByteArray::number(character.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

QByteArray Date(const QDateTime& moment) {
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
