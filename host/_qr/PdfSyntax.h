#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <string>

// The pieces of PDF's syntax that the report's writer puts together.
namespace PdfSyntax {

// A number with at most `decimals` decimals, its trailing zeros dropped: "12", "-3.5", "0.06".
void AppendNumber(std::string& out, double value, int decimals = 2);
// The longest number that PutNumber writes.
constexpr size_t numberBytes = 24;
// The same, written at out; returns the end of what it wrote.
char* PutNumber(char* out, double value, int decimals = 2);
// Bytes written at out; returns their end.
template <size_t size> char* Put(char* out, const char (&bytes)[size]) {
    for (size_t i = 0; i + 1 < size; ++i)
        *out++ = bytes[i];
    return out;
}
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
inline char* PutGlyphByte(char* out, unsigned char byte) {
    if (byte == '(' || byte == ')' || byte == '\\') {
        *out++ = '\\';
    } else if (byte == '\r') {
        *out++ = '\\';
        byte = 'r';
    }
    *out++ = char(byte);
    return out;
}

inline char* PutGlyph(char* out, unsigned glyph) {
    // Glyph numbers below 0x0D00 have a first byte that needs no escape.
    if (glyph < 0x0D00)
        *out++ = char(glyph >> 8);
    else
        out = PutGlyphByte(out, static_cast<unsigned char>(glyph >> 8));
    const auto low = static_cast<unsigned char>(glyph);
    // Most glyph numbers' second byte is none of '\r', '(', ')', '\\'.
    if (low > '\\' || (low > ')' && low < '\\') || (low < '(' && low != '\r'))
        *out++ = char(low);
    else
        out = PutGlyphByte(out, low);
    return out;
}

} // namespace PdfSyntax
