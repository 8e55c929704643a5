#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <string>

// The pieces of PDF's syntax that the report's writer puts together.
namespace PdfSyntax {

// A number with at most `decimals` decimals, its trailing zeros dropped: "12", "-3.5", "0.06".
void AppendNumber(std::string& out, double value, int decimals = 2);
QByteArray Number(double value, int decimals = 2);
// A name object, "/Name", its characters beyond the plain ones written as #XX.
QByteArray Name(const QByteArray& name);
// A text string, in UTF-16 with a byte order mark, written in hexadecimal: no character needs
// escaping.
QByteArray TextString(const QString& text);
// A date as PDF writes it: "(D:20240307091500-03'00')".
QByteArray Date(const QDateTime& moment);

// The most bytes that PutGlyph writes.
constexpr size_t glyphBytes = 4;

// The two bytes of a glyph's number inside a literal string "(...)", the bytes that would close
// the string, escape or break a line escaped; returns the end of what it wrote.
inline char* PutGlyph(char* out, unsigned glyph) {
    for (const char byte : {char(glyph >> 8), char(glyph & 0xFF)}) {
        switch (byte) {
        case '(':
        case ')':
        case '\\':
            *out++ = '\\';
            *out++ = byte;
            break;
        case '\r':
            *out++ = '\\';
            *out++ = 'r';
            break;
        default:
            *out++ = byte;
        }
    }
    return out;
}

} // namespace PdfSyntax
