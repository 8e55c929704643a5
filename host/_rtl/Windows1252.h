#pragma once

#include <QByteArray>
#include <QString>

// The suite keeps its texts single-byte, in the Windows-1252 code page.
QString DecodeWindows1252(const QByteArray& bytes);
// Characters outside the code page become "?".
QByteArray EncodeWindows1252(const QString& text);
